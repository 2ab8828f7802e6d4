#pragma once

#include "core/info_lines.h"
#include "core/report_info.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quillon {

// The driver's fields an extraction writes while it runs.
struct ExtractionOutputs {
    std::string firstOutput;   // full path of the row's first extracted file
    std::string lastOutput;    // name of the file most recently extracted
    std::string passwordFile;  // the archive or volume most recently opened
};

// What the archive workers of the main window need from the driver, called on
// the worker thread. The driver implements it over the current row and work
// item; nothing here blocks. Its lines are never forced.
class ExtractionHost : public InfoLines {
public:
    virtual bool abortRequested() const = 0;
    // AddError on the current row; nothing when no row is processed.
    virtual void addRowError(const ReportInfo& entry) = 0;
    virtual bool rowErrorReportEmpty() const = 0;
    virtual ExtractionOutputs& outputs() = 0;
    // The current work item's doneBytes grows.
    virtual void addDoneBytes(std::uint64_t bytes) = 0;
    // The item of processList with that index gets `damaged`; an index out of
    // range is ignored.
    virtual void markDamaged(int itemIndex) = 0;
    // An archive or volume opened: listed in cleanupList (kind FileRar) unless
    // its path is there already, ignoring case.
    virtual void listOpenedArchive(const std::string& path) = 0;
    // A file written by the extraction: offered to the row's run list and to
    // NoteExtractedFile.
    virtual void offerExtractedFile(const std::string& path) = 0;
};

// How a work-item thread ends: the one message it posts.
enum class WorkerEnd {
    ItemDone,      // MsgItemDone
    NeedPassword,  // MsgNeedPassword
    RowStopped,    // MsgRowDone with outcome 3
};

// The inputs of an archive work item, read by the driver before the thread starts.
struct ArchiveWorkItem {
    std::string path;
    bool damaged = false;
    bool testMode = false;     // the current row's effective test flag
    std::string extractTo;     // the current row's EffectiveExtractTo
    std::string password;      // currentPassword
};

// What a pre-scan found in an archive work item.
struct ArchiveMeasurement {
    std::uint64_t totalBytes = 0;
    std::uint64_t fileCount = 0;
};

struct WorkerResult {
    WorkerEnd end = WorkerEnd::ItemDone;
    bool handled = false;      // the item is to be marked `handled`
    // The archive's data failed its own proof: a checksum, a header, its end
    // or a volume missing. Check files may repair that; nothing else they can.
    bool damaged = false;
};

}
