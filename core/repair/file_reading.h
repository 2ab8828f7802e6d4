#pragma once

#include "core/repair/check_progress.h"

#include <cstddef>
#include <functional>
#include <string>

namespace quillon::repair {

enum class ReadOutcome { Done, Unreadable, Aborted };

// The size of the pieces ReadWholeFile reads, and of the buffer it holds.
inline constexpr std::size_t kWholeFilePiece = 1 << 20;

// Reads the file from its start in large pieces, passing each on and
// counting it as progress; stops at the end, a read error or an abort.
ReadOutcome ReadWholeFile(const std::string& path, ReadingProgress& progress,
    const std::function<void(const char*, std::size_t)>& onPiece);

}
