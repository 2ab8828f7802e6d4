// The notification icon and the taskbar button: what they show for a list,
// and what they ask of the system, recorded by fakes of the two shell seams.
#include "core/tray/taskbar_button.h"
#include "core/tray/tray_icon.h"
#include "job_list_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillon {
namespace {

struct JobListWithRows : test::JobListFixture {
    // One row per state; `inRun` marks the rows of the last run.
    void addRows(const std::vector<int>& states, bool inRun = true)
    {
        for (int state : states) {
            list.CreateRow(test::FolderCandidate());
            list.rowAt(list.rowCount() - 1)->state = state;
            list.rowAt(list.rowCount() - 1)->inRun = inRun;
        }
    }
    void clearRows()
    {
        while (list.rowCount() != 0)
            list.RemoveRowAt(0);
    }
};

class RecordingNotifyArea : public NotifyArea {
public:
    // The call is recorded before the answer is formed, so a refused icon still appears in the
    // calls.
    bool add(const TrayLook& look) override { return record("add", look) && accepts; }
    bool modify(const TrayLook& look) override { return record("modify", look); }
    bool remove() override { return record("remove", {}); }

    bool accepts = true;
    std::vector<std::string> calls;
    // Runs parallel to the calls. A removal stores a default look, so the last entry is only
    // useful after an add or a modify.
    std::vector<TrayLook> looks;

private:
    bool record(const char* call, const TrayLook& look)
    {
        calls.push_back(call);
        looks.push_back(look);
        return true;
    }
};

class RecordingTaskbarList : public TaskbarList {
public:
    bool create() override
    {
        calls.push_back("create");
        return available;
    }
    // Replaces the buttons instead of adding to them and leaves no entry in the calls, so tests
    // check the two separately.
    void addThumbButtons(const std::vector<ThumbButton>& added) override { buttons = added; }
    void setOverlay(int icon) override { calls.push_back("overlay " + std::to_string(icon)); }
    void setProgress(int percent) override { calls.push_back("progress " + std::to_string(percent)); }
    void clearProgress() override { calls.push_back("no progress"); }

