// The options sheet in the real program: its pages with every control and
// text, settings changed on each page and confirmed (the record, the
// registry and the main window checked), the remembered page, the help
// topic, Cancel, the General page's after-list boxes as a table of clicks,
// and the keys. Leaves a picture of every page.
#include "dialog_state.h"
#include "quillon_session.h"
#include "stored_settings.h"

#include "support/fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quillon::test {
namespace {

namespace fs = std::filesystem;

constexpr int kOptionsButton = 1056;
constexpr int kProcess = 1060;
constexpr int kTree = 1300;
constexpr int kCaption = 1301;
// The same number as the Windows IDHELP, so it sits beside IDOK and IDCANCEL when the sheet's own
// buttons are looked up.
constexpr int kHelp = 9;
// In tree order. A position in this array is the page number that open() and select() take, so a
// page moved in the sheet has to move here too, along with the numbers the tests pass.
const char* const kPageCaptions[] = {"General", "Presets", "Integration", "Passwords", "GUI", "Reports"};

// General
constexpr int kShowTooltips = 1103, kRestore = 1105, kCloseProgram = 1106, kEvenIfErrors = 1108,
              kMinimizeToTray = 1110, kShowProcessTime = 1111, kCheckForUpdate = 1113;
// Presets, Integration, Passwords, GUI, Reports
constexpr int kStartAtOnce = 1128, kStartNormal = 1129, kStartMinimized = 1130, kStartInTray = 1131;
constexpr int kSubmenu = 1126, kPasswordPrompt = 1133, kShowNothing = 1117, kRemoveAll = 1121,
              kShowErrorReports = 1141;

// The settings every test here starts from.
void Defaults(settings::SettingsRecord& s)
{
    // The record is assigned whole first, so a value left in it before the call cannot leak into a
    // test; the lines below then set only what differs from a fresh record.
    s = settings::SettingsRecord();
    s.ShowWelcomeMessages = 0;
    s.TestForAll = 1;
    s.OutputToInput = 1;
}

// Shared steps for driving the sheet by commands to the running program. The helpers use EXPECT,
// so a failed command is recorded and the test goes on; a test that cannot continue has to ASSERT
// on what open() returns or on the state it reads.
class OptionsTest : public testing::Test {
protected:
    // As a fixture member it is built before the test body runs and destroyed after it, so it
    // outlives the StoredSettings that each test keeps as a local.
    StoredSettingsLock settingsOwner;
    TempDir dir;

    // Opens the sheet from the Options button at the page of this position.
    HWND open(const QuillonSession& quillon, int page = -1)
    {
        // ASSERT cannot be used here, since it returns without a value and this function returns a
        // handle. A successful send does not show that the sheet is up, hence the wait that
        // follows.
        EXPECT_TRUE(quillon.send("post " + std::to_string(kOptionsButton)));
        HWND sheet = WaitForDialog(quillon, "Options");
        // The default of -1 leaves the sheet on whichever page it opened with, which the test of
        // the remembered page depends on. Without a sheet no page is selected, and the caller gets
        // the null handle to check.
        if (sheet && page >= 0)
            select(quillon, page);
        return sheet;
    }

    void select(const QuillonSession& quillon, int page)
    {
        // The number sent is the position in the tree, not the number the program remembers a page
        // by: Reports is 5 here but is remembered as 6.
        EXPECT_TRUE(quillon.send("dlgselect " + std::to_string(kTree) + " " + std::to_string(page)));
    }

    // Only the sending is checked, not that the box changed. The table of clicks below also sends
    // one to a disabled box, and there the command still has to succeed.
    void click(const QuillonSession& quillon, int id) { EXPECT_TRUE(quillon.send("dlgclick " + std::to_string(id))); }

    // Asks the program again on each call, so a state fetched before a click does not show its
    // effect.
    DialogsState dialogs(const QuillonSession& quillon) { return DialogsOf(quillon.state()); }

