// The about window of the real program: opened from the system menu, its
// title, release notes and two links, the smallest size it takes, Esc, and
// the placement it opens at after being closed. It leaves a picture of itself.
#include "quillon_session.h"

#include <gtest/gtest.h>

#include <string>

namespace quillon::test {
namespace {

// Drives the about window from another process: it is found by class and title, read and clicked
// through window messages, and checked by its rectangle, its screen pixels and the program's
// reported state. The fixture starts the program with a test web address, and open() sends the
// menu command and waits for the window. Since the program runs on its own, the tests poll with a
// time limit after an action instead of expecting its effect at once. The numbers are the menu
// command and the control identifiers the tests send and look up.
constexpr int kSystemMenuAbout = 32771;
constexpr int kHomePage = 1071;
constexpr int kMail = 1072;
constexpr int kTitle = 1073;
constexpr int kNotes = 1074;
constexpr char kSite[] = "http://127.0.0.1:9";

std::wstring Text(HWND control)
{
    // WM_GETTEXT, unlike GetWindowText, reads a control of another process.
    const auto length = static_cast<std::size_t>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0));
    // WM_GETTEXT counts the terminating null in the buffer size but WM_GETTEXTLENGTH does not,
    // hence one more here and the resize back to length afterwards.
    std::wstring text(length + 1, L'\0');
    SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    return text;
}

HWND WaitForAbout(const QuillonSession& session, DWORD timeoutMs = 10000)
{
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        HWND about = FindWindowW(L"#32770", L"About Quillon");
        DWORD owner = 0;
        if (about)
            GetWindowThreadProcessId(about, &owner);
        // Class and title could also match a window of another running copy, so the owning process
        // must be the session's. Waiting for visibility keeps the tests from measuring a window
        // that is still being set up. With the default limit there are 200 tries, 50 ms apart, and
        // then null.
        if (about && owner == GetProcessId(session.process()) && IsWindowVisible(about))
            return about;
        Sleep(50);
    }
    return nullptr;
}

bool WaitUntilGone(HWND window, DWORD timeoutMs = 10000)
{
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        if (!IsWindow(window))
            return true;
        Sleep(50);
    }
    return false;
}

void Click(HWND control)
{
    // Posted, so the call returns before the control has handled the click; a caller has to wait
    // for the effect. Both messages use the same client point, so the button is released over the
    // control it was pressed on.
    PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    PostMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

class AboutWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A new process takes a copy of its parent's environment, so the variable must be set
        // before the session starts. Clearing it afterwards keeps it from later child processes
        // and does not affect the one already running.
        SetEnvironmentVariableW(L"QUILLON_TEST_WEB_SITE", L"http://127.0.0.1:9");
        session_.emplace();
        SetEnvironmentVariableW(L"QUILLON_TEST_WEB_SITE", nullptr);
        ASSERT_TRUE(session_->window());
    }

    HWND open()
    {
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value. The result may be null, and callers must check it before use.
        EXPECT_TRUE(session_->send("syscommand " + std::to_string(kSystemMenuAbout)));
        return WaitForAbout(*session_);
    }

    // The about window's placement is the Wine user's: held while it changes.
    StoredSettingsLock settingsLock_;
    // Declared after the lock, so it is destroyed first and the lock is still held while the
    // session goes away. It is optional so that SetUp can set the environment before the program
    // starts.
    std::optional<QuillonSession> session_;
};

TEST_F(AboutWindowTest, ShowsTheVersionTheReleaseNotesAndTheLinks)
{
    HWND about = open();
    ASSERT_TRUE(about) << "the system menu's About opened nothing";
    EXPECT_EQ(Text(GetDlgItem(about, kTitle)), L"Quillon v2.0");
    EXPECT_EQ(Text(GetDlgItem(about, kHomePage)), L"homepage");
    EXPECT_EQ(Text(GetDlgItem(about, kMail)), L"author");
    const std::wstring notes = Text(GetDlgItem(about, kNotes));
    // Searching backwards from position 0 can match only at the very start, so this tests a prefix
    // without scanning the whole text.
    EXPECT_EQ(notes.rfind(L"Quillon 2.0\r\n - Program rewritten from the ground up\r\n", 0), 0u);
    EXPECT_TRUE(notes.ends_with(L"Quillon 1.3\r\n - First public release.\r\n"));

    SetWindowPos(about, nullptr, 0, 0, 520, 420, SWP_NOMOVE | SWP_NOZORDER);
    Sleep(300);
    EXPECT_TRUE(SaveWindowPicture(about, "about-window.bmp"));

    Click(GetDlgItem(about, kHomePage));
    Click(GetDlgItem(about, kMail));
    // The clicks were posted, so both openings must be waited for before the list is read. They
    // are expected in the order of the clicks.
    ASSERT_TRUE(session_->waitUntil([](const ProgramState& state) { return state.opened.size() == 2; }, 10000));
    const std::vector<std::string> opened = session_->state().opened;
    EXPECT_EQ(opened[0], std::string(kSite) + "/");
    EXPECT_EQ(opened[1], "mailto:quillon@127.0.0.1");
}

