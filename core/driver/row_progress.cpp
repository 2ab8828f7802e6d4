/*
 * Supplies the figures and texts shown while a row is processed: its time, its share of bytes
 * done, its closing status, its colours and whether per-file lines are held back. Apart from the
 * timer, these are free functions that work only on what they are passed.
 */
#include "core/driver/row_progress.h"

#include <cstdint>

namespace quillon {

void ProcessingTimer::start()
{
    started_ = Clock::now();
    elapsed_ = {};
    running_ = true;
}

// A second stop leaves the measured time as it was.
void ProcessingTimer::stop()
{
    if (running_)
        elapsed_ = Clock::now() - started_;
    running_ = false;
}

double ProcessingTimer::elapsedSeconds() const
{
    const Clock::duration elapsed = running_ ? Clock::now() - started_ : elapsed_;
    return std::chrono::duration<double>(elapsed).count();
}

std::optional<int> RowPercent(const std::vector<CFileInformation>& processList)
{
    std::uint64_t total = 0, done = 0;
    for (const CFileInformation& item : processList) {
        total += item.totalBytes;
        done += item.doneBytes.load();
    }
    if (total == 0)
        return std::nullopt;
    // Rounded down: 199 of 200 bytes gives 99.
    return static_cast<int>(done * 100 / total);
}

std::string ElapsedText(double seconds, bool showTime)
{
    if (!showTime)
        return "All OK";
    const auto wholeSeconds = static_cast<std::int64_t>(seconds);
    // Units that are zero are left out, but milliseconds are always written: 3600.5 seconds gives
    // "All OK (1h500ms)".
    const auto milliseconds = static_cast<std::int64_t>(seconds * 1000) - wholeSeconds * 1000;
    const std::int64_t hours = wholeSeconds / 3600, minutes = wholeSeconds % 3600 / 60, rest = wholeSeconds % 60;
    std::string text = "All OK (";
    if (hours > 0)
        text += std::to_string(hours) + "h";
    if (minutes > 0)
        text += std::to_string(minutes) + "m";
    if (rest > 0)
        text += std::to_string(rest) + "s";
    return text + std::to_string(milliseconds) + "ms)";
}

bool SmartRestrict(const std::vector<CFileInformation>& processList)
{
    std::uint64_t files = 0, bytes = 0;
    for (const CFileInformation& item : processList) {
        files += item.fileCount;
        bytes += item.totalBytes;
    }
    // The test for more than 100 files also keeps the division from meeting zero. For example, 101
    // files of 30,000,000 bytes average 297,029 and are restricted.
    return files > 500 || (files > 100 && bytes / files < 300000);
}

ProgressColours DrawProgressColours(std::mt19937& generator, bool random)
{
    // Drawn even when `random` is off, so the generator advances by three either way.
    const int c0 = static_cast<int>(generator() % 255), c1 = static_cast<int>(generator() % 255),
              c2 = static_cast<int>(generator() % 255);
    if (!random)
        return {};
    // The text colour is the bar colour moved about half way round: 200 becomes 328 % 255 = 73.
    return {{c0, c1, c2}, {(c0 + 128) % 255, (c1 + 128) % 255, (c2 + 128) % 255}};
}

}
