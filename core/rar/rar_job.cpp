/*
 * Runs one RAR extraction, test or measurement from a cleared state to an exit code. The public
 * calls open the library with this object as its listener, then alternate ReadHeader and Process
 * until the end or a stopping failure. Meanwhile the callbacks record the current volume, a
 * missing volume and an abort, which Fail later uses to choose a failure row and its wording. An
 * extraction that reaches EndArchive goes on to ProveRegularEnd, which rereads the headers of the
 * volumes noted on the way. Events leave through Send.
 */
#include "core/rar/rar_job.h"

#include "core/entry_destination.h"
#include "core/rar/rar_archive_sizes.h"
#include "core/rar/rar_codes.h"
#include "core/rar/rar_command.h"
#include "core/rar/rar_volume_end.h"

#include <algorithm>
#include <exception>
#include <new>

namespace quillon {
namespace {

using rar::RarResult;

// Formats a message of the table; its formats hold at most one "%s" or "%-20s".
std::string FormatText(std::string_view format, std::string_view subject)
{
    size_t percent = format.find('%');
    if (percent == std::string_view::npos)
        return std::string(format);
    std::string text(format.substr(0, percent));
    std::string_view rest = format.substr(percent + 1);
    // The width pads on the right: "%-20s" with "abc" gives "abc" and 17 spaces. It counts bytes,
    // and a longer subject is kept whole.
    size_t width = 0;
    if (rest.starts_with('-')) {
        rest.remove_prefix(1);
        while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
            width = width * 10 + static_cast<size_t>(rest.front() - '0');
            rest.remove_prefix(1);
        }
    }
    // Drops the conversion letter without looking at it, so a format must have one after its
    // percent sign and width.
    rest.remove_prefix(1);
    text += subject;
    if (subject.size() < width)
        text.append(width - subject.size(), ' ');
    text += rest;
    return text;
}

// Drops every hyphen, inner ones too, then the leading spaces and newlines. Callers therefore add
// the archive name afterwards, so that its own hyphens survive.
std::string WithoutHyphens(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
    text.erase(0, text.find_first_not_of(" \n"));
    return text;
}

// The callback takes a 64-bit value as two 32-bit halves: 0x100000005 goes out as low 5 and high
// 1.
std::uint32_t Low(std::uint64_t value) { return static_cast<std::uint32_t>(value); }
std::uint32_t High(std::uint64_t value) { return static_cast<std::uint32_t>(value >> 32); }

}

RarJob::RarJob(bool ignoreUnexpectedEnd) : ignoreUnexpectedEnd_(ignoreUnexpectedEnd) {}

// Only the address is kept, so the callback must outlive its use by this job.
void RarJob::SetCallback(CUnrarCallback& callback)
{
    callback_ = &callback;
    callback.SetHeaderCheckMode(ignoreUnexpectedEnd_);
}

// Clears what one operation gathers. The measured totals are left alone, so an extraction does not
// wipe an earlier measurement; MeasureArchive zeroes them itself.
void RarJob::Reset()
{
    errors_.Reset();
    reportedErrors_ = 0;
    aborted_ = false;
    missingVolume_.clear();
    currentFile_.clear();
    openedVolumes_.clear();
    entriesRead_ = 0;
}

int RarJob::Extract(const std::string& archive, const std::string& destination, const std::string& password)
{
    Reset();
    try {
        Send(kEventExtractStart, {});
        // Comes before the library opens, so that a failed opening can name the archive and the
        // first volume heads the list for ProveRegularEnd.
        SetCurrentArchive(archive);
        const RarCommand command = BuildRarCommand(testMode_, destination, password);
        destination_ = command.destination;
        // Set before the library receives this object, because OnNextVolume only announces and
        // lists volumes while this is on.
        announceVolumes_ = true;
        rar::RarArchive library(archive, rar::RarOpenMode::Extract, command.password, *this);
        if (library.IsOpen())
            ExtractEntries(library, command.operation, command.password);
        else
            Fail(RarStage::Open, library.OpenResult(), library, nullptr, {});
    } catch (const std::bad_alloc&) {
        ReportError(rar_format::kNotEnoughMemory, rar_format::kNotEnoughMemory);
        errors_.SetExitCode(kRarNoMemory);
    } catch (const std::exception&) {
        // Other exceptions leave just an exit code, with no report entry.
        errors_.SetExitCode(kRarFatal);
    }
    // Reached after the handlers too, so a later measurement never inherits the announcing of
    // volumes.
    announceVolumes_ = false;
    return errors_.exitCode();
}

