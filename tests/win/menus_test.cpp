// The extract-to menu of the Extract to button and the row menu of a right
// click, opened in the real program and driven by messages posted to the
// menu windows: an entry is picked and the rows, the history and the
// stored settings follow.
#include "quillon_session.h"

#include "platform/registry.h"
#include "platform/text.h"
#include "settings/settings_store.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <filesystem>

namespace quillon::test {
namespace {

namespace fs = std::filesystem;

constexpr int kExtractTo = 1052;
constexpr int kJobList = 1000;
constexpr int kProcess = 1060;
// Rows carry their state as text in the first cell; 450 is a row that has not run yet, and a reset
// brings a row back to it.
constexpr const char* kWaiting = "450";
constexpr const char* kFailed = "453";
const settings::MainWindowLayout kLayout{{230, 43, 65, 80, 70, 230}, 92};

// Stores the settings a session starts with. The caller holds the settings
// and the instance locks until its own instance has ended, so no other
// instance saves its settings over these.
void StoreSettings(const std::vector<std::string>& history)
{
    settings::SettingsRecord settings;
    settings::LoadAllSettings(platform::userRegistry(), settings, [](const std::string&) { return false; });
    settings.PresetsStartAtonce = 0;
    settings.CloseOnOk = 0;
    settings.InfoBoxShowLevel = 2;
    // Rows start out with their own folder as the target, which the tests rely on when they check
    // that an unselected row was left alone.
    settings.OutputToInput = 1;
    // A failing row would open the run's error report over the list the presses go to.
    settings.ShowErrorReports = 0;
    // Replaces the whole list, so the History part of the menus shows nothing but what the test
    // passed in.
    settings.history = history;
    settings::SaveAllSettings(platform::userRegistry(), settings, kLayout);
}

// Reads the stored settings, not the running program. Both callers first wait for the program to
// exit, so that they see what it saved.
std::vector<std::string> StoredHistory()
{
    settings::SettingsRecord settings;
    settings::LoadAllSettings(platform::userRegistry(), settings, [](const std::string&) { return true; });
    return settings.history;
}

// A point of an entry of an open menu, in the menu window's client area.
// A right click on the first row, just below the header; the header's height.
int RightClickFirstRow(HWND list)
{
    RECT header{};
    // The header's rectangle is in screen coordinates, but only the difference of its edges is
    // used. With a header 24 pixels high, the click lands at y 28 of the list, just inside the
    // first row.
    GetWindowRect(reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)), &header);
    const int headerHeight = header.bottom - header.top;
    const LPARAM onFirstRow = MAKELPARAM(60, headerHeight + 4);
    // Posted, not sent, so the test is not held up while the menu is open. The caller has to wait
    // until the menu shows up in the program's state.
    PostMessageW(list, WM_RBUTTONDOWN, MK_RBUTTON, onFirstRow);
    PostMessageW(list, WM_RBUTTONUP, 0, onFirstRow);
    return headerHeight;
}

LPARAM EntryPoint(const OpenMenu::Item& item)
{
    // 30 pixels from the left and 8 below the entry's upper edge: an entry with top 40 is hit at
    // (30, 48).
    return MAKELPARAM(30, item.top + 8);
}

// The pointer rests on the entry (sent, so it has been taken when this returns).
void Hover(const OpenMenu& menu, const OpenMenu::Item& item)
{
    DWORD_PTR result = 0;
    // The time-out of 5 seconds keeps a program that no longer responds from blocking the test.
    SendMessageTimeoutW(menu.window, WM_MOUSEMOVE, 0, EntryPoint(item), SMTO_BLOCK, 5000, &result);
    // Has pending painting done now, so that a picture taken next shows the entry as hovered.
    RedrawWindow(menu.window, nullptr, nullptr, RDW_UPDATENOW);
}

void Choose(const OpenMenu& menu, const OpenMenu::Item& item)
{
    // The pointer has to be on the entry before the button is released. Hover returns after the
    // move was handled, so the release posted next cannot overtake it.
    Hover(menu, item);
    // Posted because a choice may open a dialog, as "Browse..." does, and a sent message could
    // then wait for as long as that stays open.
    PostMessageW(menu.window, WM_LBUTTONUP, 0, EntryPoint(item));
}