    bool available = true;
    std::vector<std::string> calls;
    std::vector<ThumbButton> buttons;
};

constexpr int W = StateWaiting, F = StateFailed, C = StateCleanupFailed, K = StateAllOk, S = StateStopped,
              P = StateSkipped, T = StateNothingToTest, X = StateNothingToExtract;

struct SummaryCase {
    std::vector<int> states;
    TrayLook look;
};

struct TraySummaryTest : testing::Test, JobListWithRows {};

TEST_F(TraySummaryTest, WorstFinalStateDecidesTipAndIcon)
{
    const TrayLook quiet{kProgramIcon, "Quillon"};
    const TrayLook failed{kFailedImage, "One or more items in list failed"};
    const TrayLook cleanup{kCleanupFailedImage, "One or more items in list failed cleanup"};
    const TrayLook ok{kAllOkImage, "All items in list completed OK"};
    // A failure outranks a failed cleanup, and having nothing to test or extract counts as a
    // failure. Both show even while other rows wait. The OK look needs every row to be OK: one
    // waiting, stopped or skipped row, or an empty list, leaves the plain program look.
    const SummaryCase cases[] = {
        {{}, quiet},         {{W}, quiet},         {{K, W}, quiet},      {{K, S}, quiet},     {{K, P}, quiet},
        {{K, K}, ok},        {{K}, ok},            {{C, K}, cleanup},    {{K, C, W}, cleanup}, {{C, F}, failed},
        {{K, T}, failed},    {{X, C}, failed},     {{W, W, F}, failed},
    };
    for (const SummaryCase& c : cases) {
        clearRows();
        addRows(c.states);
        EXPECT_EQ(TraySummary(list), c.look) << testing::PrintToString(c.states);
    }
}

TEST(TrayTip, NameAndPercentageFitTheTipWhenShort)
{
    EXPECT_EQ(ProgressTip("Movie.2010.720p-GRP", 42, false), "Movie.2010.720p-GRP 42% extracted");
    EXPECT_EQ(ProgressTip("Movie.2010.720p-GRP", 7, true), "Movie.2010.720p-GRP 7% tested");
    // The space belongs to the suffix, so it stays even when the name is empty.
    EXPECT_EQ(ProgressTip("", 100, false), " 100% extracted");
}

TEST(TrayTip, LongNamesAreCutSoTheTipHoldsExactly127Units)
{
    struct Case {
        std::size_t nameLength;
        int percent;
        bool test;
        std::size_t keptOfName;  // the name's units before "..."; all when not cut
    };
    // " 42% extracted" is 14 units: a name of 113 fits whole, 114 is cut to
    // 110; " 0% tested" is 10 units.
    const Case cases[] = {
        {150, 42, false, 110}, {113, 42, false, 113}, {114, 42, false, 110},
        {150, 100, false, 109}, {150, 5, true, 114},  {117, 0, true, 117}, {118, 0, true, 114},
    };
    // The name gets 127 units less the suffix, and three less again for the dots once it is cut.
    // With " 100% extracted" at 15 units that leaves 127 - 15 - 3 = 109; with " 5% tested" at 10
    // it leaves 114. A name of 117 plus 10 is exactly 127 and stays whole, while 118 is cut.
    for (const Case& c : cases) {
        const std::string name(c.nameLength, 'n');
        const std::string tip = ProgressTip(name, c.percent, c.test);
        const std::string suffix = " " + std::to_string(c.percent) + (c.test ? "% tested" : "% extracted");
        const bool cut = c.keptOfName < c.nameLength;
        EXPECT_EQ(tip, name.substr(0, c.keptOfName) + (cut ? "..." : "") + suffix) << c.nameLength;
        if (cut) {
            // Comparing bytes with units works only because these names are plain ASCII.
            EXPECT_EQ(tip.size(), kTrayTipLength) << c.nameLength;
        }
    }
}

TEST(TrayTip, CutCountsUtf16UnitsAndNeverSplitsACharacter)
{
    // "Фильм" letters take two bytes and one unit; the musical note takes four bytes and two units.
    std::string name;
    // Gives 150 letters: 150 units but 300 bytes. Counting bytes would cut far too early, where
    // units leave room for 127 - 14 - 3 = 110 letters.
    for (int i = 0; i < 75; ++i)
        name += "Фи";
    const std::string tip = ProgressTip(name, 42, false);
    EXPECT_EQ(Utf16Length(tip), kTrayTipLength);
    EXPECT_EQ(tip, Utf16Prefix(name, 110) + "... 42% extracted");

    // There is room for 110 units, and the note would need 110 and 111. It is dropped whole, so
    // the tip ends up at 126 units, one below the limit.
    const std::string notes = std::string(109, 'a') + "\xF0\x9D\x84\x9E" + std::string(40, 'b');
    const std::string cutAtNote = ProgressTip(notes, 42, false);
    EXPECT_EQ(cutAtNote, std::string(109, 'a') + "... 42% extracted") << "the note would take units 110 and 111";
}

struct TrayIconTest : testing::Test, JobListWithRows {
    // Declared before the tray icon, which is constructed with it.
    RecordingNotifyArea area;
    TrayIcon tray{area};
};

TEST_F(TrayIconTest, HidingAddsOneIconAndRestoringRemovesIt)
{
    EXPECT_TRUE(tray.hideInTray());
    EXPECT_FALSE(tray.hideInTray()) << "a second F9 while shown";
    EXPECT_TRUE(tray.shown());
    EXPECT_EQ(tray.additions(), 1);
    EXPECT_TRUE(tray.restoreFromTray());
    EXPECT_FALSE(tray.shown());
    EXPECT_FALSE(tray.restoreFromTray()) << "nothing to restore";
    // The repeated hide and restore were answered without asking the system.
    EXPECT_EQ(area.calls, (std::vector<std::string>{"add", "remove"}));
}

TEST_F(TrayIconTest, RefusedIconLeavesTheWindowShown)
{
    area.accepts = false;
    EXPECT_FALSE(tray.hideInTray());
    EXPECT_FALSE(tray.shown());
    // Counts only the icons the system accepted, though the refused call did reach it.
    EXPECT_EQ(tray.additions(), 0);
}

TEST_F(TrayIconTest, SummaryReachesTheSystemOnlyWhileShown)
{
    addRows({K, K});
    // Without an icon the summary goes nowhere yet, but it is kept: hiding below adds the icon
    // with this look already on it.
    tray.summarize(list);
    EXPECT_TRUE(area.calls.empty());
    ASSERT_TRUE(tray.hideInTray());
    EXPECT_EQ(area.looks.back(), (TrayLook{kAllOkImage, "All items in list completed OK"})) << "added with the summary";
    list.rowAt(1)->state = F;
    tray.summarize(list);
    EXPECT_EQ(area.calls.back(), "modify");
    EXPECT_EQ(area.looks.back().image, kFailedImage);
}

TEST_F(TrayIconTest, MinimiseFamilyGoesToTheTrayOnlyWithTheSetting)
{
    // Windows uses the low four bits of a system command for itself, so 0xF021 and 0xF02F must be
    // taken for the minimise command 0xF020.
    for (unsigned command : {0xF020u, 0xF021u, 0xF02Fu})
        EXPECT_TRUE(tray.hidesInstead(command)) << command;
    for (unsigned command : {0xF030u, 0xF120u, 0xF060u, 0xF010u})
        EXPECT_FALSE(tray.hidesInstead(command)) << command;
    // The setting is on until it is switched off, as the first loop relied on.
    tray.setMinimizeToTray(false);
    EXPECT_FALSE(tray.hidesInstead(0xF020u));
}

TEST_F(TrayIconTest, RestoringEndsAHiddenStartEvenWithoutAnIcon)
{
    tray.setHiddenStart();
    EXPECT_TRUE(tray.hiddenStart());
    // False because there was no icon to remove; the hidden start must end all the same.
    EXPECT_FALSE(tray.restoreFromTray());
    EXPECT_FALSE(tray.hiddenStart());
}

TEST_F(TrayIconTest, AnimationRunsFramesTenToNineteenWithTheRowsProgressInTheTip)
{
    addRows({W});
    CListItem& row = *list.rowAt(0);
    row.displayName = "Movie.2010.720p-GRP";
    row.progress = 42;
    list.setCurrentRow(0);
    ASSERT_TRUE(tray.hideInTray());
    tray.startAnimation();
    // Taken before the first tick, so starting the animation must itself put frame 10 on the icon.
    std::vector<int> frames{area.looks.back().image};
    // Eleven ticks go once round the ten frames and beyond: the ninth shows 19, the tenth wraps to
    // 10 and the eleventh shows 11.
    for (int tick = 0; tick < 11; ++tick) {
        tray.animationTick(list);
        frames.push_back(area.looks.back().image);
    }
    EXPECT_EQ(frames, (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 10, 11}));
    EXPECT_EQ(area.looks.back().tip, "Movie.2010.720p-GRP 42% extracted");

