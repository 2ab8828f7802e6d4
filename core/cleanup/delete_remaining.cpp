/*
 * Gives the entries of failed cleanups another try and brings rows whose report empties back to
 * All OK. DeleteRemaining picks the rows, RetryRow walks a row's report and sends an entry to
 * RetryFolder or RetryFile by its kind. The report itself is the work list: settled entries are
 * erased from it, the rest wait for the next call.
 */
#include "core/cleanup/delete_remaining.h"

#include "core/cleanup/cleanup_entries.h"
#include "core/cleanup/delete_path.h"
#include "core/cleanup/row_folder.h"
#include "platform/file_access.h"
#include "platform/shell.h"

namespace quillon {
namespace {

// True when the entry is settled and leaves the report.
bool RetryFolder(ReportInfo& entry, const std::string& rowFolder)
{
    const unsigned long failure = ReachableWithoutLinks(entry.file, rowFolder)
                                      ? platform::RemoveEmptyFolder(entry.file)
                                      : platform::NotAFolderError();
    const platform::PathKind now = platform::KindOfPath(entry.file);
    // The kind is read after the attempt. A folder that has vanished in the meantime, or whose
    // name now belongs to a file, leaves nothing to remove and is settled too.
    if (failure == 0 || now == platform::PathKind::Missing || now == platform::PathKind::File)
        return true;
    entry.message = entry.file + ": " + platform::SystemErrorText(failure);
    return false;
}

bool RetryFile(const ReportInfo& entry, const std::string& rowFolder, const settings::SettingsRecord& settings)
{
    if (!ReachableWithoutLinks(entry.file, rowFolder) ||
        platform::KindOfPath(entry.file) != platform::PathKind::File)
        return false;
    // Success from the shell is not enough; the path must also be gone afterwards.
    return DeletePath(entry.file, settings) == 0 && platform::KindOfPath(entry.file) == platform::PathKind::Missing;
}

bool RetryRow(CListItem& row, const settings::SettingsRecord& settings)
{
    // A row with extraction errors keeps its files, the same rule CleanupMayRun applies.
    if (row.state != StateCleanupFailed || row.cleanupReport.empty() || !row.errorReport.empty())
        return false;
    const std::string rowFolder = RowFolder(row);
    std::vector<ReportInfo>& report = row.cleanupReport;
    size_t index = 0;
    // Entries are tried in report order, so a folder can go in the same pass only if the entries
    // for its contents come before it.
    while (index < report.size()) {
        ReportInfo& entry = report[index];
        const bool settled = entry.kind == CleanupFolderFailed ? RetryFolder(entry, rowFolder)
                             : entry.kind == CleanupRemaining || entry.kind == CleanupFileFailed
                                 ? RetryFile(entry, rowFolder, settings)
                                 : false;
        if (settled)
            report.erase(report.begin() + static_cast<std::ptrdiff_t>(index));
        else
            ++index;
    }
    if (!report.empty())
        return false;
    // Reached only with an empty report; the status text kept for the good outcome replaces the
    // failure text.
    row.state = StateAllOk;
    row.statusText = row.okStatusText;
    return true;
}

}

std::vector<int> DeleteRemaining(JobList& list, int shownRow, const settings::SettingsRecord& settings)
{
    std::vector<int> turnedOk;
    for (int index = 0; index < list.rowCount(); ++index) {
        CListItem& row = *list.rowAt(index);
        // A shownRow that matches no index considers no row, and the result is empty.
        const bool considered = shownRow == kAllRowsOfTheRun ? row.inRun : index == shownRow;
        if (considered && RetryRow(row, settings))
            turnedOk.push_back(index);
    }
    return turnedOk;
}

}