std::uint64_t RarJob::MeasureArchive(const std::string& archive)
{
    Reset();
    measuredBytes_ = 0;
    measuredFiles_ = 0;
    // Assigned directly instead of through SetCurrentArchive: a measurement sends no archive event
    // and keeps no volume list.
    currentArchive_ = archive;
    try {
        // A plain archive is summed from its headers in a few large reads; the
        // library reads each header apart, which costs most with many small files.
        if (const std::optional<rar::ArchiveSizes> sizes = rar::ReadPlainArchiveSizes(archive)) {
            measuredBytes_ = sizes->bytes;
            measuredFiles_ = sizes->files;
            // Repeats the event once per file, so a listener counting files sees the same as on
            // the slower path below.
            for (std::uint64_t file = 0; file < sizes->files; ++file)
                Send(kEventListed, {}, 1);
            Send(kEventMeasured, {}, measuredBytes_);
            return measuredBytes_;
        }
        // Listing passes over the parts of a file that continue from an
        // earlier volume, so each file counts once.
        rar::RarArchive library(archive, rar::RarOpenMode::List, {}, *this);
        if (!library.IsOpen()) {
            Fail(RarStage::Open, library.OpenResult(), library, nullptr, {});
        } else {
            rar::RarEntry entry;
            for (;;) {
                RarResult read = library.ReadHeader(entry);
                if (read == RarResult::EndArchive)
                    break;
                // A header that cannot be read ends the listing whatever Fail answers; the sum so
                // far is kept.
                if (read != RarResult::Success) {
                    Fail(RarStage::Header, read, library, nullptr, {});
                    break;
                }
                if (!entry.directory) {
                    measuredBytes_ += entry.unpackedSize;
                    ++measuredFiles_;
                    Send(kEventListed, {}, 1);
                }
                // Directories are skipped through the library as well, since each header read is
                // paired with one Process call before the next.
                RarResult skipped = library.Process(rar::RarOperation::Skip, {});
                if (skipped != RarResult::Success && !Fail(RarStage::Process, skipped, library, &entry, {}))
                    break;
            }
        }
    } catch (const std::bad_alloc&) {
        ReportError(rar_format::kNotEnoughMemory, rar_format::kNotEnoughMemory);
        errors_.SetExitCode(kRarNoMemory);
    } catch (const std::exception&) {
        errors_.SetExitCode(kRarFatal);
    }
    // Also sent after a failure, with the partial sum, so exitCode() must be consulted to know
    // whether the total is complete.
    Send(kEventMeasured, {}, measuredBytes_);
    return measuredBytes_;
}

void RarJob::ExtractEntries(rar::RarArchive& library, rar::RarOperation operation, std::string_view password)
{
    rar::RarEntry entry;
    for (;;) {
        RarResult read = library.ReadHeader(entry);
        if (read == RarResult::EndArchive) {
            // Only an end the library calls regular needs proving; the other ways out have already
            // gone through Fail.
            ProveRegularEnd(library, password);
            return;
        }
        if (read != RarResult::Success) {
            Fail(RarStage::Header, read, library, nullptr, {});
            return;
        }
        // Counted before the entry is judged, so an archive whose names are all refused is not
        // reported as having no files.
        ++entriesRead_;
        if (!ExtractEntry(library, operation, entry))
            return;
    }
}

