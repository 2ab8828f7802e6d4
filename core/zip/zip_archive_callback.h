#pragma once

#include "core/extraction_host.h"
#include "core/zip/zip_action_callback.h"

namespace quillon {

// The main window's ZIP callback: each entry becomes an information line and,
// when extracting, an offer to the run list and cleanup bookkeeping; each
// block adds to the current work item's progress; the driver's abort stops
// the kit.
class CZipArchiveCallback : public ZipActionCallback {
public:
    CZipArchiveCallback(ExtractionHost& host, bool testMode) : host_(host), testMode_(testMode) {}

    void OnEntryStart(const std::string& nameInArchive, const std::string& pathOnDisk) override;
    bool OnProgress(std::uint64_t bytes) override;

private:
    ExtractionHost& host_;
    const bool testMode_;
};

}
