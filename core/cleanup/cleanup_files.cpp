/*
 * Goes through a row's cleanupList and deletes what is due, the file half of a cleanup. An entry
 * has to pass IsDue, the exclusive open and SafeToDelete before DeletePath is called. Deleted
 * entries leave the list; failed ones stay in it and are added to the row's cleanupReport, which
 * DeleteRemaining can work through later.
 */
#include "core/cleanup/cleanup_files.h"

#include "core/cleanup/cleanup_conditions.h"
#include "core/cleanup/cleanup_entries.h"
#include "core/cleanup/delete_path.h"
#include "core/cleanup/row_folder.h"
#include "core/extras/keep_options.h"
#include "core/rows/path_names.h"
#include "platform/file_access.h"

namespace quillon {
namespace {


bool IsDue(const CListItem& row, const CFileInformation& entry, bool inPlace, const settings::SettingsRecord& settings)
{
    switch (entry.fileKind) {
    case FileRar:
    case FileZip:
    case FileCheck:
        return true;
    case FileNfo:
    case FileSample:
    case FileCover:
    case FileSubtitle:
        // Kept extras of a row extracted elsewhere were copied already.
        return !inPlace || !KeepsExtra(row, entry.fileKind, settings);
    // Any other kind stays in the list without a report entry from here.
    default:
        return false;
    }
}

// Only a plain file reached without passing a link is deleted.
bool SafeToDelete(const std::string& path, const std::string& rowFolder)
{
    return ReachableWithoutLinks(path, rowFolder) && platform::KindOfPath(path) == platform::PathKind::File;
}

}

void CleanupFiles(CListItem& row, WorkingLists& lists, const settings::SettingsRecord& settings, InfoLines& info,
                  bool abortRequested)
{
    if (!CleanupMayRun(row, settings, abortRequested))
        return;
    info.addInfoLine("Performing cleanup", kInfoDelete);
    // Both values are taken once, before the loop, and hold for all entries.
    const bool inPlace = ExtractedInPlace(row);
    const std::string rowFolder = RowFolder(row);

    size_t index = 0;
    while (index < lists.cleanupList.entries().size()) {
        const CFileInformation& entry = lists.cleanupList.entries()[index];
        if (!IsDue(row, entry, inPlace, settings)) {
            ++index;
            continue;
        }
        // A copy is needed, since entry refers into the list that remove changes below.
        const std::string path = entry.path;
        const std::string extension = ExtensionOf(path);
        if (extension != "nfo" && extension != "diz") {
            // Exclusive sharing makes the open fail while another program has the file open, so it
            // is reported with the system's reason instead of being handed to the shell. Files
            // ending in nfo or diz skip this test.
            const platform::OpenProbe probe = platform::ProbeOpenForReading(path, platform::Sharing::Exclusive);
            if (!probe.opened) {
                const std::string message = probe.errorText.empty() ? path : path + ": " + probe.errorText;
                row.cleanupReport.push_back({path, message, {}, CleanupFileFailed});
                ++index;
                continue;
            }
        }
        if (!SafeToDelete(path, rowFolder) || DeletePath(path, settings) != 0) {
            row.cleanupReport.push_back({path, {}, {}, CleanupFileFailed});
            ++index;
            continue;
        }
        // The index is not advanced here: the loop counts on the next entry moving into the freed
        // place.
        lists.cleanupList.remove(path);
    }
}

}
