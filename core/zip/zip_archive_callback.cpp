/*
 * Turns the kit's entry and block notices into calls on the extraction host; false from the
 * progress notice stops the kit.
 */
#include "core/zip/zip_archive_callback.h"

namespace quillon {

void CZipArchiveCallback::OnEntryStart(const std::string& nameInArchive, const std::string& pathOnDisk)
{
    ZipActionCallback::OnEntryStart(nameInArchive, pathOnDisk);
    if (testMode_) {
        // Testing leaves the disk path out of the line and offers no extracted file.
        if (!nameInArchive.empty())
            host_.addFileLine(nameInArchive, nameInArchive, kInfoFile);
        return;
    }
    if (!nameInArchive.empty() || !pathOnDisk.empty())
        host_.addFileLine(pathOnDisk, nameInArchive, kInfoFile);
    host_.offerExtractedFile(pathOnDisk);
}

bool CZipArchiveCallback::OnProgress(std::uint64_t bytes)
{
    if (host_.abortRequested())
        return false;
    host_.addDoneBytes(bytes);
    return true;
}

}
