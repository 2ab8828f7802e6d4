// The notification icon and the taskbar button of the real program: F9 and
// minimise hide the window behind the icon, its messages and menu bring it
// back or end the program, a preset start stays in the tray, and the tip
// follows a run. Mouse input is posted as the shell posts it.
#include "quillon_session.h"
#include "stored_settings.h"

#include "platform/registry.h"
#include "platform/text.h"
#include "protocol/commands.h"
#include "settings/settings_store.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <shobjidl.h>

#include <filesystem>
#include <fstream>

namespace quillon::test {
namespace {

namespace fs = std::filesystem;

constexpr UINT kTrayCallback = 1025;
constexpr int kProcess = 1060;
constexpr UINT kMenuShow = 32773;
// States are compared as text with the first column of a row: this one before a run, the next
// after a run that ended well.
constexpr const char* kWaiting = "450";
constexpr const char* kAllOk = "456";

// Only queues the key and returns at once, so a test has to wait with InTray before it looks at
// the result.
void PressF9(HWND window)
{
    PostMessageW(window, WM_KEYDOWN, VK_F9, 0);
}

// Has the form of a notification icon's callback: the icon's id in wParam and the mouse message in
// lParam. The program's own icon is 1; a test passes another id to play a foreign icon.
void PostIconMouse(HWND window, UINT mouse, UINT id = 1)
{
    PostMessageW(window, kTrayCallback, id, mouse);
}

// The program's pop-up menu once it shows; null after the time-out.
HWND WaitForMenu(DWORD timeoutMs = 10000)
{
    // Looks every 50 ms, so the default time-out allows 200 tries. The class name is the one
    // Windows gives to every pop-up menu; the search is not limited to the program, so no other
    // menu may be open meanwhile.
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        HWND menu = FindWindowW(L"#32768", nullptr);
        // The menu window can exist before it is shown, and keys should go only to a menu that is
        // up.
        if (menu && IsWindowVisible(menu))
            return menu;
        Sleep(50);
    }
    return nullptr;
}

// Picks the menu's item at this place from the top, as arrow keys and Enter do.
void ChooseMenuItem(HWND menu, int place)
{
    // A menu just opened has nothing selected, so the first Down lands on item 0. Place 0 takes
    // one Down, place 1 takes two.
    for (int i = 0; i <= place; ++i)
        PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
}

// Waits for both halves of the change, the icon reported by the program and the window's
// visibility asked of the system, as one may come before the other.
bool InTray(const QuillonSession& quillon)
{
    return quillon.waitUntil([&](const ProgramState& s) { return s.tray.shown && !IsWindowVisible(quillon.window()); },
                             10000);
}

// The exact opposite of InTray: a window that is visible while its icon remains does not count as
// restored.
bool OutOfTray(const QuillonSession& quillon)
{
    return quillon.waitUntil([&](const ProgramState& s) { return !s.tray.shown && IsWindowVisible(quillon.window()); },
                             10000);
}

class TrayTest : public testing::Test {
protected:
    TempDir dir;
};

TEST_F(TrayTest, F9HidesTheWindowBehindOneIconAndADoubleClickBringsItBack)
{
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    PressF9(quillon.window());
    ASSERT_TRUE(InTray(quillon)) << "F9 did not hide the window in the tray";
    EXPECT_EQ(quillon.state().tray.tip, "Quillon");

    // These three messages go through one queue and are handled in order. Once the last has
    // brought the window back, the second F9 has been dealt with too, and the count of additions
    // can be trusted to include it.
    PressF9(quillon.window());
    PostIconMouse(quillon.window(), WM_LBUTTONDBLCLK, 2);
    PostIconMouse(quillon.window(), WM_LBUTTONDBLCLK);
    ASSERT_TRUE(OutOfTray(quillon)) << "the double-click did not restore the window";
    EXPECT_EQ(quillon.state().tray.additions, 1) << "a second F9 while in the tray added another icon";
}

TEST_F(TrayTest, TrayMenuShowRestoresAndExitEndsTheProgram)
{
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    PressF9(quillon.window());
    ASSERT_TRUE(InTray(quillon));

    PostIconMouse(quillon.window(), WM_RBUTTONDOWN);
    HWND menu = WaitForMenu();
    ASSERT_NE(menu, nullptr) << "a right click on the icon opened no menu";
    EXPECT_TRUE(SaveWindowPicture(menu, "tray-menu.bmp"));
    ChooseMenuItem(menu, 0);
    ASSERT_TRUE(OutOfTray(quillon)) << "\"Show\" did not restore the window";

    // The second round opens the menu by the other message the shell can send, and takes "Exit",
    // one place below "Show".
    PressF9(quillon.window());
    ASSERT_TRUE(InTray(quillon));
    PostIconMouse(quillon.window(), WM_CONTEXTMENU);
    menu = WaitForMenu();
    ASSERT_NE(menu, nullptr) << "the context-menu message opened no menu";
    ChooseMenuItem(menu, 1);
    EXPECT_EQ(quillon.waitForExit(), 0) << "\"Exit\" did not end the idle program";
}

TEST_F(TrayTest, MinimiseGoesToTheTrayOnlyWithMinimizeToTray)
{
    // Held across both turns, so no other test can change the stored settings between them.
    StoredSettingsLock settingsOwner;
    for (const bool toTray : {true, false}) {
        // The order of these three matters. They go in reverse: first the session, then the
        // settings are put back, and last the instance lock is released. The settings must also be
        // stored before the session starts, as the program is to find them.
        MainInstanceLock noInstance;
        StoredSettings stored([&](settings::SettingsRecord& s) { s.MinimizeToTray = toTray ? 1 : 0; });
        QuillonSession quillon;
        ASSERT_NE(quillon.window(), nullptr);
        // SendMessage returns only after the window has handled the command, so the state is read
        // without waiting.
        SendMessageW(quillon.window(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        const ProgramState state = quillon.state();
        EXPECT_EQ(state.tray.shown, toTray) << toTray;
        // BOOL may be any non-zero number; comparing with FALSE turns it into a bool that can be
        // matched with the flag.
        EXPECT_EQ(IsWindowVisible(quillon.window()) != FALSE, !toTray) << toTray;
        EXPECT_EQ(IsIconic(quillon.window()) != FALSE, !toTray) << toTray;
    }
}

TEST_F(TrayTest, PresetStartInTheTrayStaysHiddenUntilRestored)
{
    StoredSettingsLock settingsOwner;
    MainInstanceLock presetSettings;
    StoredSettings stored([](settings::SettingsRecord& s) {
        // With the old presets gone the new one is the first, the one that the command line below
        // asks for.
        s.presets.clear();
        settings::CPresets preset;
        preset.Name = "Test only";
        preset.Test = 1;
        s.presets.push_back(preset);
        s.PresetsStartAtonce = 1;
        s.PresetsStartMode = 2;
        s.CloseOnOk = 0;
        // Left on, this would bring the window back at the end of the list, and the checks for a
        // hidden window would fail.
        s.Restore = 0;
    });
    const fs::path release = dir.path() / "Movie.2010.720p-GRP";
    // The run works on a copy, so the shared fixture stays as it is for other tests.
    fs::copy(fixturePath("release/Movie.2010.720p-GRP"), release, fs::copy_options::recursive);
    const fs::path list = dir.path() / "list.txt";
    // The list uses the same form as a drop: each path in UTF-8 with an asterisk after it.
    std::ofstream(list, std::ios::binary) << Utf8(release) << '*';

    QuillonSession quillon({L"?Preset1?", list.wstring()}, true, true);
    ASSERT_NE(quillon.window(), nullptr);
    // Not being busy is not enough, since the program is also idle before it has read the list.
    // The row count and the row's state tell the finished run from that moment.
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) {
        return !s.busy && s.rows.size() == 1 && s.rows[0][0] == kAllOk;
    })) << quillon.state().describe();
    ProgramState state = quillon.state();
    EXPECT_TRUE(state.tray.shown);
    EXPECT_EQ(state.tray.tip, "All items in list completed OK");
    EXPECT_EQ(state.tray.image, 9);
    EXPECT_FALSE(IsWindowVisible(quillon.window()));

