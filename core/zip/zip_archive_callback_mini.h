#pragma once

#include "core/quick_extract_host.h"
#include "core/zip/zip_action_callback.h"

#include <string>

namespace quillon {

// The quick-extract window's ZIP callback: each entry shows its name in the
// file label, each block adds to the window's byte counters, and the
// window's cancel flag stops the kit.
class CZipArchiveCallbackMini : public ZipActionCallback {
public:
    explicit CZipArchiveCallbackMini(QuickExtractHost& window) : window_(window) {}

    void OnEntryStart(const std::string& nameInArchive, const std::string& pathOnDisk) override;
    bool OnProgress(std::uint64_t bytes) override;

private:
    QuickExtractHost& window_;
};

}
