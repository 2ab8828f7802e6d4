#pragma once

#include "core/driver/row_progress.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quillon {

// Elapsed or remaining time as hours:minutes:seconds, each two digits with a
// leading zero; the hours grow beyond two digits when they must.
std::string ClockText(std::uint64_t seconds);

// The time-left estimate in whole seconds from the archive's speed so far:
// below 0.7 seconds it counts as none, and a fraction above one half rounds
// up. Nothing while the total or the speed is unknown or nothing is left, so
// the window keeps its last text.
std::optional<std::uint64_t> SecondsLeft(std::uint64_t archiveDone, std::uint64_t archiveTotal,
                                         std::uint64_t elapsedSeconds);

// A bar's value, at most 100; nothing while the total is unknown.
std::optional<int> BarPercent(std::uint64_t done, std::uint64_t total);

// "Trying 1st password in the list" for the stored password at `position`
// (1-based).
std::string TryingPasswordText(int position);

// The colours of the file bar and the archive bar.
struct QuickExtractColours {
    ProgressColours file;
    ProgressColours archive;
};

// Six numbers modulo 255 from `random` make the two bar colours, each text
// colour being its bar colour plus 128 modulo 255; they are used only when
// `randomOn`, otherwise both bars take the fixed colours.
QuickExtractColours DrawQuickExtractColours(const std::function<int()>& random, bool randomOn);

}
