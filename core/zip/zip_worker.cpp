/*
 * Carries out one ZIP work item for the extraction host, and measures one. RunZipWorker opens the
 * archive, lets ProcessEntries test or extract it entry by entry, and turns the outcome or an
 * exception into row errors, information lines and a WorkerResult. The kit's own notices reach the
 * host through the callback set on the archive. MeasureZipWorkItem opens an archive of its own,
 * without a callback, and reports no errors.
 */
#include "core/zip/zip_worker.h"

#include "core/entry_destination.h"
#include "core/rows/path_names.h"
#include "core/report_texts.h"
#include "core/zip/zip_archive.h"
#include "core/zip/zip_archive_callback.h"

namespace quillon {
namespace {

// The outcome of the entries that were processed.
enum class EntriesEnd { Complete, Refused, Damaged, Stopped };

EntriesEnd ProcessEntries(ZipArchive& archive, const ArchiveWorkItem& item, ExtractionHost& host)
{
    EntriesEnd end = EntriesEnd::Complete;
    const std::uint64_t count = archive.EntryCount();
    for (std::uint64_t i = 0; i < count; ++i) {
        if (host.abortRequested())
            return EntriesEnd::Stopped;
        const ZipEntryHeader header = archive.EntryHeader(i);
        if (header.directory)
            continue;
        // Testing writes nothing to the extract-to folder, so only extraction checks where the
        // name would lead.
        if (!item.testMode && !EntryDestination(item.extractTo, header.name)) {
            host.addRowError(ReportInfo{item.path, InvalidEntryNameMessage(header.name), {}, 0});
            // Later good entries do not change this back, so the item ends without "Completed OK"
            // and with `handled` false.
            end = EntriesEnd::Refused;
            continue;
        }
        const bool good = item.testMode ? archive.TestEntry(i) : archive.ExtractEntry(i, item.extractTo);
        if (!good) {
            host.addRowError(ReportInfo{item.path, item.path + ": Damaged or not a zip file", {}, 0});
            // The row error is already added; the caller only sets its damaged flag, so the
            // failure is not reported twice.
            return EntriesEnd::Damaged;
        }
    }
    return end;
}

}

WorkerResult RunZipWorker(const ArchiveWorkItem& item, ExtractionHost& host)
{
    // Set before the archive is opened, so it is in place whenever this run ends with
    // NeedPassword.
    host.outputs().passwordFile = item.path;
    ZipArchive archive;
    CZipArchiveCallback callback(host, item.testMode);
    archive.SetCallback(&callback);
    bool badPassword = false;
    bool handled = false;
    bool damaged = false;
    try {
        archive.Open(item.path);
        // Done before ProcessEntries asks for the first header, so that the destination check and
        // the extraction see the same names.
        if (ExtensionOf(item.path) == "jar")
            archive.TakeNamesAsUtf8();
        if (!item.password.empty())
            archive.SetPassword(item.password);
        host.addInfoLine(ArchiveStartText(item.testMode, item.path), kInfoArchive);
        const EntriesEnd end = ProcessEntries(archive, item, host);
        // Closed before success is announced: an exception from here goes to the handlers below
        // while `handled` is still false.
        archive.Close();
        damaged = end == EntriesEnd::Damaged;
        if (end == EntriesEnd::Complete) {
            handled = true;
            host.listOpenedArchive(item.path);
            host.addInfoLine("Completed OK", kInfoAllOk);
        }
    } catch (const ZipException& exception) {
        // A wrong password and an abort add no row error; the first is told through the result,
        // the second through the host's abort flag.
        if (exception.code() == kZipBadPassword) {
            badPassword = true;
        } else if (exception.code() != kZipAborted) {
            damaged = exception.code() == kZipDamaged;
            // Damage is put down to the archive even if the exception names a file. A write
            // failure on "/out/a.txt" starts with that path instead.
            const bool namesArchive = exception.code() == kZipDamaged || exception.fileName().empty();
            host.addRowError(ReportInfo{item.path,
                (namesArchive ? item.path : exception.fileName()) + ": " + exception.GetErrorMessage(), {}, 0});
        }
        archive.CloseAfterException();
    } catch (const std::exception& exception) {
        host.addRowError(ReportInfo{item.path, exception.what(), {}, 0});
        archive.CloseAfterException();
    } catch (...) {
        host.addRowError(ReportInfo{item.path, " Unknown error trying to process " + item.path, {}, 0});
        archive.CloseAfterException();
    }

    // What was written of an entry that did not finish is gone already: the
    // kit removes it.
    if (host.abortRequested())
        return {WorkerEnd::RowStopped, false};
    // Checked after the abort, so a row the user stopped does not end by asking for a password.
    if (badPassword)
        return {WorkerEnd::NeedPassword, false};
    return {WorkerEnd::ItemDone, handled, damaged};
}

ArchiveMeasurement MeasureZipWorkItem(const std::string& path, ExtractionHost& host)
{
    // Declared outside the try block so that whatever was counted before a failure is still
    // returned.
    ArchiveMeasurement measured;
    try {
        ZipArchive archive;
        archive.Open(path);
        measured.fileCount = archive.EntryCount();
        // An abort midway leaves the full entry count with only part of the byte total.
        for (std::uint64_t i = 0; i < measured.fileCount && !host.abortRequested(); ++i) {
            const ZipEntryHeader header = archive.EntryHeader(i);
            if (!header.directory)
                measured.totalBytes += header.size;
        }
        archive.Close();
    } catch (...) {
        // The extraction reports what is wrong with the archive.
    }
    return measured;
}

}