bool RarJob::ExtractEntry(rar::RarArchive& library, rar::RarOperation operation, const rar::RarEntry& entry)
{
    // Stays empty when testing, which is why a test sends no folder events and its file events
    // carry no destination.
    std::string destinationPath;
    if (operation == rar::RarOperation::Extract) {
        std::optional<std::string> path = EntryDestination(destination_, entry.name);
        if (!path) {
            // Passed over, not just refused: a solid archive still needs its data.
            const bool goesOn = Fail(RarStage::EntryName, RarResult::Success, library, &entry, {});
            RarResult skipped = library.Process(rar::RarOperation::Skip, {});
            return goesOn && (skipped == RarResult::Success || Fail(RarStage::Process, skipped, library, &entry, {}));
        }
        destinationPath = std::move(*path);
    }
    if (!entry.directory)
        ReportFile(entry.name, destinationPath, entry.unpackedSize);
    else if (!destinationPath.empty())
        Send(kEventFolder, destinationPath, 0, {}, rar_format::kCreatingFolder);
    // The library is given the destination root; destinationPath serves the events and the failure
    // text.
    RarResult result = library.Process(operation, destination_);
    return result == RarResult::Success || Fail(RarStage::Process, result, library, &entry, destinationPath);
}

// Stage, result and context select one table row, which supplies the exit code, the wording and
// whether to go on. `entry` is null when opening or reading a header failed, and the entry-related
// conditions then count as false.
bool RarJob::Fail(RarStage stage, RarResult result, const rar::RarArchive& library, const rar::RarEntry* entry,
    const std::string& destinationPath)
{
    RarFailureContext context;
    context.encryptedEntry = entry && entry->encrypted;
    context.encryptedHeaders = library.Flags().encryptedHeaders;
    context.splitBefore = entry && entry->splitBefore;
    context.aborted = aborted_;
    const RarFailure& failure = FindRarFailure(stage, result, context);

    // Set before the form is looked at, so a row that reports nothing still affects the exit code.
    errors_.SetExitCode(failure.exitCode);
    if (failure.form == RarEntryForm::None)
        return !failure.stops;

    std::string subject;
    switch (failure.subject) {
    case RarSubject::None:
        break;
    case RarSubject::Archive:
        subject = currentArchive_;
        break;
    case RarSubject::Entry:
        subject = entry ? entry->name : std::string();
        break;
    case RarSubject::Destination:
        subject = destinationPath;
        break;
    case RarSubject::MissingVolume:
        subject = missingVolume_;
        break;
    }
    const std::string text = FormatText(failure.format, subject);
    const std::string& archive = currentArchive_;
    switch (failure.form) {
    case RarEntryForm::None:
        break;
    case RarEntryForm::AsIs:
        ReportError(text, failure.format);
        break;
    case RarEntryForm::AfterArchive:
        ReportError(archive + ": " + text, failure.format);
        break;
    case RarEntryForm::CorruptHeader:
        ReportError(archive + ": " + WithoutHyphens(text), failure.format);
        break;
    case RarEntryForm::UnknownFormat:
        // The row's own text is replaced here, yet its format still travels with the event to
        // identify the message.
        ReportError(archive + ": The archive is either in unknown format or damaged", failure.format);
        break;
    case RarEntryForm::WithSystemText: {
        const std::string& system = library.LastSystemError();
        ReportError(system.empty() ? text : text + ": " + system, failure.format);
        break;
    }
    }
    return !failure.stops;
}