    bool checked(const QuillonSession& quillon, int id)
    {
        const DialogsState state = dialogs(quillon);
        const DialogControl* control = state.control(id);
        // False can mean that the box is off or that the sheet has no such control.
        return control && control->checked;
    }
};

// The texts expected on one page, each with its control id. The id -1 stands for texts without an
// id of their own, and 1107 is used on both General and Reports with different texts, so an id
// alone does not identify a text.
struct PageTexts {
    int page;
    std::vector<std::pair<int, std::string>> controls;
};

TEST_F(OptionsTest, EveryPageShowsItsControlsWithTheirTexts)
{
    StoredSettings stored(Defaults);
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    HWND sheet = open(quillon);
    ASSERT_NE(sheet, nullptr) << "the Options button opened no sheet";

    std::vector<std::string> tree;
    // Only the texts are gathered. Comparing the whole list checks the number of pages and their
    // order as well as their names.
    for (const auto& [selected, text] : dialogs(quillon).treeItems)
        tree.push_back(text);
    EXPECT_EQ(tree, std::vector<std::string>(std::begin(kPageCaptions), std::end(kPageCaptions)));

    // These texts are compared as written; only the text from the control passes through Shown.
    // Spacing therefore counts, such as the two spaces in "once  a week" and the one at the end of
    // "Process information window ".
    const PageTexts pages[] = {
        {0,
         {{1103, "Show tooltips"}, {1104, "Automatically check for updates once  a week"},
          {1109, "Show welcome messages"}, {1110, "Minimize to system tray"}, {1111, "Show total processing time"},
          {1112, "Move deleted files to recycle bin"}, {1114, "Show progress and icons on taskbar button"},
          {-1, "(works on Winows 7 and over)"}, {1107, "After whole list is processed"},
          {1105, "Restore program and bring to front"}, {1106, "Close program"}, {1108, "Even if there are errors"},
          {1113, "Check for update"}}},
        {1,
         {{-1, "When presets executed from windows starts the program"}, {1128, "Start processing immediately"},
          {1129, "Start normal"}, {1130, "Start minimized"}, {1131, "Start minimized to system tray"},
          {1132, "Run only triggers on first item in list"}}},
        {2,
         {{1127, "Windows shell integration"}, {1124, "Integrate Quillon into shell"},
          {1125, "Use icons in context menu"}, {1126, "Display in submenu"}}},
        {3,
         {{1134, "Password protected files"}, {1133, "Prompt for password"}, {1139, "Password List"}, {1138, ""},
          {1135, "New"}, {1136, "Edit"}, {1137, "Delete"}}},
        {4,
         {{1115, "Alternate row color"}, {1116, "Random progress color"}, {1120, "Process information window "},
          {1117, "Show nothing"}, {1118, "Smart (make sure speed isn't effected)"},
          {1119, "Show all (can be slower in some cases)"}, {1121, "Remove button removes all rows from the list"},
          {1122, "Reset button resets all the rows in the list"}}},
        {5,
         {{1143, "Error report"},
          {1141, "Automatically show one big Error report, for all rows, as they happen"},
          {1107, "Cleanup report"},
          {1140, "Automatically show one big Cleanup report, for all rows, when the list has finished processing"}}},
    };
    for (const PageTexts& page : pages) {
        select(quillon, page.page);
        // Fetched after the selection, so that its controls belong to the page just chosen.
        const DialogsState state = dialogs(quillon);
        const std::string caption = kPageCaptions[page.page];
        EXPECT_EQ(state.selectedTreeItem(), caption);
        ASSERT_NE(state.control(kCaption), nullptr);
        EXPECT_EQ(state.control(kCaption)->text, caption) << "the caption above the page";
        for (const auto& [id, text] : page.controls) {
            bool found = false;
            // Id and text must match on the same control. Looking up the first control with the id
            // would not do for -1, which several controls can share.
            for (const DialogControl& control : state.controls)
                found = found || (control.id == id && Shown(control.text) == text);
            EXPECT_TRUE(found) << caption << ": no control " << id << " \"" << text << "\"";
        }
        for (int button : {IDOK, IDCANCEL, kHelp})
            EXPECT_NE(state.control(button), nullptr) << caption << ": button " << button;
        // Compared with an empty string instead of tested as a flag, so a failure prints what
        // clipped() returned.
        EXPECT_EQ(state.clipped(), "") << caption << ": texts cut off in their controls";
        EXPECT_TRUE(SaveDialogPicture(sheet, "options-" + caption + ".bmp"));
    }
}

TEST_F(OptionsTest, ChangesOnEveryPageReachTheRecordTheRegistryAndTheMainWindow)
{
    StoredSettings stored(Defaults);
    // Read before the program starts, so the checks for settings not yet saved compare with what
    // was really stored and do not repeat default values.
    const settings::SettingsRecord before = LoadStoredSettings();
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    // The starting point has to be on, or finding the tooltips off after OK would prove nothing.
    // The cell tip below is checked first for the same reason.
    ASSERT_TRUE(dialogs(quillon).tooltipsActive);
    // A name too long for its column, which has a tip while tooltips are on.
    const fs::path release = dir.path() / "The.Long.Voyage.Home.Directors.Cut.1986.Remastered.1080p.BluRay.x264-GROUP";
    fs::copy(fixturePath("release/Zipped.Release-GRP"), release, fs::copy_options::recursive);
    ASSERT_TRUE(quillon.send("drop " + Utf8(release) + "*"));
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return s.rows.size() == 1; }, 10000));
    ASSERT_TRUE(quillon.send("tip 0 0"));
    ASSERT_EQ(quillon.state().tip, release.filename().string()) << "no tip to take away";

    ASSERT_NE(open(quillon), nullptr);
    // One change on each page, the pages visited out of order.
    select(quillon, 4);
    click(quillon, kShowNothing);
    click(quillon, kRemoveAll);
    select(quillon, 0);
    click(quillon, kShowTooltips);
    click(quillon, kMinimizeToTray);
    select(quillon, 5);
    click(quillon, kShowErrorReports);
    select(quillon, 1);
    click(quillon, kStartAtOnce);
    // Has to come after the click on kStartAtOnce: the start modes are disabled while that box is
    // off, and a disabled control takes no click.
    click(quillon, kStartMinimized);
    select(quillon, 3);
    click(quillon, kPasswordPrompt);
    select(quillon, 2);
    click(quillon, kSubmenu);
    click(quillon, IDOK);
    // The registry is read next, so the sheet must have finished confirming its pages first.
    ASSERT_TRUE(WaitForNoDialog(quillon)) << "OK did not close the sheet";

    // Integration saved everything confirmed before it in page order: General and Presets.
    const settings::SettingsRecord saved = LoadStoredSettings();
    EXPECT_EQ(saved.ShowTooltips, 0);
    EXPECT_EQ(saved.MinimizeToTray, 1);
    EXPECT_EQ(saved.PresetsStartAtonce, 1);
    // Mode 1 is "Start minimized"; the test of the start modes below stores 2 for the system tray.
    EXPECT_EQ(saved.PresetsStartMode, 1);
    EXPECT_EQ(saved.SubmenuInContext, 1);
    // Passwords is at position 3, after Integration at 2, so its change is not in this save even
    // though the page was visited earlier. The value reaches the registry at the exit, where 0 is
    // expected.
    EXPECT_EQ(saved.PasswordPrompt, before.PasswordPrompt) << "the Passwords page saves only the list";
    EXPECT_EQ(saved.InfoBoxShowLevel, before.InfoBoxShowLevel) << "GUI is confirmed after the save";
    EXPECT_EQ(saved.RemoveAll, before.RemoveAll);
    EXPECT_EQ(saved.ShowErrorReports, before.ShowErrorReports);

    // At once in the main window: no tooltips, no lines, minimise into the tray.
    EXPECT_FALSE(dialogs(quillon).tooltipsActive) << "the main window's tooltips are still on";
    ASSERT_TRUE(quillon.send("tip 0 0"));
    EXPECT_EQ(quillon.state().tip, "") << "a cell tip shows with tooltips off";
    // Counted after OK and before processing, so lines already in the box do not matter; only
    // growth during the run fails the check.
    const std::size_t lines = quillon.state().info.size();
    ASSERT_TRUE(quillon.send("press " + std::to_string(kProcess)));
    // Being idle is also true before processing has begun, so the wait asks for the finished state
    // in the row's first column as well.
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return !s.busy && s.rows[0][0] == "456"; }))
        << quillon.state().describe();
    EXPECT_EQ(quillon.state().info.size(), lines) << "\"Show nothing\" still shows lines";
    // SendMessageW returns only after the window has handled the message, so the tray can be
    // checked at once without a wait.
    SendMessageW(quillon.window(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(quillon.state().tray.shown) << "minimise did not go to the tray";

    ASSERT_TRUE(quillon.send("close"));
    ASSERT_EQ(quillon.waitForExit(), 0);
    // The second reading, after the exit. The four settings that OK left out of the registry must
    // now be there, which shows that the running program had taken them over.
    const settings::SettingsRecord atExit = LoadStoredSettings();
    EXPECT_EQ(atExit.PasswordPrompt, 0);
    EXPECT_EQ(atExit.InfoBoxShowLevel, 0);
    EXPECT_EQ(atExit.RemoveAll, 1);
    EXPECT_EQ(atExit.ShowErrorReports, 0);
}

TEST_F(OptionsTest, AfterGeneralAloneTheRegistryWaitsForTheExit)
{
    StoredSettings stored(Defaults);
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    // Integration is left unvisited on purpose: its confirmation is what writes the registry, and
    // it would hide the behaviour tested here.
    ASSERT_NE(open(quillon, 0), nullptr);
    click(quillon, kShowProcessTime);
    click(quillon, IDOK);
    ASSERT_TRUE(WaitForNoDialog(quillon));
    // Still the 0 from the start, although OK has closed the sheet. The 1 is expected only after
    // the program has ended.
    EXPECT_EQ(LoadStoredSettings().ShowProcessTime, 0) << "General alone saved the settings";
    ASSERT_TRUE(quillon.send("close"));
    ASSERT_EQ(quillon.waitForExit(), 0);
    EXPECT_EQ(LoadStoredSettings().ShowProcessTime, 1);
}

TEST_F(OptionsTest, CancelConfirmsNoPage)
{
    StoredSettings stored(Defaults);
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    ASSERT_NE(open(quillon, 0), nullptr);
    click(quillon, kShowTooltips);
    // The manual update check answers over the sheet; a test has no web site
    // to reach, so it cannot connect.
    click(quillon, kCheckForUpdate);
    EXPECT_NE(dialogs(quillon).active("Options"), nullptr);
    const auto messages = quillon.state().messages;
    ASSERT_EQ(messages.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test, and whatever
    // follows the sentence in the message is free to vary.
    EXPECT_EQ(messages[0].second.rfind("Unable to connect to update server.", 0), 0u) << messages[0].second;
    // Integration is changed too because confirming it saves at once; if Cancel confirmed it, the
    // registry would show that before the exit.
    select(quillon, 2);
    click(quillon, kSubmenu);
    click(quillon, IDCANCEL);
    ASSERT_TRUE(WaitForNoDialog(quillon));
    EXPECT_TRUE(dialogs(quillon).tooltipsActive);
    EXPECT_EQ(LoadStoredSettings().SubmenuInContext, 0);
    ASSERT_TRUE(quillon.send("close"));
    ASSERT_EQ(quillon.waitForExit(), 0);
    // The exit writes the settings the program holds, so this reading also catches a cancelled
    // change that was kept in memory but not yet saved.
    const settings::SettingsRecord atExit = LoadStoredSettings();
    EXPECT_EQ(atExit.ShowTooltips, 1);
    EXPECT_EQ(atExit.SubmenuInContext, 0);
}

TEST_F(OptionsTest, TheLastPageShownOpensNextTimeAndGivesTheHelpTopic)
{
    StoredSettings stored(Defaults);
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    // The remembered number is separate from the tree position: positions 4 and 0 keep their
    // numbers, while 5 is remembered as 6 and 3 as 5. The topic is the one Help gives on that
    // page.
    const struct {
        int page;
        int remembered;
        const char* topic;
    } cases[] = {{4, 4, "options_gui.htm"}, {5, 6, "options_reports.htm"}, {3, 5, "options_passwords.htm"},
                 {0, 0, "options_general.htm"}};
    for (const auto& c : cases) {
        ASSERT_NE(open(quillon, c.page), nullptr);
        click(quillon, kHelp);
        EXPECT_EQ(dialogs(quillon).helpTopic, c.topic) << "Help on " << kPageCaptions[c.page];
        click(quillon, IDCANCEL);
        ASSERT_TRUE(WaitForNoDialog(quillon));
        EXPECT_EQ(dialogs(quillon).rememberedPage, c.remembered);
        // Opened without a page, so the selected item comes from the program's memory. The sheet
        // was closed with Cancel just before, so the page is remembered without a confirmation.
        ASSERT_NE(open(quillon), nullptr);
        EXPECT_EQ(dialogs(quillon).selectedTreeItem(), kPageCaptions[c.page]) << "the sheet did not reopen there";
        ASSERT_TRUE(quillon.send("dlgselect " + std::to_string(kTree) + " 1"));
        ASSERT_TRUE(quillon.send("dlgkey " + std::to_string(VK_F1)));
        // The Help button has just set the topic to the case's own, and none of the cases is
        // Presets, so this wait cannot be met by a topic left from before.
        EXPECT_TRUE(quillon.waitUntil(
            [](const ProgramState& s) { return DialogsOf(s).helpTopic == "options_presets.htm"; }, 5000))
            << "F1 on Presets";
        // Presets would otherwise be the last page shown when the sheet closes.
        select(quillon, c.page);
        click(quillon, IDCANCEL);
        ASSERT_TRUE(WaitForNoDialog(quillon));
    }
}

// Each case opens the sheet on General with Restore on and the closing off,
// clicks the boxes in order (a disabled box takes no click) and checks the
// group.
TEST_F(OptionsTest, GeneralPageAfterListBoxesAsATableOfClicks)
{
    StoredSettings stored([](settings::SettingsRecord& s) {
        Defaults(s);
        s.Restore = 1;
        s.CloseOnOk = 0;
        s.CloseOnError = 0;
    });
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    // Close program and Restore exclude each other, and Even if errors is usable only while Close
    // program is on. In "close, even, close off" the first click clears Restore and enables Even,
    // the second checks Even, and the third clears and disables it; Restore does not come back, so
    // all four values are false.
    const struct {
        const char* name;
        std::vector<int> clicks;
        bool restore, close, evenIfErrors, evenEnabled;
    } cases[] = {
        {"as stored", {}, true, false, false, false},
        {"even if errors while disabled", {kEvenIfErrors}, true, false, false, false},
        {"close program", {kCloseProgram}, false, true, false, true},
        {"close, even if errors", {kCloseProgram, kEvenIfErrors}, false, true, true, true},
        {"close, even, close off", {kCloseProgram, kEvenIfErrors, kCloseProgram}, false, false, false, false},
        {"close, even, restore", {kCloseProgram, kEvenIfErrors, kRestore}, true, false, false, false},
        {"restore off, close", {kRestore, kCloseProgram}, false, true, false, true},
    };
    // One program serves all the cases. Each ends with Cancel, so the next one opens with the
    // stored boxes again and the order of the cases does not matter.
    for (const auto& c : cases) {
        ASSERT_NE(open(quillon, 0), nullptr) << c.name;
        for (int id : c.clicks)
            click(quillon, id);
        const DialogsState state = dialogs(quillon);
        // Checked together before the pointers are used below; a missing control ends the test
        // here.
        ASSERT_TRUE(state.control(kRestore) && state.control(kCloseProgram) && state.control(kEvenIfErrors));
        EXPECT_EQ(state.control(kRestore)->checked, c.restore) << c.name;
        EXPECT_EQ(state.control(kCloseProgram)->checked, c.close) << c.name;
        EXPECT_EQ(state.control(kEvenIfErrors)->checked, c.evenIfErrors) << c.name;
        EXPECT_EQ(state.control(kEvenIfErrors)->enabled, c.evenEnabled) << c.name;
        click(quillon, IDCANCEL);
        ASSERT_TRUE(WaitForNoDialog(quillon)) << c.name;
    }
}

TEST_F(OptionsTest, StartModesFollowStartProcessingImmediately)
{
    StoredSettings stored([](settings::SettingsRecord& s) {
        Defaults(s);
        s.PresetsStartAtonce = 0;
        // The system tray mode, chosen so that the check in the loop can tell a kept choice from
        // one reset when the modes are disabled or enabled.
        s.PresetsStartMode = 2;
    });
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    ASSERT_NE(open(quillon, 1), nullptr);
    // The click at the end of each round sets up the next: off as stored, on after the first
    // click, off after the second. The third click is thrown away by the Cancel after the loop.
    for (const bool on : {false, true, false}) {
        const DialogsState state = dialogs(quillon);
        for (int mode : {kStartNormal, kStartMinimized, kStartInTray}) {
            ASSERT_NE(state.control(mode), nullptr);
            EXPECT_EQ(state.control(mode)->enabled, on) << mode;
        }
        EXPECT_TRUE(state.control(kStartInTray)->checked);
        click(quillon, kStartAtOnce);
    }
    click(quillon, IDCANCEL);
}

TEST_F(OptionsTest, KeysMoveBetweenControlsAndEndTheSheet)
{
    StoredSettings stored(Defaults);
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    ASSERT_NE(open(quillon, 0), nullptr);
    // The tree has the focus; Tab goes into the page, Alt and an underlined letter clicks.
    ASSERT_TRUE(quillon.send("dlgkey " + std::to_string(VK_TAB)));
    EXPECT_TRUE(quillon.waitUntil(
        [](const ProgramState& s) {
            const DialogControl* first = DialogsOf(s).control(kShowTooltips);
            return first && first->focused;
        },
        5000))
        << "Tab from the tree did not reach the page's first box";
    // The letter goes as its character code, since to_string takes a char as an int: 'g' is sent
    // as "103".
    ASSERT_TRUE(quillon.send("dlgalt " + std::to_string('g')));
    EXPECT_TRUE(quillon.waitUntil([](const ProgramState& s) { return DialogsOf(s).control(kCloseProgram)->checked; },
                                  5000))
        << "Alt+G did not click \"Close program\"";
    EXPECT_FALSE(checked(quillon, kRestore));

    // Ctrl+Tab and Ctrl+Shift+Tab step through the pages, round the ends.
    HWND sheet = DialogsOf(quillon.state()).active("Options");
    // SendInput delivers keys to whichever window has the keyboard, and Windows may refuse to
    // bring a window to the front. The result is therefore checked, and a skip leaves the test
    // here, with the Esc and Enter steps below not run.
    SetForegroundWindow(sheet);
    if (GetForegroundWindow() != sheet)
        GTEST_SKIP() << "the sheet cannot be brought to the front here, so typed keys would miss it";
    // Presses the keys in the order given and releases them in reverse, so the modifiers are down
    // around the last key. Ctrl, Shift, Tab gives six events: Ctrl, Shift and Tab down, then Tab,
    // Shift and Ctrl up. They go in one SendInput call, so no other input can fall between them.
    const auto type = [](std::vector<WORD> keys) {
        std::vector<INPUT> inputs;
        for (WORD key : keys) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = key;
            inputs.push_back(input);
        }
        for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = *key;
            input.ki.dwFlags = KEYEVENTF_KEYUP;
            inputs.push_back(input);
        }
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    };
    // Typed keys are handled some time after SendInput returns, so the page is waited for and not
    // read at once.
    const auto onPage = [&](const std::string& caption) {
        return quillon.waitUntil([&](const ProgramState& s) { return DialogsOf(s).selectedTreeItem() == caption; },
                                 5000);
    };
    type({VK_CONTROL, VK_TAB});
    EXPECT_TRUE(onPage("Presets")) << "Ctrl+Tab";
    // From Presets at position 1, the first step back reaches General at 0 and the second wraps to
    // Reports at 5. Only the page after both steps is checked.
    type({VK_CONTROL, VK_SHIFT, VK_TAB});
    type({VK_CONTROL, VK_SHIFT, VK_TAB});
    EXPECT_TRUE(onPage("Reports")) << "Ctrl+Shift+Tab twice from Presets";
    type({VK_CONTROL, VK_TAB});
    EXPECT_TRUE(onPage("General")) << "Ctrl+Tab from the last page";
    // Esc also drops the click on "Close program" made above, so the Enter part starts from the
    // stored settings.
    ASSERT_TRUE(quillon.send("dlgkey " + std::to_string(VK_ESCAPE)));
    EXPECT_TRUE(WaitForNoDialog(quillon)) << "Esc did not cancel the sheet";

    ASSERT_NE(open(quillon, 0), nullptr);
    click(quillon, kShowProcessTime);
    ASSERT_TRUE(quillon.send("dlgkey " + std::to_string(VK_RETURN)));
    EXPECT_TRUE(WaitForNoDialog(quillon)) << "Enter did not confirm the sheet";
    ASSERT_TRUE(quillon.send("close"));
    ASSERT_EQ(quillon.waitForExit(), 0);
    // Read only after the exit, because confirming General alone does not write the registry.
    EXPECT_EQ(LoadStoredSettings().ShowProcessTime, 1) << "Enter confirmed nothing";
}

}
}
