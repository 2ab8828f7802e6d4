#pragma once
// The commands the context-menu extension, a second Quillon.exe and
// quillon-batch hand to the program: one definition for all of them.

#include <string>
#include <string_view>

namespace quillon::protocol {

inline constexpr char kAddToQuillon[] = "?AddToQN?";
inline constexpr char kQuickExtractHere[] = "?QuickExtractHere?";
inline constexpr char kQuickExtractHereWithCleanup[] = "?QuickExtractHereWC?";
inline constexpr char kQuickExtractTo[] = "?QuickExtractTo?";

// Preset N (1 to kMaxPresets) is started by "?PresetN?".
inline constexpr int kMaxPresets = 20;
inline constexpr std::string_view kPresetKeywordStart = "?Preset";

// Sent after the hand-off: the running main window comes to the front.
inline constexpr unsigned kRestoreMessage = 0x2A;

inline std::string PresetKeyword(int number)
{
    return std::string(kPresetKeywordStart) + std::to_string(number) + "?";
}

// A text naming any preset keyword, even one whose number is out of range:
// such a launch still counts as a preset start.
inline bool NamesPresetKeyword(std::string_view text)
{
    return text.find(kPresetKeywordStart) != std::string_view::npos;
}

// The lowest N whose "?PresetN?" is inside `text`, or 0.
inline int PresetNumberIn(std::string_view text)
{
    for (int number = 1; NamesPresetKeyword(text) && number <= kMaxPresets; ++number) {
        if (text.find(PresetKeyword(number)) != std::string_view::npos)
            return number;
    }
    return 0;
}

}
