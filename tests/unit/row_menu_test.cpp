// The row menu and the extract-to menu: which entries show for which rows,
// selections and settings, and what each entry's record asks for.
#include "core/menus/extract_to_menu.h"
#include "core/menus/row_menu.h"

#include "menu_fixture.h"

#include <gtest/gtest.h>

namespace quillon::menus {
namespace {

using Labels = std::vector<std::string>;

// One row of the table that drives RowMenuEntries. The test builds a list of `rows` rows, applies
// the selection, the states and the current row, and compares the labels of the resulting menu
// with `expected`, in menu order.
struct RowMenuCase {
    const char* name;
    int rows;
    // Zero-based row numbers, so {1, 4} selects the second and the fifth row.
    std::vector<int> selected;
    // Zero-based number of the row being extracted; -1 stands for no running row.
    int currentRow;
    // Rows not named here keep the state that addRows gave them.
    std::vector<std::pair<int, int>> states;  // row, state
    Labels expected;
};

class RowMenuEntries : public testing::TestWithParam<RowMenuCase> {};

// The whole label list is compared, so an entry that is missing, extra or out of place fails the
// case.
TEST_P(RowMenuEntries, ShowWhatTheRowsAllow)
{
    const RowMenuCase& c = GetParam();
    test::MenuFixture f;
    f.addRows(c.rows);
    for (int row : c.selected)
        f.list.rowAt(row)->selected = true;
    for (auto [row, state] : c.states) {
        // Called before the new state is assigned, so it still sees the row in the state addRows
        // left it in.
        f.list.rowAt(row)->FixEffectiveExtractTo();
        f.list.rowAt(row)->state = state;
    }
    // Set last, once the selection and the states stand. With -1 the menu is built as for a list
    // at rest.
    f.list.setCurrentRow(c.currentRow);
    // The second argument is the folder history. It is empty here because it feeds the Extract To
    // submenu, whose contents these cases do not look at.
    EXPECT_EQ(test::Labels(RowMenu(f.list, {}).entries), c.expected);
}

// What matters while rows run is where the selection lies. With row 2 current and rows 1 and 4
// selected, row 4 is still ahead, so Extract To and Set Preset show, but Skip and Remove do not.
// With row 1 current and only row 0 selected, nothing ahead is selected and both setting entries
// go. An All OK row offers Remove successful at rest, but not with row 0 running. The lambda turns
// each case name into a test name, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, RowMenuEntries,
    testing::Values(
        RowMenuCase{"OneWaitingRow", 3, {1}, -1, {},
                    {"Extract To", "Set Preset", "Open source folder", "Open target folder", "Select all", "Skip",
                     "Remove"}},
        RowMenuCase{"TwoWaitingRows", 3, {0, 2}, -1, {},
                    {"Extract To", "Set Preset", "Select all", "Skip", "Remove"}},
        RowMenuCase{"WhileRowThreeOfSixRunsWithRowsTwoAndFiveSelected", 6, {1, 4}, 2, {},
                    {"Extract To", "Set Preset", "Select all"}},
        RowMenuCase{"SelectionBeforeTheRunningRowOnly", 3, {0}, 1, {},
                    {"Open source folder", "Open target folder", "Select all"}},
        RowMenuCase{"FailedRow", 3, {1}, -1, {{1, StateFailed}},
                    {"Extract To", "Set Preset", "Show error report", "Open source folder", "Open target folder",
                     "Reset", "Select all", "Remove"}},
        RowMenuCase{"CleanupFailedRowWithoutRunFiles", 2, {0}, -1, {{0, StateCleanupFailed}},
                    {"Extract To", "Set Preset", "Show cleanup report", "Open source folder", "Open target folder",
                     "Run...", "Reset", "Select all", "Remove"}},
        RowMenuCase{"NothingSelectedWithAnAllOkRow", 3, {}, -1, {{2, StateAllOk}},
                    {"Remove successful", "Select all"}},
        RowMenuCase{"AllOkRowWhileRunning", 3, {}, 0, {{2, StateAllOk}}, {"Select all"}},
        RowMenuCase{"SkippedAndWaitingRows", 3, {0, 1}, -1, {{0, StateSkipped}},
                    {"Extract To", "Set Preset", "Reset", "Select all", "Remove"}},
        RowMenuCase{"EmptyList", 0, {}, -1, {}, {}}),
    [](const testing::TestParamInfo<RowMenuCase>& info) { return std::string(info.param.name); });

TEST(RowMenu, ShortcutEntriesArePaddedToTheirLengths)
{
    test::MenuFixture f;
    f.addRows(2);
    f.select({0});
    // A failed row shows Reset but no Skip, and a waiting row the reverse, so this test needs one
    // menu for each state.
    f.list.rowAt(0)->state = StateFailed;
    const MenuModel menu = RowMenu(f.list, {});
    // `length` counts the whole text: label, padding and shortcut. Reset is 5 characters, 29
    // blanks and 6 for Ctrl+R, which makes 40; Remove is 6, 25 and 3, which makes 34.
    struct Case {
        const char* label;
        std::size_t length;
        const char* shortcut;
    } cases[] = {{"Reset", 40, "Ctrl+R"}, {"Select all", 40, "Ctrl+A"}, {"Remove", 34, "Del"}};
    for (const Case& c : cases) {
        const MenuEntry* entry = test::EntryNamed(menu.entries, c.label);
        // An assertion rather than an expectation, because the pointer is dereferenced on the next
        // lines.
        ASSERT_NE(entry, nullptr) << c.label;
        EXPECT_EQ(entry->text.size(), c.length) << c.label;
        // The blank in front of the shortcut proves that at least one space separates it from the
        // label.
        EXPECT_TRUE(entry->text.ends_with(std::string(" ") + c.shortcut)) << entry->text;
    }
    f.list.rowAt(0)->state = StateWaiting;
    // The first model was built while the row was failed, so the changed state needs a new one.
    const MenuModel waiting = RowMenu(f.list, {});
    const MenuEntry* skip = test::EntryNamed(waiting.entries, "Skip");
    ASSERT_NE(skip, nullptr);
    // 4 + 31 + 6 gives 41 characters, one more than Reset and Select all, so the length belongs to
    // each entry and is not one shared column.
    EXPECT_EQ(skip->text, "Skip" + std::string(31, ' ') + "Ctrl+S");
    // The dollar sign marks where label and shortcut meet. This label alone has 25 characters,
    // more than the 20 asked for, so there is no room to pad and the text comes back unchanged,
    // dollar sign included.
    EXPECT_EQ(PadShortcut("A very long label for one$Ctrl+R", 20), "A very long label for one$Ctrl+R");
}

// An entry holds just a number; MenuModel::itemFor turns that number into the record of what to
// do. The test goes through entry->value and so does not depend on how the numbers are handed out.
TEST(RowMenu, EachEntryCarriesItsRecord)
{
    test::MenuFixture f;
    f.addRows(2);
    f.select({1});
    f.list.rowAt(1)->state = StateFailed;
    const MenuModel menu = RowMenu(f.list, {});
    // The records differ in how they name their subject: the error report carries the row number
    // 1, Open source folder carries a path, and the entries that act on the selection carry
    // neither, with -1 and an empty text in those places.
    struct Case {
        const char* label;
        RCM_Item item;
    } cases[] = {
        {"Show error report", {action::kErrorReport, 1, -1, {}}},
        {"Open source folder", {action::kOpenFolder, -1, -1, f.list.rowAt(1)->parentFolder}},
        {"Reset", {action::kReset, -1, -1, {}}},
        {"Select all", {action::kSelectAll, -1, -1, {}}},
        {"Remove", {action::kRemoveSelected, -1, -1, {}}},
    };
    for (const Case& c : cases) {
        const MenuEntry* entry = test::EntryNamed(menu.entries, c.label);
        ASSERT_NE(entry, nullptr) << c.label;
        EXPECT_EQ(menu.itemFor(entry->value), c.item) << c.label;
    }
    // A menu closed without a choice gives 0, and 99 lies beyond the entries of this menu. Both
    // must map to kNone instead of to some entry's record.
    EXPECT_EQ(menu.itemFor(0).action, action::kNone) << "nothing chosen";
    EXPECT_EQ(menu.itemFor(99).action, action::kNone);
}

TEST(RowMenu, FolderEntriesNeedTheirFoldersAndTheTargetAnExtraction)
{
    test::MenuFixture f;
    f.addRows(2);
    f.select({0});
    // Turned off so that the folder set next counts as the target, not the folder the archive lies
    // in.
    f.list.rowAt(0)->sameFolder = false;
    // Nothing exists at this path. Setting it on the row is allowed, but the menu leaves out an
    // entry that could not open anything.
    f.list.SetExtractTo(0, f.folder("Gone"));
    // The model is a temporary, so the returned pointer is good only until the end of this
    // expression. Comparing it with nullptr here is fine; keeping it would not be.
    EXPECT_EQ(test::EntryNamed(RowMenu(f.list, {}).entries, "Open target folder"), nullptr);
    f.list.SetExtractTo(0, f.folder("Out"));
    EXPECT_NE(test::EntryNamed(RowMenu(f.list, {}).entries, "Open target folder"), nullptr);
    f.list.rowAt(0)->testOnly = true;
    EXPECT_EQ(test::EntryNamed(RowMenu(f.list, {}).entries, "Open target folder"), nullptr) << "a test has no target";
    // The rows' archives lie in this folder. The menu is built again after the removal, which
    // shows that the disk is consulted at each build.
    std::filesystem::remove_all(f.dir.path() / "In");
    EXPECT_EQ(test::EntryNamed(RowMenu(f.list, {}).entries, "Open source folder"), nullptr);
}

TEST(RowMenu, RunListsTheRowsRunFilesThatStillExist)
{
    test::MenuFixture f;
    f.addRows(1);
    f.select({0});
    CListItem& row = *f.list.rowAt(0);
    row.state = StateAllOk;
    // The middle path is made with folder(), which leaves nothing on disk, while file() provides a
    // real file. The gap in the middle shows that later entries keep pointing at their own files.
    row.runFiles = {f.file("Movie.2023.1080p.mkv"), f.folder("deleted.mp4"), f.file("setup.exe")};
    MenuModel menu = RowMenu(f.list, {});
    const MenuEntry* run = test::EntryNamed(menu.entries, "Run...");
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(run->hasSubmenu);
    EXPECT_EQ(test::Labels(run->submenu), (Labels{"Movie.2023.1080p.mkv", "setup.exe"}));
    // The second submenu entry must lead to runFiles[2], since runFiles[1] was left out. A record
    // built from the position in the submenu would run the deleted file.
    EXPECT_EQ(menu.itemFor(run->submenu[1].value), (RCM_Item{action::kRunFile, -1, -1, row.runFiles[2]}));
    EXPECT_EQ(run->submenu[0].icon, MenuIcon::FileType(row.runFiles[0]));

    row.testOnly = true;
    EXPECT_EQ(test::EntryNamed(RowMenu(f.list, {}).entries, "Run..."), nullptr) << "a test runs nothing";
    // Undone so that the next check depends on the missing file alone.
    row.testOnly = false;
    row.runFiles = {f.folder("deleted.mp4")};
    // Assigning a new model invalidates `run`, which pointed into the old one, so the entry has to
    // be looked up again before use.
    menu = RowMenu(f.list, {});
    run = test::EntryNamed(menu.entries, "Run...");
    ASSERT_NE(run, nullptr) << "shown whenever the row may run its files";
    EXPECT_TRUE(run->submenu.empty()) << "no file left to run";
}

TEST(RowMenu, SetPresetOffersUsablePresetsAndRemoveWhenARowHasOne)
{
    test::MenuFixture f;
    f.addRows(2);
    f.select({0, 1});
    // Returns a copy of the submenu, so the entries stay usable after the model changes. It
    // dereferences the lookup unchecked and so relies on Set Preset being in the menu, which holds
    // for waiting rows.
    const auto presetsOf = [&](MenuModel& menu) { return test::EntryNamed(menu.entries, "Set Preset")->submenu; };

    MenuModel none = RowMenu(f.list, {});
    // Without presets the submenu is not left empty: it holds one line of explanation that cannot
    // be chosen.
    const std::vector<MenuEntry> empty = presetsOf(none);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].text, "No presets created yet");
    EXPECT_EQ(empty[0].flags, flag::kNotSelectable + flag::kBold + flag::kGrey);
    EXPECT_EQ(empty[0].icon, MenuIcon::None());

    // Builds a preset from the fields that decide whether it is usable; `beside` fills
    // OutputToInput, which needs no folder of its own.
    const auto preset = [](std::string name, int test, int beside, std::string folder) {
        settings::CPresets made;
        made.Name = std::move(name);
        made.Test = test;
        made.OutputToInput = beside;
        made.OutputPath = std::move(folder);
        return made;
    };
    // An empty folder is no obstacle for the first two, since one only tests and the other
    // extracts beside the archive. The last two both name a folder, and just the second of them
    // exists.
    f.settings.presets = {preset("Test only", 1, 0, ""), preset("Beside the archive", 0, 1, ""),
                          preset("To a deleted folder", 0, 0, f.folder("Gone")), preset("To Out", 0, 0, f.folder("Out"))};
    // Only one of the two selected rows gets a preset, which is enough for Remove Preset to show.
    f.list.rowAt(1)->presetIndex = 3;
    MenuModel menu = RowMenu(f.list, {});
    const std::vector<MenuEntry> entries = presetsOf(menu);
    EXPECT_EQ(test::Labels(entries), (Labels{"Test only", "Beside the archive", "To a deleted folder", "To Out",
                                             "Remove Preset"}));
    // An unusable preset stays listed, so the user can see it exists, but it is grey and has the
    // value 0, which itemFor maps to no action.
    EXPECT_EQ(entries[2].flags, flag::kNotSelectable + flag::kGrey);
    EXPECT_EQ(entries[2].icon, MenuIcon::Resource(483));
    EXPECT_EQ(entries[2].value, 0);
    EXPECT_EQ(entries[3].icon, MenuIcon::Resource(293));
    // The record holds the index in settings.presets. Counting just the usable presets would give
    // 2 here and apply the wrong one.
    EXPECT_EQ(menu.itemFor(entries[3].value), (RCM_Item{action::kSetPreset, 3, -1, {}}));
    EXPECT_EQ(menu.itemFor(entries[4].value).action, action::kClearPreset);

    f.list.rowAt(1)->presetIndex = -1;
    MenuModel without = RowMenu(f.list, {});
    EXPECT_EQ(test::EntryNamed(presetsOf(without), "Remove Preset"), nullptr);
}