TEST_F(AboutWindowTest, EscClosesItAndItReopensWhereItWasClosed)
{
    HWND about = open();
    ASSERT_TRUE(about);
    // 100 by 60 is below both limits checked next, so the window has to enlarge the request
    // itself.
    SetWindowPos(about, nullptr, 100, 80, 100, 60, SWP_NOZORDER);
    RECT smallest{};
    GetWindowRect(about, &smallest);
    EXPECT_GE(smallest.right - smallest.left, 300);
    EXPECT_GE(smallest.bottom - smallest.top, 150);

    // Position and size both differ from the first placement and the size lies above the minimum,
    // so reopening at an older or a default place would not pass.
    SetWindowPos(about, nullptr, 130, 90, 480, 360, SWP_NOZORDER);
    // The rectangle is read back instead of assumed, as the comparison must use what the window
    // really took.
    RECT closedAt{};
    GetWindowRect(about, &closedAt);
    // The key goes to the notes control, not to the window itself, so Esc has to work while the
    // focus is in the text.
    PostMessageW(GetDlgItem(about, kNotes), WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(WaitUntilGone(about)) << "Esc did not close the about window";

    about = open();
    ASSERT_TRUE(about);
    RECT reopened{};
    GetWindowRect(about, &reopened);
    EXPECT_TRUE(EqualRect(&reopened, &closedAt)) << reopened.left << ',' << reopened.top << ' '
                                                 << reopened.right - reopened.left << 'x'
                                                 << reopened.bottom - reopened.top;
}

TEST_F(AboutWindowTest, ClosingTheProgramClosesTheAboutWindow)
{
    HWND about = open();
    ASSERT_TRUE(about);
    ASSERT_TRUE(session_->send("close"));
    EXPECT_EQ(session_->waitForExit(), 0) << "the program did not end with its about window open";
    EXPECT_FALSE(IsWindow(about));
}

// The colour on screen at a blank place of the release notes: the right end
// of their first line.
COLORREF NotesBackground(HWND notes)
{
    RECT client{};
    GetClientRect(notes, &client);
    POINT place{client.right - 12, 4};
    ClientToScreen(notes, &place);
    // Reads the screen itself, so the place must be visible and uncovered; that is why the client
    // point is first turned into screen coordinates.
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, place.x, place.y);
    ReleaseDC(nullptr, screen);
    return colour;
}

TEST_F(AboutWindowTest, CtrlJRecoloursTheReleaseNotes)
{
    HWND about = open();
    ASSERT_TRUE(about);
    HWND notes = GetDlgItem(about, kNotes);
    Sleep(300);
    const COLORREF before = NotesBackground(notes);
    // SendInput types into whatever has the keyboard, not into a chosen window. Without this check
    // the keys could reach another program.
    if (GetForegroundWindow() != about)
        GTEST_SKIP() << "the about window did not get the keyboard here, so typed keys cannot reach it";
    INPUT keys[4]{};
    for (INPUT& key : keys)
        key.type = INPUT_KEYBOARD;
    // The order is Ctrl down, J down, J up, Ctrl up. J has to fall inside the Ctrl press, and
    // without the last event Ctrl would stay down for later input.
    keys[0].ki.wVk = VK_CONTROL;
    keys[1].ki.wVk = 'J';
    keys[2].ki.wVk = 'J';
    keys[2].ki.dwFlags = KEYEVENTF_KEYUP;
    keys[3].ki.wVk = VK_CONTROL;
    keys[3].ki.dwFlags = KEYEVENTF_KEYUP;
    ASSERT_EQ(SendInput(4, keys, sizeof(INPUT)), 4u);
    COLORREF after = before;
    // Ends at the first change of colour, or after 100 rounds of 50 ms with both values still
    // equal, which fails the check below.
    for (DWORD waited = 0; waited < 5000 && after == before; waited += 50) {
        Sleep(50);
        after = NotesBackground(notes);
    }
    EXPECT_NE(after, before) << "Ctrl+J left the release notes' colours";
    EXPECT_TRUE(SaveWindowPicture(about, "about-window-ctrl-j.bmp"));
}

}
}