HWND FindEditIn(HWND parent)
{
    HWND found = nullptr;
    // The enumeration reaches nested children too, which matters for a dialog that keeps its edit
    // box inside other controls.
    EnumChildWindows(
        parent,
        [](HWND window, LPARAM data) -> BOOL {
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            // Returning TRUE goes on to the next window. Hidden edit boxes are passed over, and
            // the class name is compared without regard to case.
            if (lstrcmpiW(name, L"Edit") != 0 || !IsWindowVisible(window))
                return TRUE;
            *reinterpret_cast<HWND*>(data) = window;
            // Ends the search, so the first visible edit box wins; if there is none, the result
            // stays null.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

int ClientHeight(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    return client.bottom - client.top;
}

std::vector<std::string> Texts(const OpenMenu& menu)
{
    std::vector<std::string> texts;
    // Keeps what stands before the first double blank, so "Reset  x" becomes "Reset". A text
    // without a double blank is kept whole, and separators come out as empty strings.
    for (const OpenMenu::Item& item : menu.items)
        texts.push_back(item.text.substr(0, item.text.find("  ")));
    return texts;
}

class MenusTest : public testing::Test {
protected:
    // Three release folders as rows.
    void addReleases(const QuillonSession& quillon)
    {
        // The folder "In" must exist before this is called, as fs::copy creates the release folder
        // itself but not its parent. The rows are added in the order of the names, and the tests
        // address them by that index.
        std::string drop;
        for (const char* name : {"Movie.2010.720p-GRP", "Old.Show.S01E01-GRP", "Zipped.Release-GRP"}) {
            fs::copy(fixturePath(std::string("release/") + name), dir.path() / "In" / name, fs::copy_options::recursive);
            drop += Utf8(dir.path() / "In" / name) + "*";
        }
        ASSERT_TRUE(quillon.send("drop " + drop));
    }
    fs::path folder(const std::string& name)
    {
        // Does nothing if the folder is already there.
        fs::create_directories(dir.path() / name);
        return dir.path() / name;
    }
    // A point inside the main window's job list, on the screen.
    static POINT InsideTheList(HWND window, int x, int y)
    {
        POINT point{x, y};
        ClientToScreen(GetDlgItem(window, kJobList), &point);
        return point;
    }

    TempDir dir;
};

TEST_F(MenusTest, ExtractToMenuPicksAHistoryFolderForTheSelectedRows)
{
    const fs::path films = folder("Archive.Films"), series = folder("Archive.Series");
    // Created now and removed again once the settings are stored, so the history names a folder
    // that no longer exists when the program reads it.
    const fs::path gone = folder("Archive.Deleted");
    StoredSettingsLock settingsOwner;
    MainInstanceLock noOtherInstance;
    StoreSettings({Utf8(films), Utf8(gone), Utf8(series)});
    fs::remove(gone);
    fs::create_directories(dir.path() / "In");
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    addReleases(quillon);
    // Selects the first and the third row; the second stays out, to show that the menu changes
    // only selected rows.
    ASSERT_TRUE(quillon.send("select 0 2"));

    const POINT at = InsideTheList(quillon.window(), 140, 30);
    SetCursorPos(at.x, at.y);
    // The message a button sends to its parent when clicked. It is posted, so the test can go on
    // and look at the menu while it is open.
    PostMessageW(quillon.window(), WM_COMMAND, MAKEWPARAM(kExtractTo, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(quillon.window(), kExtractTo)));
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return s.menus.size() == 1; }, 10000))
        << "no menu opened";
    ProgramState state = quillon.state();
    // This reference, and the entry found through it, point into state. They may be used only
    // until state is read anew, which happens after the choice.
    const OpenMenu& menu = state.menus.front();
    EXPECT_EQ(Texts(menu), (std::vector<std::string>{"Select folder to extract to", "", "Browse...",
                                                     "Extract to same folder", "", "History:", Utf8(films),
                                                     Utf8(series), "Clear history"}))
        << "the deleted folder is pruned from the history";
    const OpenMenu::Item* pick = menu.find(Utf8(series));
    ASSERT_NE(pick, nullptr);
    Hover(menu, *pick);
    EXPECT_TRUE(SaveWindowPicture(quillon.window(), "extract-to-menu.bmp"));

    Choose(menu, *pick);
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return s.menus.empty(); }, 10000)) << "the menu stays";
    state = quillon.state();
    ASSERT_EQ(state.rows.size(), 3u);
    // Only the beginning is compared, as the target cell may continue after the chosen folder.
    EXPECT_EQ(state.rows[0][3].rfind(Utf8(series), 0), 0u) << state.rows[0][3];
    EXPECT_EQ(state.rows[1][3], " -- Extract to same folder --") << "not selected";
    EXPECT_EQ(state.rows[2][3].rfind(Utf8(series), 0), 0u) << state.rows[2][3];

    // The keyboard's menu key on the list opens the row menu for the selection.
    PostMessageW(GetDlgItem(quillon.window(), kJobList), WM_CONTEXTMENU,
                 reinterpret_cast<WPARAM>(GetDlgItem(quillon.window(), kJobList)), -1);
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return s.menus.size() == 1; }, 10000))
        << "no menu opened by the menu key";
    state = quillon.state();
    EXPECT_EQ(Texts(state.menus.front()),
              (std::vector<std::string>{"Extract To", "Set Preset", "Select all", "Skip", "Remove"}));
    Choose(state.menus.front(), *state.menus.front().find("Select all"));
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return s.menus.empty(); }, 10000)) << "the menu stays";

    // The history is expected to be saved by the time the program has ended. The picked folder
    // moves to the front without being listed twice, and the deleted one is gone.
    ASSERT_TRUE(quillon.send("close"));
    ASSERT_EQ(quillon.waitForExit(), 0);
    EXPECT_EQ(StoredHistory(), (std::vector<std::string>{Utf8(series), Utf8(films)}))
        << "the folder picked comes first";
}

