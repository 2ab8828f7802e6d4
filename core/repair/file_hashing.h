#pragma once

#include "core/repair/check_progress.h"
#include "core/repair/file_reading.h"
#include "core/repair/md5.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillon::repair {

// How a file's whole reading ended; when Done, the bytes read and their MD5.
struct FileHash {
    ReadOutcome outcome = ReadOutcome::Unreadable;
    std::uint64_t size = 0;
    Md5Digest md5{};
};

// Hashes whole files, each on one thread, on up to the machine's cores and
// within a memory budget (a thread holds one read buffer of kWholeFilePiece
// and an MD5 state). Their sizes join the progress total; the observer
// hears of the bytes read and is asked about an abort on the calling thread
// only. The results are in the order of `paths`; nothing when aborted.
std::optional<std::vector<FileHash>> HashFiles(const std::vector<std::string>& paths, CheckProgress& progress);

}
