#pragma once

#include "core/report_info.h"
#include "settings/row_options.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillon {

class JobList;

// Row states (`state`). The engine sets the final ones; a row is created and
// reset in StateWaiting, and only a waiting row has its options changed or
// is processed.
inline constexpr int StateWaiting = 450;
inline constexpr int StateFailed = 453;
inline constexpr int StateSkipped = 454;
inline constexpr int StateCleanupFailed = 455;
inline constexpr int StateAllOk = 456;
inline constexpr int StateStopped = 457;
inline constexpr int StateNothingToTest = 458;
inline constexpr int StateNothingToExtract = 459;

// The states that count as failed when the list is summed up.
inline bool IsFailedState(int state)
{
    return state == StateFailed || state == StateNothingToTest || state == StateNothingToExtract;
}

// The Status column's text for a state. Waiting rows show nothing; an All OK
// row shows its own `okStatusText` instead.
std::string_view StatusTextFor(int state);

// One job of the list: a folder, a ZIP archive or the first volume of a RAR
// set, with its options, its state and what processing left behind.
struct CListItem {
    std::vector<ReportInfo> errorReport;
    std::vector<ReportInfo> cleanupReport;
    std::vector<std::string> runFiles;
    // The job list the row belongs to: settings, presets, the current row.
    JobList* owner = nullptr;
    std::string folderName;  // folder rows only
    std::string path;
    std::string parentFolder;
    std::string extractTo;
    std::string effectiveExtractTo;
    std::string displayName;
    std::string itemType;
    int state = StateWaiting;
    std::string statusText;
    std::string okStatusText;
    bool testOnly = false;
    bool cleanup = false;
    bool selected = false;
    bool dropHighlight = false;
    bool sameFolder = true;
    int progress = -1;  // -1 shows no bar
    int presetIndex = -1;
    bool inRun = true;

    bool isFolderRow() const;
    settings::RowOptions rowOptions() const;

    // The row's options, taken from its preset when the index names one.
    bool EffectiveTestOnly() const;
    bool EffectiveCleanup() const;
    bool EffectiveSameFolder() const;
    // Any option of GetRowOption (the keep options among them) for this row.
    bool EffectiveOption(int kind) const;

    // The folder the row extracts to, empty for a test. Computed and kept
    // while the row waits; once it is processed (or has finished), the kept
    // folder is returned, so settings changed meanwhile do not move it.
    const std::string& EffectiveExtractTo();
    // Computes the folder from the options as they are now and keeps it:
    // when processing of the row starts. A row added while a run is busy
    // counts as processed once the run reaches it, so the folder is fixed
    // here rather than left to EffectiveExtractTo.
    const std::string& FixEffectiveExtractTo();

    // Texts of the Extract To and Status columns.
    std::string ExtractToDisplay();
    const std::string& StatusDisplay() const;

    // Back to StateWaiting with nothing left from processing; the options
    // stay as they were.
    void ResetRow();
};

}
