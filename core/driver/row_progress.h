#pragma once

#include "core/rows/file_information.h"
#include "core/rgb.h"

#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace quillon {

// Elapsed time of the row being processed.
class ProcessingTimer {
public:
    void start();
    void stop();
    double elapsedSeconds() const;

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point started_{};
    Clock::duration elapsed_{};
    bool running_ = false;
};

// The row's share of bytes done over its work items, or nothing while no
// total is known. It may pass 100 when more was written than measured.
std::optional<int> RowPercent(const std::vector<CFileInformation>& processList);

// The status text of a row that ended well: "All OK", with the time taken
// when `showTime` is on, e.g. "All OK (1m5s250ms)".
std::string ElapsedText(double seconds, bool showTime);

// Whether the per-file lines of the information window are held back for a
// row of these work items, in the Smart level of the window.
bool SmartRestrict(const std::vector<CFileInformation>& processList);

inline constexpr char kRestrictionNotice[] =
    "Restricting output to this window to improve performance (go to 'Options->GUI->Process information window' to change)";

struct ProgressColours {
    Rgb bar{50, 110, 210};
    Rgb text{255, 255, 255};
};

// Drawn anew at each row start; the fixed colours unless `random` is on.
ProgressColours DrawProgressColours(std::mt19937& generator, bool random);

}
