/*
 * Turns a quick extraction's numbers into what its window shows: times, bar percentage, password
 * notice and bar colours. The functions keep no state of their own, and the time and percentage
 * estimates return nothing when their input allows none.
 */
#include "core/quick_extract/quick_extract_display.h"

#include "core/driver/password_texts.h"

#include <cmath>
#include <cstdio>

namespace quillon {

std::string ClockText(std::uint64_t seconds)
{
    char text[32];
    // Hours do not wrap at a day: 3725 gives 01:02:05 and 360000 gives 100:00:00.
    std::snprintf(text, sizeof(text), "%02llu:%02llu:%02llu", static_cast<unsigned long long>(seconds / 3600),
                  static_cast<unsigned long long>(seconds % 3600 / 60), static_cast<unsigned long long>(seconds % 60));
    return text;
}

std::optional<std::uint64_t> SecondsLeft(std::uint64_t archiveDone, std::uint64_t archiveTotal,
                                         std::uint64_t elapsedSeconds)
{
    if (archiveTotal == 0 || elapsedSeconds == 0)
        return std::nullopt;
    // Integer division makes a rate below one per second 0, which gives no estimate. With 400 of
    // 1000 done in 2 seconds, the speed is 200 and 3 seconds are left.
    const std::uint64_t speed = archiveDone / elapsedSeconds;
    // More written than measured leaves nothing to wait for.
    if (speed == 0 || archiveDone >= archiveTotal)
        return std::nullopt;
    double left = static_cast<double>(archiveTotal - archiveDone) / static_cast<double>(speed);
    if (left < 0.7)
        left = 0;
    double whole = std::floor(left);
    // A fraction of exactly one half rounds down: 2.5 gives 2, 2.6 gives 3.
    if (left - whole > 0.5)
        whole += 1;
    if (whole <= 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(whole);
}

std::optional<int> BarPercent(std::uint64_t done, std::uint64_t total)
{
    if (total == 0)
        return std::nullopt;
    const std::uint64_t capped = done < total ? done : total;
    // Beyond 2^64 / 100 bytes the product would overflow; the total is then
    // large enough to divide first.
    if (capped > UINT64_MAX / 100)
        return static_cast<int>(capped / (total / 100));
    return static_cast<int>(capped * 100 / total);
}

std::string TryingPasswordText(int position)
{
    return "Trying " + Ordinal(position) + " password in the list";
}

QuickExtractColours DrawQuickExtractColours(const std::function<int()>& random, bool randomOn)
{
    int drawn[6];
    // All six values are drawn even when random colours are off, so the source advances equally in
    // both cases.
    for (int& value : drawn)
        value = random() % 255;
    if (!randomOn)
        return {};
    const auto colours = [](const int* rgb) {
        // The second colour shifts each channel by 128 modulo 255: 200 becomes 73.
        return ProgressColours{Rgb{rgb[0], rgb[1], rgb[2]},
                               Rgb{(rgb[0] + 128) % 255, (rgb[1] + 128) % 255, (rgb[2] + 128) % 255}};
    };
    return {colours(drawn), colours(drawn + 3)};
}

}
