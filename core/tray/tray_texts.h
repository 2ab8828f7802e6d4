#pragma once

#include <string>
#include <string_view>

namespace quillon {

class JobList;

// The notification icon's tip holds this many UTF-16 units; the shell's
// record has one more for the terminator.
inline constexpr std::size_t kTrayTipLength = 127;

// What the icon shows: a picture of the status image list, or the program's icon.
inline constexpr int kProgramIcon = -1;
inline constexpr int kFailedImage = 7;
inline constexpr int kCleanupFailedImage = 8;
inline constexpr int kAllOkImage = 9;

// The tips of the run's buttons, the same on the main window and on the
// taskbar button's thumbnail toolbar (Pause's tips differ on purpose).
inline constexpr char kAbortButtonTip[] = "Abort current process";
inline constexpr char kProcessButtonTip[] = "Process all rows in list";

struct TrayLook {
    int image = kProgramIcon;
    std::string tip = "Quillon";

    bool operator==(const TrayLook&) const = default;
};

// The icon and tip that sum up the list: the worst final state wins, and
// only a list that is all OK shows the all-OK picture.
TrayLook TraySummary(const JobList& list);

// The tip while a row is processed: its name and how far it got. A name too
// long for the tip is cut and marked with "...", so the percentage stays.
std::string ProgressTip(std::string_view name, int percent, bool testOnly);

// The first `units` UTF-16 units of the text, never splitting a character.
std::string Utf16Prefix(std::string_view text, std::size_t units);
std::size_t Utf16Length(std::string_view text);

}
