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

    // The full path of the entry being written, from its start until the
    // worker calls EntryFinished: only this file can be a partly written one.
    const std::string& partialFile() const { return partialFile_; }
    void EntryFinished() { partialFile_.clear(); }

private:
    QuickExtractHost& window_;
    std::string partialFile_;
};

}
