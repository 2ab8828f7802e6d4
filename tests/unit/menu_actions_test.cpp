// What a chosen menu entry does to the rows, the history and the setting
// OutputToInput; what it asks of the window.
#include "core/menus/menu_actions.h"

#include "menu_fixture.h"

#include <gtest/gtest.h>

namespace quillon::menus {
namespace {

// The window's side: the folder picker answers as told, the rest is recorded.
struct RecordingHost : MenuActionHost {
    // Carries out menu entries on a list of four rows and checks the rows, the settings and the
    // calls made to the window. Changes to rows and settings happen directly in CarryOut, while
    // pickers, reports and opening files go through the host, which here returns a prepared answer
    // and records the rest. All rows start failed, with an error and a preset; rows 0, 2 and 3 are
    // selected and row 0 is being processed. An entry for the pending selection must therefore
    // change rows 2 and 3 and leave 0 and 1 as they were.
    std::optional<std::string> pickFolder(const std::string& start) override
    {
        pickerStart = start;
        return picked;
    }
    void openFolder(const std::string& folder) override { calls.push_back("open " + folder); }
    void runFile(const std::string& file) override { calls.push_back("run " + file); }
    void showErrorReport(int row) override { calls.push_back("errors " + std::to_string(row)); }
    void showCleanupReport(int row) override { calls.push_back("cleanup " + std::to_string(row)); }
    void listEmptied() override { calls.push_back("emptied"); }

    // Empty by default, which CarryOut sees as a cancelled picker.
    std::optional<std::string> picked;
    std::optional<std::string> pickerStart;
    // One text per call with its argument, so a single comparison covers which calls came, with
    // what and in which order.
    std::vector<std::string> calls;
};

struct MenuActions : testing::Test {
    MenuActions()
    {
        f.addRows(4);
        settings::CPresets testOnly;
        testOnly.Name = "Test only";
        testOnly.Test = 1;
        f.settings.presets = {testOnly};
        // Each row gets something an entry has to clear or replace, so an untouched row can be
        // told from a changed one.
        for (int i = 0; i < 4; ++i) {
            CListItem& row = *f.list.rowAt(i);
            row.state = StateFailed;
            row.errorReport.push_back(ReportInfo{"row.rar", "CRC failed", "", 0});
            row.presetIndex = 0;
        }
        f.select({0, 2, 3});
        f.list.setCurrentRow(0);
    }
    void carryOut(RCM_Item item) { CarryOut(item, f.list, f.settings, host); }