    // A hidden start has to withstand a plain request to show the window; only the restore message
    // further down may bring it out. The count of additions shows that the attempt put up no
    // second icon.
    ShowWindow(quillon.window(), SW_SHOWNORMAL);
    EXPECT_FALSE(IsWindowVisible(quillon.window())) << "showing the window during a hidden start";
    EXPECT_EQ(quillon.state().tray.additions, 1);

    SendMessageW(quillon.window(), protocol::kRestoreMessage, 0, 0);
    EXPECT_TRUE(OutOfTray(quillon)) << "restore and bring to front";
}

// The tip during a row is built by the tick from the row's progress (tested
// natively with the frames); how long a row runs here depends on the machine,
// so the real program is checked on what a run leaves behind.
TEST_F(TrayTest, TipShowsTheResultOfARunMadeFromTheTray)
{
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    const std::string name = "Big.Documentary.2019.1080p.BluRay-GRP";
    const fs::path release = dir.path() / name;
    fs::create_directories(release);
    // The three archives lie in one dropped folder and make up a single row, cd1.rar to cd3.rar.
    for (int i = 1; i <= 3; ++i)
        fs::copy_file(fixturePath("rar5/large.rar"), release / ("cd" + std::to_string(i) + ".rar"));
    // The window is hidden before the drop, so both the list and the run come about while only the
    // icon shows.
    PressF9(quillon.window());
    ASSERT_TRUE(InTray(quillon));
    ASSERT_TRUE(quillon.send("drop " + Utf8(release) + "*"));
    ASSERT_TRUE(quillon.send("press " + std::to_string(kProcess)));

    // Waits for any result and not just for a good one: a failed run then ends the wait at once,
    // and the check below prints the row's second column.
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) {
        return !s.busy && s.rows.size() == 1 && s.rows[0][0] != kWaiting;
    })) << quillon.state().describe();
    const ProgramState state = quillon.state();
    EXPECT_EQ(state.rows[0][0], kAllOk) << state.rows[0][1];
    EXPECT_EQ(state.tray.tip, "All items in list completed OK");
    EXPECT_EQ(state.tray.image, 9);
    EXPECT_EQ(state.tray.progress, -1);
    // "Restore" is on by default: the end of the list brings the window back.
    EXPECT_FALSE(state.tray.shown);
    EXPECT_TRUE(IsWindowVisible(quillon.window()));
}