TEST_F(MenusTest, RowMenuOnAFailedRowResetsIt)
{
    StoredSettingsLock settingsOwner;
    MainInstanceLock noOtherInstance;
    const fs::path films = folder("Archive.Films"), series = folder("Archive.Series");
    StoreSettings({Utf8(films), Utf8(series)});
    fs::create_directories(dir.path() / "In");
    const fs::path damaged = dir.path() / "In" / "Broken.Movie.2019.1080p-GRP.rar";
    fs::copy_file(fixturePath("rar5/damaged-data.rar"), damaged);
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    // Dropped ahead of the releases, so the damaged archive is row 0 and the three good ones are
    // rows 1 to 3.
    ASSERT_TRUE(quillon.send("drop " + Utf8(damaged) + "*"));
    addReleases(quillon);
    ASSERT_TRUE(quillon.send("press " + std::to_string(kProcess)));
    // Not being busy is not enough, as that also holds before the run has begun; the first row
    // must have left its waiting state as well.
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return !s.busy && !s.rows.empty() && s.rows[0][0] != kWaiting; }))
        << quillon.state().describe();
    ASSERT_TRUE(quillon.waitUntilIdle());
    ASSERT_EQ(quillon.state().rows[0][0], kFailed) << quillon.state().describe();

    HWND list = GetDlgItem(quillon.window(), kJobList);
    // The header's height is kept, because the positions of the rows further down are worked out
    // from it.
    const int headerHeight = RightClickFirstRow(list);
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return s.menus.size() == 1; }, 10000))
        << "no menu opened";
    ProgramState state = quillon.state();
    const std::vector<std::string> failedRowMenu{"Extract To",         "Set Preset",         "Remove successful",
                                                 "Show error report",  "Open source folder", "Open target folder",
                                                 "Reset",              "Select all",         "Remove"};
    EXPECT_EQ(Texts(state.menus.front()), failedRowMenu);

    // A right press on the second row, beside the open menu: the menu closes
    // and opens again for that row, which finished All OK.
    RECT menuRect{};
    GetWindowRect(state.menus.front().window, &menuRect);
    // The space below the header divided by the rows that fit on a page: a client height of 224, a
    // header of 24 and 10 rows give 20 pixels. The max keeps a count of 0 from dividing by zero.
    const int rowHeight = (ClientHeight(list) - headerHeight) /
                          std::max(1, static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0)));
    // The middle of the second row, so 24 + 20 + 10 = 54 with those numbers. Across, it must clear
    // the open menu: one that is 200 wide and starts at the click's x of 60 ends at 260, and the
    // press is at 320.
    POINT secondRow{menuRect.right - menuRect.left + 120, headerHeight + rowHeight + rowHeight / 2};
    // From the list's coordinates to the screen's and on to the menu window's, because the message
    // goes to the menu and is read relative to it.
    ClientToScreen(list, &secondRow);
    ScreenToClient(state.menus.front().window, &secondRow);
    PostMessageW(state.menus.front().window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(secondRow.x, secondRow.y));
    const auto menuWithout = [](const std::string& entry) {
        // The entry is captured by value, as the returned function is still called after the
        // parameter's lifetime has ended. It looks at the content of the menu, because one menu is
        // open before the press as well as after it.
        return [entry](const ProgramState& s) { return s.menus.size() == 1 && !s.menus.front().find(entry); };
    };
    ASSERT_TRUE(quillon.waitUntil(menuWithout("Show error report"), 10000)) << "no menu for the second row";
    EXPECT_NE(quillon.state().menus.front().find("Open target folder"), nullptr);

    // And back on the failed row.
    state = quillon.state();
    // The same point that RightClickFirstRow uses, 60 across and 4 below the header, converted for
    // the menu window that is open now.
    POINT firstRow{0, 0};
    ClientToScreen(list, &firstRow);
    firstRow.x += 60;
    firstRow.y += headerHeight + 4;
    ScreenToClient(state.menus.front().window, &firstRow);
    // Seen from the menu the point can lie to the left or above, so a coordinate may be negative;
    // MAKELPARAM keeps the low 16 bits of each, which still carry the sign.
    PostMessageW(state.menus.front().window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(firstRow.x, firstRow.y));
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return s.menus.size() == 1 && s.menus.front().find("Show error report"); },
                                  10000))
        << "no menu for the failed row";
    state = quillon.state();
    EXPECT_EQ(Texts(state.menus.front()), failedRowMenu);

    // Its Extract To submenu opened by a click, for the picture.
    const OpenMenu::Item* extractTo = state.menus.front().find("Extract To");
    ASSERT_NE(extractTo, nullptr);
    Hover(state.menus.front(), *extractTo);
    // The button going down opens the submenu; Choose would post a release instead. From here on
    // the first menu in the state is the row menu and the second its submenu.
    PostMessageW(state.menus.front().window, WM_LBUTTONDOWN, MK_LBUTTON, EntryPoint(*extractTo));
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return s.menus.size() == 2; }, 10000))
        << "no submenu opened";
    state = quillon.state();
    EXPECT_EQ(Texts(state.menus[1]), (std::vector<std::string>{"Browse...", "Extract to same folder", "", "History:",
                                                                Utf8(films), Utf8(series), "Clear history"}));
    Hover(state.menus[1], state.menus[1].items[0]);
    EXPECT_TRUE(SaveWindowPicture(quillon.window(), "row-menu.bmp"));

    // Back on the top level the submenu closes; Reset is chosen.
    const OpenMenu::Item* reset = state.menus.front().find("Reset");
    ASSERT_NE(reset, nullptr);
    Choose(state.menus.front(), *reset);
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return s.menus.empty(); }, 10000)) << "the menu stays";
    state = quillon.state();
    EXPECT_EQ(state.rows[0][0], kWaiting) << state.describe();
    // The other rows have finished, so they would be back at waiting if the reset had reached
    // them. This shows that the right click had narrowed the selection to its own row.
    for (std::size_t row = 1; row < state.rows.size(); ++row)
        EXPECT_NE(state.rows[row][0], kWaiting) << "only the clicked row is selected";
}