    // The icon stands at frame 11 here, so without a reset the next tick would show 12.
    tray.startAnimation();
    tray.animationTick(list);
    EXPECT_EQ(area.looks.back().image, 11) << "a new row starts again at frame 10";
}

TEST_F(TrayIconTest, AnimationWaitsForTheIconAndARow)
{
    addRows({W});
    list.rowAt(0)->progress = 3;
    list.setCurrentRow(0);
    tray.startAnimation();
    tray.animationTick(list);
    EXPECT_TRUE(area.calls.empty()) << "not shown";

    ASSERT_TRUE(tray.hideInTray());
    // Row -1 means that no row is being processed; a tick then leaves the icon alone.
    list.setCurrentRow(-1);
    tray.animationTick(list);
    EXPECT_EQ(area.calls, std::vector<std::string>{"add"}) << "idle list";

    list.setCurrentRow(0);
    // A progress of -1 must read as 0% and not reach the tip as a negative number.
    list.rowAt(0)->progress = -1;
    tray.animationTick(list);
    EXPECT_EQ(area.looks.back().tip, "Rel 0% extracted") << "before the row's first progress tick";
}

struct OverlayCase {
    std::vector<int> states;
    TaskbarOverlay overlay;
    OverlayChange change;
};

struct TaskbarButtonTest : testing::Test, JobListWithRows {
    RecordingTaskbarList shell;
    // The last argument says whether the system has a taskbar list at all; the button never asks
    // for one when it is false.
    TaskbarButton button{shell, settings, true};
};