// After a run the badge shows its result. Del and Ctrl+R with nothing
// selected change no row and leave it; Remove with a row selected clears it.
TEST_F(TrayTest, ListEditsClearTheBadgeOnlyWhenTheyRemoveOrResetRows)
{
    StoredSettingsLock settingsOwner;
    MainInstanceLock badgeSettings;
    StoredSettings stored([](settings::SettingsRecord& s) {
        s.ProgressOnTaskbarButton = 1;
        s.RemoveAll = 0;
        s.CloseOnOk = 0;
    });
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    // Both processes get the same number for the same registered name, so the program takes this
    // for the shell's own announcement.
    SendMessageW(quillon.window(), RegisterWindowMessageW(L"TaskbarButtonCreated"), 0, 0);
    if (!quillon.state().tray.taskbarButton)
        GTEST_SKIP() << "this Wine has no taskbar list object (CLSID_TaskbarList)";
    std::string drop;
    for (const char* name : {"Concert.2018.720p-GRP.zip", "Opera.2019.1080p-GRP.zip"}) {
        fs::copy_file(fixturePath("zip/stored.zip"), dir.path() / name);
        // Gives one string with both paths, each closed by an asterisk, so that a single drop adds
        // two rows.
        drop += Utf8(dir.path() / name) + "*";
    }
    ASSERT_TRUE(quillon.send("drop " + drop));
    ASSERT_TRUE(quillon.send("press " + std::to_string(kProcess)));
    // The badge is part of the condition, as the edits below are about whether it stays or goes.
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return !s.busy && s.tray.overlay == 436; }))
        << quillon.state().describe();

    // Without a number the command leaves no row selected.
    ASSERT_TRUE(quillon.send("select"));
    ASSERT_TRUE(quillon.send("key " + std::to_string(VK_DELETE)));
    // Keys go by their code, 'R' as 82; the 1 after it adds Ctrl.
    ASSERT_TRUE(quillon.send("key " + std::to_string('R') + " 1"));
    ProgramState state = quillon.state();
    EXPECT_EQ(state.rows.size(), 2u);
    EXPECT_EQ(state.tray.overlay, 436) << "Del and Ctrl+R with nothing selected took the badge away";

    ASSERT_TRUE(quillon.send("select 1"));
    ASSERT_TRUE(quillon.send("press 1055"));
    state = quillon.state();
    EXPECT_EQ(state.rows.size(), 1u);
    EXPECT_EQ(state.tray.overlay, 0) << "Remove took a row and kept the last run's badge";
}