void RarJob::ProveRegularEnd(const rar::RarArchive& library, std::string_view password)
{
    // With no entry read, the volumes are not examined at all, and this is the single error
    // reported.
    if (entriesRead_ == 0) {
        ReportError(currentArchive_ + ": " + FormatText(rar_format::kNoFilesToExtract, {}),
            rar_format::kNoFilesToExtract);
        errors_.SetExitCode(kRarNoFiles);
        return;
    }
    // Goes through all the volumes even after a bad one, so each damaged volume gets its own
    // entry.
    for (size_t i = 0; i < openedVolumes_.size(); ++i) {
        const std::string& volume = openedVolumes_[i];
        const bool last = i + 1 == openedVolumes_.size();
        switch (rar::ReadVolumeEnd(volume, password)) {
        case rar::VolumeEnd::Regular:
            break;
        case rar::VolumeEnd::EncryptedHeaders:
            // Without a password the headers are the library's to judge: it
            // counts an end inside a header, though it answers EndArchive.
            if (errors_.exitCode() == kRarSuccess && library.LibraryWarned())
                ReportUnexpectedEnd(volume);
            break;
        case rar::VolumeEnd::MoreVolumes:
            // Announcing a further volume is normal in the middle of a set. With three volumes
            // opened, indices 0 and 1 may do so, but at index 2 the promised volume was never
            // opened.
            if (last)
                ReportUnexpectedEnd(volume);
            break;
        case rar::VolumeEnd::Cut:
            ReportUnexpectedEnd(volume);
            break;
        case rar::VolumeEnd::BrokenMainHeader:
            ReportError(FormatText(rar_format::kArchiveHeaderCorrupt, {}), rar_format::kArchiveHeaderCorrupt);
            errors_.SetExitCode(kRarCrc);
            break;
        case rar::VolumeEnd::BrokenHeader:
            ReportError(volume + ": " + WithoutHyphens(FormatText(rar_format::kFileHeaderCorrupt, {})),
                rar_format::kFileHeaderCorrupt);
            errors_.SetExitCode(kRarCrc);
            break;
        case rar::VolumeEnd::Unreadable:
            ReportError(FormatText(rar_format::kCannotOpen, volume), rar_format::kCannotOpen);
            errors_.SetExitCode(kRarOpenError);
            break;
        }
    }
}

void RarJob::ReportUnexpectedEnd(const std::string& volume)
{
    ReportError(volume + ": " + FormatText(rar_format::kUnexpectedEnd, {}), rar_format::kUnexpectedEnd);
    errors_.SetExitCode(kRarFatal);
}

// While measuring, only the name used in error texts changes. While extracting, the volume also
// joins the list to be proven, and a file already reported is announced as continuing.
void RarJob::OnNextVolume(const std::string& path)
{
    if (!announceVolumes_) {
        currentArchive_ = path;
        return;
    }
    SetCurrentArchive(path);
    if (!currentFile_.empty())
        Send(kEventContinuation, currentFile_, 0, {}, rar_format::kContinuation);
}

// Kept for Fail, which puts it into messages whose subject is the missing volume.
void RarJob::OnMissingVolume(const std::string& path)
{
    missingVolume_ = path;
}

bool RarJob::OnData(std::size_t bytes)
{
    // The flag outlives this call so that Fail can tell a user's stop from a real error with the
    // same result. The block at hand is then not counted as progress.
    if (callback_ && callback_->IsAbortRequested()) {
        aborted_ = true;
        return false;
    }
    ReportProgress(bytes);
    return true;
}

void RarJob::SetCurrentArchive(const std::string& name)
{
    currentArchive_ = name;
    openedVolumes_.push_back(name);
    Send(kEventArchive, name);
}

void RarJob::ReportFile(const std::string& name, const std::string& destinationPath, std::uint64_t size)
{
    currentFile_ = name;
    Send(kEventFile, name, size, destinationPath);
}

void RarJob::ReportProgress(std::uint64_t bytes)
{
    Send(kEventProgress, {}, bytes);
}

// Newlines are removed because an entry is one line. The unfilled format goes along as the last
// text, and the error is counted even without a callback.
void RarJob::ReportError(std::string text, const char* format)
{
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    ++reportedErrors_;
    Send(kEventError, std::move(text), 0, currentArchive_, format);
}

void RarJob::Send(int code, std::string text1, std::uint64_t value, std::string text2, std::string text3)
{
    if (callback_)
        callback_->OnEvent(code, std::move(text1), Low(value), High(value), std::move(text2), 0, std::move(text3));
}

}
