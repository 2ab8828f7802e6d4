/*
 * Translates key presses into commands and tick numbers into icon numbers, keeping no state.
 * KeyCommandFor matches the keys that work with or without Ctrl first and turns to ControlKey only
 * when Ctrl is down.
 */
#include "core/job_list/window_keys.h"

namespace quillon {

namespace {

constexpr int kFirstAnimationIcon = 323;
constexpr int kLastAnimationIcon = 335;

std::optional<KeyCommand> ControlKey(int virtualKey)
{
    // Virtual-key codes of letters equal their uppercase ASCII codes, so these cases match whether
    // or not Shift is held.
    switch (virtualKey) {
    case 'A': return KeyCommand::SelectAll;
    case 'R': return KeyCommand::ResetSelected;
    case 'S': return KeyCommand::SkipSelected;
    case 'T': return KeyCommand::MoveToTop;
    case 'U': return KeyCommand::MoveUp;
    case 'D': return KeyCommand::MoveDown;
    case 'B': return KeyCommand::MoveToBottom;
    case 'X': return KeyCommand::AnimateIcon;
    case kKeyKeypadPlus: return KeyCommand::FitColumns;
    default: return std::nullopt;
    }
}

}

std::optional<KeyCommand> KeyCommandFor(int virtualKey, bool control)
{
    switch (virtualKey) {
    case kKeyEnter: return KeyCommand::Swallow;
    case kKeyEscape: return KeyCommand::Exit;
    case kKeyDelete: return KeyCommand::RemoveSelected;
    case kKeyF9: return KeyCommand::HideInTray;
    case kKeyF1: return KeyCommand::Help;
    default: return control ? ControlKey(virtualKey) : std::nullopt;
    }
}

bool IsListCommand(KeyCommand command)
{
    // A command missing from these cases counts as not changing the list, so a new list command
    // has to be added here.
    switch (command) {
    case KeyCommand::RemoveSelected:
    case KeyCommand::SelectAll:
    case KeyCommand::ResetSelected:
    case KeyCommand::SkipSelected:
    case KeyCommand::MoveToTop:
    case KeyCommand::MoveUp:
    case KeyCommand::MoveDown:
    case KeyCommand::MoveToBottom: return true;
    default: return false;
    }
}

// Up from the first picture to the last and back down: 25 pictures.
std::optional<int> AnimationIcon(int tick)
{
    // The rise is 12 steps: tick 0 gives 323, tick 12 gives 335, tick 13 gives 334, tick 24 gives
    // 323 again, and tick 25 gives nothing.
    constexpr int kRise = kLastAnimationIcon - kFirstAnimationIcon;
    if (tick < 0 || tick > 2 * kRise)
        return std::nullopt;
    return tick <= kRise ? kFirstAnimationIcon + tick : kLastAnimationIcon - (tick - kRise);
}

}
