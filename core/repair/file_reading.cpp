/*
 * Reads a file from front to back through one reused buffer, checking for an abort before each
 * read, so a long file can be left between two pieces.
 */
#include "core/repair/file_reading.h"

#include "platform/block_file.h"

#include <vector>

namespace quillon::repair {

ReadOutcome ReadWholeFile(const std::string& path, ReadingProgress& progress,
    const std::function<void(const char*, std::size_t)>& onPiece)
{
    platform::BlockFile file = platform::BlockFile::OpenSource(path);
    if (!file.isOpen())
        return ReadOutcome::Unreadable;
    std::vector<char> buffer(kWholeFilePiece);
    for (;;) {
        if (progress.aborted())
            return ReadOutcome::Aborted;
        const std::int64_t got = file.read(buffer.data(), buffer.size());
        if (got < 0)
            return ReadOutcome::Unreadable;
        if (got == 0)
            return ReadOutcome::Done;
        // The next read overwrites the buffer, so the callback must use or copy the bytes before
        // it returns.
        onPiece(buffer.data(), static_cast<std::size_t>(got));
        progress.add(static_cast<std::uint64_t>(got));
    }
}

}