    test::MenuFixture f;
    RecordingHost host;
};

TEST_F(MenuActions, AHistoryFolderGoesToThePendingSelectionAndFrontOfTheHistory)
{
    const std::string out = f.folder("Out");
    const std::string films = f.folder("In");
    // The chosen folder is already in the history, in second place. It has to move to the front
    // without appearing twice: {films, out} becomes {out, films}.
    f.settings.history = {films, out};
    // Starts at 1 because choosing a definite folder must switch the setting off.
    f.settings.OutputToInput = 1;
    carryOut({action::kHistoryFolder, -1, -1, out});
    for (int row : {2, 3}) {
        const CListItem& item = *f.list.rowAt(row);
        EXPECT_EQ(item.state, StateWaiting) << row;
        EXPECT_TRUE(item.errorReport.empty()) << row;
        EXPECT_EQ(item.presetIndex, -1) << row;
        EXPECT_EQ(item.extractTo, out) << row;
        EXPECT_FALSE(item.sameFolder) << row;
    }
    for (int row : {0, 1}) {
        EXPECT_EQ(f.list.rowAt(row)->state, StateFailed) << "row " << row << " is running or not selected";
        EXPECT_EQ(f.list.rowAt(row)->presetIndex, 0) << row;
    }
    EXPECT_EQ(f.settings.OutputToInput, 0);
    EXPECT_EQ(f.settings.history, (std::vector<std::string>{out, films}));
}

// The first round leaves host.picked empty and so plays the cancel: the picker was asked, but
// state and history stay. The second round answers with a folder, which reaches the rows and the
// front of the history.
TEST_F(MenuActions, BrowseStartsAtTheNewestHistoryFolderAndCancelChangesNothing)
{
    f.settings.history = {f.folder("In")};
    carryOut({action::kBrowse, -1, -1, {}});
    EXPECT_EQ(host.pickerStart, f.folder("In"));
    EXPECT_EQ(f.list.rowAt(2)->state, StateFailed);
    EXPECT_EQ(f.settings.history.size(), 1u);

    host.picked = f.folder("Out");
    carryOut({action::kBrowse, -1, -1, {}});
    EXPECT_EQ(f.list.rowAt(2)->extractTo, f.folder("Out"));
    EXPECT_EQ(f.settings.history.front(), f.folder("Out"));
}

// The counterpart of choosing a folder: the setting goes on instead of off and the history gets no
// entry, but the rows lose their preset and are reset in the same way.
TEST_F(MenuActions, SameFolderTurnsTheSettingOnAndLeavesTheHistory)
{
    f.settings.history = {f.folder("Out")};
    f.list.rowAt(2)->sameFolder = false;
    carryOut({action::kSameFolder, -1, -1, {}});
    EXPECT_TRUE(f.list.rowAt(2)->sameFolder);
    EXPECT_EQ(f.list.rowAt(2)->state, StateWaiting);
    EXPECT_EQ(f.list.rowAt(2)->presetIndex, -1);
    EXPECT_EQ(f.settings.OutputToInput, 1);
    EXPECT_EQ(f.settings.history, (std::vector<std::string>{f.folder("Out")}));
}

TEST_F(MenuActions, ClearHistoryEmptiesIt)
{
    f.settings.history = {f.folder("Out"), f.folder("In")};
    carryOut({action::kClearHistory, -1, -1, {}});
    EXPECT_TRUE(f.settings.history.empty());
}

TEST_F(MenuActions, PresetsAreSetAndRemovedOnThePendingSelection)
{
    carryOut({action::kClearPreset, -1, -1, {}});
    EXPECT_EQ(f.list.rowAt(2)->presetIndex, -1);
    EXPECT_EQ(f.list.rowAt(2)->state, StateWaiting);
    EXPECT_EQ(f.list.rowAt(1)->presetIndex, 0) << "not selected";

    // Only index 0 exists, so 5 is refused and row 3 keeps the -1 left by the removal above.
    carryOut({action::kSetPreset, 5, -1, {}});
    EXPECT_EQ(f.list.rowAt(3)->presetIndex, -1) << "no such preset";
    // The removal had already reset this row; failing it again makes the reset done by setting a
    // preset visible.
    f.list.rowAt(3)->state = StateFailed;
    carryOut({action::kSetPreset, 0, -1, {}});
    EXPECT_EQ(f.list.rowAt(3)->presetIndex, 0);
    EXPECT_EQ(f.list.rowAt(3)->state, StateWaiting);
}

TEST_F(MenuActions, SkipMarksThePendingSelection)
{
    carryOut({action::kSkip, -1, -1, {}});
    for (int row : {2, 3}) {
        EXPECT_EQ(f.list.rowAt(row)->state, StateSkipped);
        EXPECT_EQ(f.list.rowAt(row)->statusText, "Skip");
    }
    EXPECT_EQ(f.list.rowAt(0)->state, StateFailed) << "the running row";
}

// Idle, so row 0 can be removed as well. Removing the successful rows 1 and 3 leaves 0 and 2; with
// row 0 deselected the next removal takes the former row 2; the last one takes the rest. Only that
// final step may report "emptied".
TEST_F(MenuActions, RemovingTheLastRowsEmptiesTheInformationWindow)
{
    f.list.setCurrentRow(-1);
    for (int row : {1, 3})
        f.list.rowAt(row)->state = StateAllOk;
    carryOut({action::kRemoveSuccessful, -1, -1, {}});
    EXPECT_EQ(f.list.rowCount(), 2);
    EXPECT_TRUE(host.calls.empty());
    f.list.rowAt(0)->selected = false;
    carryOut({action::kRemoveSelected, -1, -1, {}});
    ASSERT_EQ(f.list.rowCount(), 1);
    EXPECT_TRUE(host.calls.empty());
    carryOut({action::kSelectAll, -1, -1, {}});
    EXPECT_TRUE(f.list.rowAt(0)->selected);
    carryOut({action::kRemoveSelected, -1, -1, {}});
    EXPECT_EQ(f.list.rowCount(), 0);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"emptied"}));
}

// The report entries pass their row in the second value, the folder and file entries pass their
// text in the last. kNone reaches nothing, even with a text attached.
TEST_F(MenuActions, WindowEntriesGoToTheWindow)
{
    carryOut({action::kOpenFolder, -1, -1, "D:\\Films"});
    carryOut({action::kRunFile, -1, -1, "D:\\Films\\movie.mkv"});
    carryOut({action::kErrorReport, 2, -1, {}});
    carryOut({action::kCleanupReport, 3, -1, {}});
    carryOut({action::kNone, -1, -1, "dummy"});
    EXPECT_EQ(host.calls, (std::vector<std::string>{"open D:\\Films", "run D:\\Films\\movie.mkv", "errors 2",
                                                    "cleanup 3"}));
}

// Unlike choosing a folder, which sets the preset index to -1, a reset changes the state and
// leaves preset 0 attached.
TEST_F(MenuActions, ResetActsOnThePendingSelection)
{
    carryOut({action::kReset, -1, -1, {}});
    EXPECT_EQ(f.list.rowAt(2)->state, StateWaiting);
    EXPECT_EQ(f.list.rowAt(0)->state, StateFailed);
    EXPECT_EQ(f.list.rowAt(2)->presetIndex, 0) << "a reset keeps the options";
}

}
}
