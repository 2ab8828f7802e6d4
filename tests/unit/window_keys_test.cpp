// The main window's key table and the Ctrl+X icon animation.
#include "core/job_list/window_keys.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

// Checks what the main window does with a key and how its icon animation runs. KeyCommandFor turns
// a key and the state of Ctrl into a command or nothing, and IsListCommand then tells the commands
// that work on the list from the others. AnimationIcon is asked tick by tick for an icon number
// until it gives none.
struct KeyCase {
    int key;
    bool control;
    std::optional<KeyCommand> command;
};

TEST(WindowKeys, KeyTable)
{
    // Letters and the keypad plus need Ctrl, while Delete works with or without it. Enter gives
    // Swallow, which is a command and differs from the empty answer for an unknown key.
    const KeyCase cases[] = {
        {kKeyEnter, false, KeyCommand::Swallow},       {kKeyEscape, false, KeyCommand::Exit},
        {kKeyDelete, false, KeyCommand::RemoveSelected}, {kKeyDelete, true, KeyCommand::RemoveSelected},
        {'A', true, KeyCommand::SelectAll},            {'A', false, std::nullopt},
        {'R', true, KeyCommand::ResetSelected},        {'S', true, KeyCommand::SkipSelected},
        {'T', true, KeyCommand::MoveToTop},            {'U', true, KeyCommand::MoveUp},
        {'D', true, KeyCommand::MoveDown},             {'B', true, KeyCommand::MoveToBottom},
        {'X', true, KeyCommand::AnimateIcon},          {'X', false, std::nullopt},
        {kKeyKeypadPlus, true, KeyCommand::FitColumns}, {kKeyKeypadPlus, false, std::nullopt},
        {kKeyF9, false, KeyCommand::HideInTray},       {kKeyF1, false, KeyCommand::Help},
        {'Q', true, std::nullopt},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(KeyCommandFor(c.key, c.control), c.command) << c.key << (c.control ? " with Ctrl" : "");
}

TEST(WindowKeys, OnlyCommandsOnTheListWaitForTheRunToEnd)
{
    EXPECT_TRUE(IsListCommand(KeyCommand::MoveUp));
    EXPECT_TRUE(IsListCommand(KeyCommand::SkipSelected));
    EXPECT_TRUE(IsListCommand(KeyCommand::RemoveSelected));
    EXPECT_FALSE(IsListCommand(KeyCommand::FitColumns));
    EXPECT_FALSE(IsListCommand(KeyCommand::AnimateIcon));
    EXPECT_FALSE(IsListCommand(KeyCommand::Exit));
}

TEST(WindowKeys, IconAnimationRisesFallsAndEndsAfterTwentyFivePictures)
{
    std::vector<int> shown;
    // The first empty answer ends the loop, so AnimationIcon must run out at some tick or the test
    // would not finish.
    for (int tick = 0; AnimationIcon(tick); ++tick)
        shown.push_back(*AnimationIcon(tick));
    // The number rises by one from 323 at tick 0 to 335 at tick 12, then falls by one back to 323
    // at tick 24, which makes 25 pictures.
    ASSERT_EQ(shown.size(), 25u);
    EXPECT_EQ(shown.front(), 323);
    EXPECT_EQ(shown[12], 335);
    EXPECT_EQ(shown[13], 334);
    EXPECT_EQ(shown.back(), 323);
    EXPECT_FALSE(AnimationIcon(-1));
}

}
}
