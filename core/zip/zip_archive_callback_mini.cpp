/*
 * Feeds the quick-extract window from the kit's notices, by entry and by block.
 */
#include "core/zip/zip_archive_callback_mini.h"

namespace quillon {

void CZipArchiveCallbackMini::OnEntryStart(const std::string& nameInArchive, const std::string& pathOnDisk)
{
    ZipActionCallback::OnEntryStart(nameInArchive, pathOnDisk);
    window_.setFileLabel(nameInArchive);
    window_.noteWrittenFile(pathOnDisk);
}

bool CZipArchiveCallbackMini::OnProgress(std::uint64_t bytes)
{
    // The cancel flag is checked first, so a block refused here moves neither counter.
    if (window_.cancelRequested())
        return false;
    QuickExtractProgress& progress = window_.progress();
    progress.fileDone += bytes;
    progress.archiveDone += bytes;
    return true;
}

}