// Wine never announces the taskbar button; the test sends the announcement.
TEST_F(TrayTest, ThumbnailButtonsActOnlyOnceTheTaskbarButtonIsAnnounced)
{
    StoredSettingsLock settingsOwner;
    MainInstanceLock badgeSettings;
    StoredSettings stored([](settings::SettingsRecord& s) { s.ProgressOnTaskbarButton = 1; });
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    const fs::path archive = dir.path() / "Concert.2018.720p-GRP.zip";
    fs::copy_file(fixturePath("zip/stored.zip"), archive);
    ASSERT_TRUE(quillon.send("drop " + Utf8(archive) + "*"));

    // A thumbnail button reports a click as WM_COMMAND with its id in the low word and
    // THBN_CLICKED in the high word. The very same message is sent again after the announcement,
    // so that only the announcement makes the difference.
    SendMessageW(quillon.window(), WM_COMMAND, MAKEWPARAM(1201, THBN_CLICKED), 0);
    ProgramState state = quillon.state();
    EXPECT_FALSE(state.busy);
    EXPECT_EQ(state.rows.at(0)[0], "450") << "a thumbnail command before the button exists";

    SendMessageW(quillon.window(), RegisterWindowMessageW(L"TaskbarButtonCreated"), 0, 0);
    state = quillon.state();
    if (!state.tray.taskbarButton)
        GTEST_SKIP() << "this Wine has no taskbar list object (CLSID_TaskbarList)";
    SendMessageW(quillon.window(), WM_COMMAND, MAKEWPARAM(1201, THBN_CLICKED), 0);
    // The row starts out waiting, so its state must have changed as well; an idle program alone
    // could be one that ignored the click.
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return !s.busy && s.rows.at(0)[0] == kAllOk; }))
        << quillon.state().describe();
    state = quillon.state();
    EXPECT_EQ(state.tray.overlay, 436) << "the run ended all OK";
    EXPECT_EQ(state.tray.progress, -1) << "no progress after the run";

    // Abort from the thumbnail: the only row of the next run stops, and the badge goes.
    const fs::path large = dir.path() / "Symphony.2017.1080p-GRP.rar";
    // A large archive gives the abort, sent right after the start, a run that is still going.
    fs::copy_file(fixturePath("rar5/large.rar"), large);
    ASSERT_TRUE(quillon.send("drop " + Utf8(large) + "*"));
    ASSERT_TRUE(quillon.send("press " + std::to_string(kProcess)));
    SendMessageW(quillon.window(), WM_COMMAND, MAKEWPARAM(1203, THBN_CLICKED), 0);
    ASSERT_TRUE(quillon.waitUntilIdle());
    state = quillon.state();
    ASSERT_EQ(state.rows.size(), 2u);
    // The new row is the second. The first was done in the run before, which is why two rows are
    // in the list though only one is stopped.
    EXPECT_EQ(state.rows[1][0], "457") << state.describe();
    EXPECT_EQ(state.tray.overlay, 0) << "a stopped run shows no badge";
}

}
}
