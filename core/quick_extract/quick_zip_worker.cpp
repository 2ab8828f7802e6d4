/*
 * Runs one ZIP extraction from opening to closing and turns its failures into error entries. The
 * order is open, make the folder, sum the sizes, check the space, hand over the password, extract;
 * a step that answers false ends the run early. Failures raised as exceptions pass through the
 * helpers to the worker function, which records them and closes the archive.
 */
#include "core/quick_extract/quick_zip_worker.h"

#include "core/entry_destination.h"
#include "core/quick_extract/quick_extract_target.h"
#include "core/zip/zip_archive.h"
#include "core/zip/zip_archive_callback_mini.h"

namespace quillon {
namespace {

// False when the file cannot be opened at all; an archive the kit finds
// damaged or overlapping raises its exception like every later failure.
bool OpenArchive(ZipArchive& archive, QuickExtraction& extraction)
{
    try {
        archive.Open(extraction.archivePath());
        return true;
    } catch (const ZipException& exception) {
        // These two go on to the worker's handler, which words them with the kit's own message;
        // other codes become the plain entry below.
        if (exception.code() == kZipDamaged || exception.code() == kZipOverlapping)
            throw;
    }
    extraction.addError({extraction.archivePath(), "Unable to open file: " + extraction.archivePath(), {}, 0});
    return false;
}

// False when the cancel flag stopped the summing.
bool SumEntrySizes(const ZipArchive& archive, QuickExtraction& extraction)
{
    QuickExtractProgress& progress = extraction.progress();
    const std::uint64_t count = archive.EntryCount();
    for (std::uint64_t i = 0; i < count; ++i) {
        if (extraction.cancelRequested())
            return false;
        const ZipEntryHeader header = archive.EntryHeader(i);
        // Directories add nothing: files of 100 and 50 bytes and one folder make 150.
        if (!header.directory)
            progress.archiveTotal += header.size;
    }
    return true;
}

// Stops at the first damaged entry; a refused name only skips its entry.
void ExtractEntries(ZipArchive& archive, QuickExtraction& extraction)
{
    const std::string& path = extraction.archivePath();
    const std::string& target = extraction.targetFolder();
    QuickExtractProgress& progress = extraction.progress();
    const std::uint64_t count = archive.EntryCount();
    for (std::uint64_t i = 0; i < count && !extraction.cancelRequested(); ++i) {
        // The done count is cleared before the size, so a window timer reading in between does not
        // set the last file's count against the new file's size.
        progress.fileDone = 0;
        progress.fileSize = 0;
        const ZipEntryHeader header = archive.EntryHeader(i);
        if (header.directory)
            continue;
        progress.fileSize = header.size;
        if (!EntryDestination(target, header.name)) {
            extraction.addError({path, InvalidEntryNameMessage(header.name), {}, 0});
            continue;
        }
        // Only a false answer is handled here; an exception, such as the one for a bad password,
        // leaves the loop and reaches the worker.
        if (!archive.ExtractEntry(i, target)) {
            extraction.addError({path, path + ": Damaged or not a zip file", {}, 0});
            return;
        }
    }
}

}

// Done does not mean success: it is also the result after an error or a cancel, and the error list
// and the cancel flag tell these apart.
QuickExtractEnd RunQuickZipWorker(QuickExtraction& extraction)
{
    const std::string path = extraction.archivePath();
    ZipArchive archive;
    CZipArchiveCallbackMini callback(extraction);
    archive.SetCallback(&callback);
    bool badPassword = false;
    const auto recordError = [&](const std::string& message) { extraction.addError({path, message, {}, 0}); };
    try {
        if (!OpenArchive(archive, extraction) || !MakeTargetFolder(extraction))
            return QuickExtractEnd::Done;
        QuickExtractProgress& progress = extraction.progress();
        // The summing adds to archiveTotal, so a second run on the same extraction must start from
        // zero: 150 left over from the first would become 300.
        progress.archiveDone = 0;
        progress.archiveTotal = 0;
        if (!SumEntrySizes(archive, extraction) || !RoomForArchive(extraction))
            return QuickExtractEnd::Done;
        if (!extraction.password.empty())
            archive.SetPassword(extraction.password);
        ExtractEntries(archive, extraction);
        archive.Close();
        extraction.addToDeleteList(path);
    } catch (const ZipException& exception) {
        // A bad password adds no error entry; the return value alone reports it, so the error list
        // gains nothing from it.
        if (exception.code() == kZipBadPassword) {
            badPassword = true;
        } else {
            // Damage is told of the archive, even when the exception names a file; other failures
            // begin with the file's name if there is one.
            const bool namesArchive = exception.code() == kZipDamaged || exception.fileName().empty();
            recordError((namesArchive ? path : exception.fileName()) + ": " + exception.GetErrorMessage());
        }
        archive.CloseAfterException();
    } catch (const std::exception& exception) {
        recordError(exception.what());
        archive.CloseAfterException();
    } catch (...) {
        recordError("Unknown error trying to process: " + path);
        archive.CloseAfterException();
    }

    // The kit removes what it wrote of an unfinished entry, and only that: a
    // file the entry could not replace is the user's and stays.
    return badPassword ? QuickExtractEnd::NeedPassword : QuickExtractEnd::Done;
}

}