// Without history the separator, the History heading and Clear history are all absent, so the menu
// ends at Extract to same folder.
TEST(ExtractToMenu, HistoryFoldersFollowTheirHeadingWhenThereAreAny)
{
    EXPECT_EQ(test::Labels(ExtractToMenu({}).entries),
              (Labels{"Select folder to extract to", "-", "Browse...", "Extract to same folder"}));
    const MenuModel menu = ExtractToMenu({"D:\\Films", "E:\\Series"});
    EXPECT_EQ(test::Labels(menu.entries),
              (Labels{"Select folder to extract to", "-", "Browse...", "Extract to same folder", "-", "History:",
                      "D:\\Films", "E:\\Series", "Clear history"}));
    // `index` counts separators as entries too: in the menu with two folders, 1 and 4 are
    // separators, 5 is the heading and 7 the second folder. An empty `item` marks an entry that
    // cannot be chosen.
    struct Case {
        std::size_t index;
        int flags;
        MenuIcon icon;
        RCM_Item item;
    } cases[] = {
        {0, flag::kNotSelectable + flag::kBold, MenuIcon::Resource(480), {}},
        {2, 0, MenuIcon::Resource(484), {action::kBrowse, -1, -1, {}}},
        {3, 0, MenuIcon::Resource(485), {action::kSameFolder, -1, -1, {}}},
        {5, flag::kNotSelectable + flag::kBold, MenuIcon::Resource(486), {}},
        {7, 0, MenuIcon::ShellFolder(), {action::kHistoryFolder, -1, -1, "E:\\Series"}},
        {8, 0, MenuIcon::RecycleBin(), {action::kClearHistory, -1, -1, {}}},
    };
    for (const Case& c : cases) {
        const MenuEntry& entry = menu.entries[c.index];
        EXPECT_EQ(entry.flags, c.flags) << entry.text;
        EXPECT_EQ(entry.icon, c.icon) << entry.text;
        // Headings have no record to compare. They must carry the value 0, the same as nothing
        // chosen.
        if (c.item.action != action::kNone)
            EXPECT_EQ(menu.itemFor(entry.value), c.item) << entry.text;
        else
            EXPECT_EQ(entry.value, 0) << entry.text;
    }
}