// A window of another program, that counts the right presses it gets.
class OtherProgramsWindow {
public:
    OtherProgramsWindow(POINT at)
    {
        WNDCLASSW windowClass{};
        // A lambda without captures can serve as the window procedure; having no object to count
        // in, it uses the static counter.
        windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (message == WM_RBUTTONDOWN)
                ++rightPresses;
            return DefWindowProcW(window, message, wParam, lParam);
        };
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"Quillon.Tests.OtherProgram";
        RegisterClassW(&windowClass);
        // Topmost, so that the press meets this window and not another one lying over the same
        // spot.
        window_ = CreateWindowExW(WS_EX_TOPMOST, windowClass.lpszClassName, L"Other program", WS_POPUP | WS_VISIBLE,
                                  at.x, at.y, 160, 120, nullptr, nullptr, windowClass.hInstance, nullptr);
        // The counter is shared by all objects of the class, so each new window starts it again
        // from zero.
        rightPresses = 0;
    }
    ~OtherProgramsWindow()
    {
        // The window goes first, as a class cannot be unregistered while a window of it exists.
        DestroyWindow(window_);
        UnregisterClassW(L"Quillon.Tests.OtherProgram", GetModuleHandleW(nullptr));
    }
    HWND hwnd() const { return window_; }
    // Runs this thread's messages until a right press arrived; false on time-out.
    bool waitForRightPress(DWORD timeoutMs = 10000) const
    {
        const DWORD start = GetTickCount();
        // Subtracting the unsigned tick counts gives the right span even when the counter wraps
        // around in between.
        while (rightPresses == 0 && GetTickCount() - start < timeoutMs) {
            // Wakes on a message or after 100 ms, so the time limit is checked even if nothing
            // arrives. The window's messages are delivered only on the thread that created it, so
            // this one has to run them.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
        }
        return rightPresses > 0;
    }

    static inline int rightPresses = 0;

