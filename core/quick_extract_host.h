#pragma once

#include "core/report_info.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillon {

// The byte counters of the quick-extract window, written by its worker and
// read by its timers.
struct QuickExtractProgress {
    std::atomic<std::uint64_t> fileDone{0};
    std::atomic<std::uint64_t> fileSize{0};
    std::atomic<std::uint64_t> archiveDone{0};
    std::atomic<std::uint64_t> archiveTotal{0};
};

// What the quick-extract window's archive callbacks change, called on the
// worker thread.
class QuickExtractHost {
public:
    virtual ~QuickExtractHost() = default;

    virtual bool cancelRequested() const = 0;
    virtual void setArchiveLabel(std::string_view text) = 0;
    virtual void setFileLabel(std::string_view text) = 0;
    // The delete list: an empty path is never added, nor a path listed already
    // (ignoring case).
    virtual void addToDeleteList(const std::string& path) = 0;
    virtual QuickExtractProgress& progress() = 0;
    // Appended to the error list unless an entry with the same message,
    // detail and kind is there.
    virtual void addErrorUnlessListed(const ReportInfo& entry) = 0;
    // A file the extraction is about to write, full path.
    virtual void noteWrittenFile(const std::string&) {}
};

}