// The submenu leaves out both the heading and the separator after it, because the entry that opens
// it already says Extract To.
TEST(ExtractToMenu, TheRowMenusExtractToSubmenuHasTheSameChoicesWithoutItsHeading)
{
    test::MenuFixture f;
    f.addRows(1);
    f.select({0});
    const MenuModel menu = RowMenu(f.list, {"D:\\Films"});
    EXPECT_EQ(test::Labels(test::EntryNamed(menu.entries, "Extract To")->submenu),
              (Labels{"Browse...", "Extract to same folder", "-", "History:", "D:\\Films", "Clear history"}));
}

// A selection before the click, the click itself and the selection expected after it, for a list
// of four rows.
struct RightClickCase {
    const char* name;
    std::vector<int> selectedBefore;
    // Zero-based row under the pointer, or -1 for a click outside the rows.
    int clicked;
    bool control;
    // One flag for each of the four rows, so rows that should stay unselected are checked as well.
    std::vector<bool> selectedAfter;
};

class RightClick : public testing::TestWithParam<RightClickCase> {};

TEST_P(RightClick, SelectsTheClickedRow)
{
    const RightClickCase& c = GetParam();
    test::MenuFixture f;
    f.addRows(4);
    for (int row : c.selectedBefore)
        f.list.rowAt(row)->selected = true;
    RightClickSelection(f.list, c.clicked, c.control);
    std::vector<bool> after;
    for (int i = 0; i < 4; ++i)
        after.push_back(f.list.rowAt(i)->selected);
    EXPECT_EQ(after, c.selectedAfter);
}

// All cases start from rows 0 and 2. Clicking row 3 leaves just row 3, or rows 0, 2 and 3 with
// Ctrl. Clicking row 2, already selected, keeps both, so a menu for several rows can be opened on
// any of them.
INSTANTIATE_TEST_SUITE_P(
    Table, RightClick,
    testing::Values(RightClickCase{"UnselectedRowBecomesTheOnlyOne", {0, 2}, 3, false, {false, false, false, true}},
                    RightClickCase{"WithCtrlItJoinsTheSelection", {0, 2}, 3, true, {true, false, true, true}},
                    RightClickCase{"ASelectedRowKeepsTheSelection", {0, 2}, 2, false, {true, false, true, false}},
                    RightClickCase{"OutsideTheRowsDeselectsAll", {0, 2}, -1, false, {false, false, false, false}}),
    [](const testing::TestParamInfo<RightClickCase>& info) { return std::string(info.param.name); });

}
}
