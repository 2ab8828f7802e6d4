/*
 * Removes the folders a cleanup has emptied, working on the list in removeFolders. It is of use
 * after CleanupFiles has run, because a folder that still holds a file cannot be removed. Removed
 * folders leave the list; the others stay in it, and MayStay decides for a row extracted in place
 * whether that is worth a report entry.
 */
#include "core/cleanup/remove_folders.h"

#include "core/cleanup/cleanup_conditions.h"
#include "core/cleanup/cleanup_entries.h"
#include "core/cleanup/row_folder.h"
#include "core/extras/keep_options.h"
#include "core/extras/release_folders.h"
#include "core/rows/path_names.h"
#include "platform/file_access.h"
#include "platform/shell.h"

#include <algorithm>

namespace quillon {
namespace {

// The first matching kind decides: a sample folder whose kind is not kept returns false without
// looking at the later tests. The row's own folder is compared last.
bool MayStay(const CListItem& row, const std::string& folder, const settings::SettingsRecord& settings)
{
    const std::string path = folder + kPathSeparator;
    if (FindReleaseFolder(path, kSampleFolders) != std::string::npos)
        return KeepsExtra(row, FileSample, settings);
    if (FindReleaseFolder(path, kCoverFolders) != std::string::npos)
        return KeepsExtra(row, FileCover, settings);
    if (FindReleaseFolder(path, kSubtitleFolders) != std::string::npos)
        return KeepsExtra(row, FileSubtitle, settings);
    return folder == row.path;
}

}

void RemoveFolders(CListItem& row, WorkingLists& lists, const settings::SettingsRecord& settings, bool abortRequested)
{
    if (!CleanupMayRun(row, settings, abortRequested))
        return;
    std::vector<std::string>& folders = lists.removeFolders;
    // A subfolder's path is longer than its parent's, so sorting by falling length puts it first.
    // In the other order the parent would still hold the subfolder and fail.
    std::stable_sort(folders.begin(), folders.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    const bool inPlace = ExtractedInPlace(row);
    const std::string rowFolder = RowFolder(row);

    size_t index = 0;
    while (index < folders.size()) {
        const std::string folder = folders[index];
        // A kept folder is passed over silently, neither tried nor reported.
        if (std::find(lists.keepFolders.begin(), lists.keepFolders.end(), folder) != lists.keepFolders.end()) {
            ++index;
            continue;
        }
        const unsigned long failure = ReachableWithoutLinks(folder, rowFolder)
                                          ? platform::RemoveEmptyFolder(folder)
                                          : platform::NotAFolderError();
        // After the erase the next folder sits at the same index, so the index must not move.
        if (failure == 0) {
            folders.erase(folders.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        // Outside an in-place row each failure is reported, since no folder is expected to remain
        // there.
        if (!(inPlace && MayStay(row, folder, settings)))
            row.cleanupReport.push_back(
                {folder, folder + ": " + platform::SystemErrorText(failure), {}, CleanupFolderFailed});
        ++index;
    }
}

}
