#pragma once

#include <optional>

namespace quillon {

// What a key pressed in the main window does, before the dialog's own keys.
enum class KeyCommand {
    Swallow,           // Enter
    Exit,              // Esc, when idle
    RemoveSelected,    // Del
    SelectAll,         // Ctrl+A
    ResetSelected,     // Ctrl+R
    SkipSelected,      // Ctrl+S
    MoveToTop,         // Ctrl+T
    MoveUp,            // Ctrl+U
    MoveDown,          // Ctrl+D
    MoveToBottom,      // Ctrl+B
    FitColumns,        // Ctrl and the keypad's +
    AnimateIcon,       // Ctrl+X
    HideInTray,        // F9
    Help,              // F1
};

// Virtual-key codes of the keys above that are not letters.
inline constexpr int kKeyEnter = 0x0D;
inline constexpr int kKeyEscape = 0x1B;
inline constexpr int kKeyDelete = 0x2E;
inline constexpr int kKeyKeypadPlus = 0x6B;
inline constexpr int kKeyF1 = 0x70;
inline constexpr int kKeyF9 = 0x78;

// The command of a key, nothing for a key the dialog handles itself.
std::optional<KeyCommand> KeyCommandFor(int virtualKey, bool control);

// Commands that change the list: they act only while it is idle.
bool IsListCommand(KeyCommand command);

// The window-icon animation of Ctrl+X: the icon shown at each tick from 0,
// and nothing once the animation is over (the application icon returns).
std::optional<int> AnimationIcon(int tick);

}
