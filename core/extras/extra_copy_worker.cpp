/*
 * Copies one file to its destination and hands back how the copy ended. What can be refused before
 * writing, such as a source that does not open or a link in the way, is settled first with an
 * error entry of its own. Once the loop runs, each early exit goes through discard(), and the
 * result's second value becomes true only when read() reports the end of the source.
 */
#include "core/extras/extra_copy_worker.h"

#include "platform/block_file.h"
#include "platform/file_access.h"

#include <array>

namespace quillon {
namespace {

constexpr size_t kBlockSize = 4096;

std::string OpenFailure(int fileKind)
{
    return fileKind == FileSample ? "Unable to open sample file" : "Unable to copy subtitle file";
}

std::string CreateFailure(int fileKind)
{
    return fileKind == FileSample ? "Unable to create sample file" : "Unable to create subtitle file";
}

void Report(const ErrorEntrySink& addError, const std::string& path, const std::string& message,
            unsigned long failure)
{
    addError({path, message + path, failure == 0 ? std::string() : platform::SystemErrorText(failure), 0});
}

}

WorkerResult RunExtraCopy(const ExtraCopyJob& job, SharedCounter& doneBytes, const ErrorEntrySink& addError,
                          const std::atomic<bool>& abortRequested)
{
    platform::BlockFile source = platform::BlockFile::OpenSource(job.source);
    if (!source.isOpen()) {
        addError({job.source, OpenFailure(job.fileKind) + job.source, {}, 0});
        return {WorkerEnd::ItemDone, false};
    }
    const auto createFailed = [&] {
        addError({job.destination, CreateFailure(job.fileKind) + job.destination, {}, 0});
        return WorkerResult{WorkerEnd::ItemDone, false};
    };
    // A link at the destination, which an archive may have put there, is never
    // written through.
    if (platform::KindOfPath(job.destination) == platform::PathKind::Link)
        return createFailed();
    platform::BlockFile destination = platform::BlockFile::CreateDestination(job.destination);
    if (!destination.isOpen())
        return createFailed();

    // A copy that ends early removes what it wrote: a partial sample or
    // subtitle must not pass for the kept one.
    const auto discard = [&] {
        // Both files are closed first, because Windows by default refuses to delete a file that is
        // open.
        source.close();
        destination.close();
        platform::RemovePartialFile(job.destination);
    };
    std::array<char, kBlockSize> block;
    for (bool first = true;; first = false) {
        // The first block skips the flag, so an empty file ends as copied even when an abort is
        // under way.
        if (!first && abortRequested.load()) {
            discard();
            return {WorkerEnd::RowStopped, false};
        }
        const std::int64_t got = source.read(block.data(), block.size());
        if (got < 0) {
            // Reads the error code before discard() closes the file that holds it.
            Report(addError, job.source, OpenFailure(job.fileKind), source.error());
            discard();
            return {WorkerEnd::ItemDone, false};
        }
        if (got == 0)
            break;
        if (!destination.write(block.data(), static_cast<size_t>(got))) {
            Report(addError, job.destination, CreateFailure(job.fileKind), destination.error());
            discard();
            return {WorkerEnd::ItemDone, false};
        }
        // Counted after the write, so a failed block is not added; with full reads, 10000 bytes
        // add 4096, 4096 and 1808.
        doneBytes.add(static_cast<uint64_t>(got));
    }
    return {WorkerEnd::ItemDone, true};
}

}