TEST_F(TaskbarButtonTest, OverlayFollowsItsKindAndTheRows)
{
    using Change = OverlayChange::Kind;
    // A default change leaves the overlay as it is, which differs from removing it.
    const OverlayChange keep{}, none{Change::Remove, 0};
    auto icon = [](int id) { return OverlayChange{Change::Show, id}; };
    const std::vector<int> twelveWaiting(12, W);
    // One waiting row shows icon 423 and three show 425, so n rows give 422 + n. Twelve stay at
    // 433, because 434 already stands for a failed cleanup. With no row waiting the count leaves
    // the overlay untouched. For the result, a failure (435) outranks a failed cleanup (434), 436
    // means all OK, and a stopped or waiting row without failures removes the overlay.
    const OverlayCase cases[] = {
        {{K, F}, TaskbarOverlay::Clear, none},
        {{}, TaskbarOverlay::Clear, none},
        {twelveWaiting, TaskbarOverlay::PendingCount, icon(433)},
        {{W, K, W, W}, TaskbarOverlay::PendingCount, icon(425)},
        {{W}, TaskbarOverlay::PendingCount, icon(423)},
        {{K, F, S}, TaskbarOverlay::PendingCount, keep},
        {{}, TaskbarOverlay::Result, icon(436)},
        {{K, K}, TaskbarOverlay::Result, icon(436)},
        {{K, C, T}, TaskbarOverlay::Result, icon(435)},
        {{K, C}, TaskbarOverlay::Result, icon(434)},
        {{S}, TaskbarOverlay::Result, none},
        {{K, W}, TaskbarOverlay::Result, none},
    };
    for (const OverlayCase& c : cases) {
        clearRows();
        addRows(c.states);
        EXPECT_EQ(OverlayFor(c.overlay, list), c.change) << testing::PrintToString(c.states);
    }
}

TEST_F(TaskbarButtonTest, ResultLooksOnlyAtTheRowsOfTheLastRun)
{
    // These rows failed but lie outside the run, so they must not affect its result. They stay in
    // the list for the second check too.
    addRows({F, C}, false);
    EXPECT_EQ(OverlayFor(TaskbarOverlay::Result, list), (OverlayChange{OverlayChange::Kind::Show, kAllOkOverlay}))
        << "50 skipped rows: nothing processed counts as all OK";
    addRows({S});
    EXPECT_EQ(OverlayFor(TaskbarOverlay::Result, list), (OverlayChange{OverlayChange::Kind::Remove}))
        << "the only row processed was stopped";
}

TEST_F(TaskbarButtonTest, ButtonCreatedMakesAFreshListWithThreeThumbButtons)
{
    button.buttonCreated();
    // A second notice must create the list anew instead of relying on the first one.
    button.buttonCreated();
    EXPECT_TRUE(button.present());
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"create", "create"}));
    // The order is the order on screen, not that of the command numbers; the middle value counts
    // up with the position.
    EXPECT_EQ(shell.buttons, (std::vector<ThumbButton>{{1202, 0, "Pause list"},
                                                        {1203, 1, "Abort current process"},
                                                        {1201, 2, "Process all rows in list"}}));
    for (int command : {1201, 1202, 1203})
        EXPECT_TRUE(button.takesCommand(command));
    EXPECT_FALSE(button.takesCommand(1060));
}

TEST_F(TaskbarButtonTest, WithoutTheButtonNothingIsShownOrTaken)
{
    // No notice of the button has arrived yet, so each request is dropped without reaching the
    // system.
    addRows({K});
    button.setOverlay(TaskbarOverlay::Result, list);
    button.setProgress(10);
    button.clearProgress();
    EXPECT_FALSE(button.takesCommand(1201));
    EXPECT_TRUE(shell.calls.empty());

    // Now creation is tried and refused: "create" is recorded once, and the progress after it goes
    // nowhere.
    shell.available = false;
    button.buttonCreated();
    button.setProgress(10);
    EXPECT_FALSE(button.present());
    EXPECT_FALSE(button.takesCommand(1201));
    EXPECT_EQ(shell.calls, std::vector<std::string>{"create"});
}

TEST_F(TaskbarButtonTest, BeforeWindows7ThereIsNoTaskbarList)
{
    TaskbarButton vista{shell, settings, false};
    vista.buttonCreated();
    vista.setProgress(50);
    EXPECT_FALSE(vista.present());
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_TRUE(shell.buttons.empty());
}

TEST_F(TaskbarButtonTest, SettingOffKeepsTheThumbButtonsButShowsNoBadgeOrProgress)
{
    addRows({K});
    // The button already exists at this point, so it must look the setting up at each call instead
    // of copying it when constructed.
    settings.ProgressOnTaskbarButton = 0;
    button.buttonCreated();
    button.setOverlay(TaskbarOverlay::Result, list);
    button.setProgress(40);
    button.clearProgress();
    EXPECT_EQ(shell.buttons.size(), 3u);
    EXPECT_TRUE(button.takesCommand(1202));
    EXPECT_EQ(shell.calls, std::vector<std::string>{"create"});

    settings.ProgressOnTaskbarButton = 1;
    button.setOverlay(TaskbarOverlay::Result, list);
    // Progress is limited to 100 before it reaches the system.
    button.setProgress(140);
    button.clearProgress();
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"create", "overlay 436", "progress 100", "no progress"}));
}

}
}