private:
    HWND window_ = nullptr;
};

// A row that finished All OK offers "Run..."; a right press outside the
// open menu closes it and reaches the window under the pointer, here
// another program's.
TEST_F(MenusTest, RowMenuOffersRunAndPassesARightPressOnToAnotherProgram)
{
    StoredSettingsLock settingsOwner;
    MainInstanceLock noOtherInstance;
    StoreSettings({});
    fs::create_directories(dir.path() / "In");
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    addReleases(quillon);
    ASSERT_TRUE(quillon.send("press " + std::to_string(kProcess)));
    // Waits for the first row to finish as all OK, the state in which the row menu offers
    // "Run...".
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return !s.busy && !s.rows.empty() && s.rows[0][0] == "456"; }))
        << quillon.state().describe();

    RightClickFirstRow(GetDlgItem(quillon.window(), kJobList));
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return s.menus.size() == 1; }, 10000))
        << "no menu opened";
    ProgramState state = quillon.state();
    EXPECT_NE(state.menus.front().find("Run..."), nullptr) << "a row that finished All OK may run its files";

    RECT menuRect{};
    GetWindowRect(state.menus.front().window, &menuRect);
    // Placed 40 pixels to the right of the menu and 160 wide. The press below is 100 to the right
    // and 50 down from the same corner, which is the point (60, 50) inside this window.
    OtherProgramsWindow other(POINT{menuRect.right + 40, menuRect.top});
    POINT onOther{menuRect.right + 100, menuRect.top + 50};
    ScreenToClient(state.menus.front().window, &onOther);
    PostMessageW(state.menus.front().window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(onOther.x, onOther.y));
    // Checked before the menu's closing, because the press reaches this window only while its
    // messages are being run here.
    EXPECT_TRUE(other.waitForRightPress()) << "the press never reached the other program's window";
    EXPECT_TRUE(quillon.waitUntil([](const ProgramState& s) { return s.menus.empty(); }, 10000)) << "the menu stays";

    ASSERT_TRUE(quillon.send("close"));
    ASSERT_EQ(quillon.waitForExit(), 0);
}

TEST_F(MenusTest, BrowsePicksANewFolderAndTheHistoryGrows)
{
    const fs::path films = folder("Archive.Films"), fresh = folder("Archive.New");
    StoredSettingsLock settingsOwner;
    MainInstanceLock noOtherInstance;
    StoreSettings({Utf8(films)});
    fs::create_directories(dir.path() / "In");
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    addReleases(quillon);
    // Only the second row is selected, so it is the one whose target is checked at the end.
    ASSERT_TRUE(quillon.send("select 1"));
    PostMessageW(quillon.window(), WM_COMMAND, MAKEWPARAM(kExtractTo, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(quillon.window(), kExtractTo)));
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return s.menus.size() == 1; }, 10000))
        << "no menu opened";
    const ProgramState state = quillon.state();
    const OpenMenu::Item* browse = state.menus.front().find("Browse...");
    ASSERT_NE(browse, nullptr);
    Choose(state.menus.front(), *browse);

    HWND picker = nullptr;
    // Looks every 50 ms, for up to 10 seconds, for a window with this title in the program's own
    // process.
    for (int waited = 0; !picker && waited < 10000; waited += 50) {
        Sleep(50);
        picker = FindWindowOf(quillon.process(), L"Select folder");
    }
    ASSERT_NE(picker, nullptr) << "no folder picker titled \"Select folder\"";
    HWND name = FindEditIn(picker);
    ASSERT_NE(name, nullptr) << "the picker has no name box";
    // Sent, so the path is in the name box before the OK that is posted next gets handled.
    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(fresh.wstring().c_str()));
    PostMessageW(picker, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);

    const std::string expected = Utf8(fresh);
    // The count is tested first, so that row 1 is read only when it exists. The target cell has to
    // begin with the new folder.
    ASSERT_TRUE(quillon.waitUntil(
        [&](const ProgramState& s) { return s.rows.size() == 3 && s.rows[1][3].rfind(expected, 0) == 0; }, 10000))
        << quillon.state().describe();
    ASSERT_TRUE(quillon.send("close"));
    ASSERT_EQ(quillon.waitForExit(), 0);
    // The folder just picked goes in front of the one that was already stored.
    EXPECT_EQ(StoredHistory(), (std::vector<std::string>{expected, Utf8(films)}));
}

}
}
