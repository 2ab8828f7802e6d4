/*
 * Picks the folder a quick extraction writes into, makes it, and checks that the unpacked archive
 * fits there. The folder step and the space check both answer false after adding their own entry
 * to the extraction's error list, so a worker that gets false just ends.
 */
#include "core/quick_extract/quick_extract_target.h"

#include "core/free_space_check.h"
#include "core/rows/path_names.h"
#include "core/quick_extract/quick_extract_to_folder.h"
#include "core/quick_extract/quick_extraction.h"
#include "core/report_texts.h"
#include "platform/file_access.h"

namespace quillon {

std::string QuickExtractTarget(std::string_view keyword, std::string_view archivePath)
{
    return keyword == kQuickExtractTo ? std::string(QuickExtractToFolder(archivePath)) : FolderOf(archivePath);
}

bool MakeTargetFolder(QuickExtraction& extraction)
{
    const std::string& target = extraction.targetFolder();
    // An empty path must not stand for the current folder.
    if (!target.empty() && platform::KindOfPath(target) != platform::PathKind::Missing)
        return true;
    const unsigned long failure = platform::CreateOneFolder(target);
    if (failure == 0)
        return true;
    extraction.addError(
        {extraction.archivePath(), UnableToCreateFolderText(target), platform::SystemErrorText(failure), 0});
    return false;
}

bool RoomForArchive(QuickExtraction& extraction)
{
    // Reads archiveTotal as it stands: the sizes must have been summed before this call, or the
    // check runs against too small a number.
    std::optional<ReportInfo> refusal =
        CheckFreeSpace(extraction.archivePath(), extraction.targetFolder(), extraction.progress().archiveTotal);
    if (refusal)
        extraction.addError(std::move(*refusal));
    return !refusal;
}

}
