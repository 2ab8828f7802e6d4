// The help of the real program: F1 and the system menu open the compiled
// help file in a window titled "Quillon help", a second F1 brings that window
// back to the front instead of opening another, the folder options window's
// help button opens its topic, and a missing help file is told.
#include "quillon_session.h"

#include "platform/registry.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quillon::test {
namespace {

namespace fs = std::filesystem;

constexpr int kKeyF1 = 0x70;
constexpr int kSystemMenuHelp = 32772;
constexpr int kFolderOptionsButton = 1053;
constexpr int kFolderOptionsHelp = 1070;
constexpr char kMissingHelp[] = "Unable to find the help file Quillon.chm";

// The help windows of one program (tests running side by side have theirs).
struct HelpWindows {
    // Set before the enumeration starts, as the callback filters by it; the other two fields are
    // its results.
    DWORD process = 0;
    int count = 0;
    HWND first = nullptr;
};

BOOL CALLBACK CountHelpWindow(HWND window, LPARAM data)
{
    wchar_t title[64]{};
    GetWindowTextW(window, title, 64);
    auto& found = *reinterpret_cast<HelpWindows*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (std::wstring(title) == L"Quillon help" && IsWindowVisible(window) && owner == found.process) {
        ++found.count;
        if (!found.first)
            found.first = window;
    }
    // Goes on after a match, since the tests need the full count and not just the first window.
    return TRUE;
}

HelpWindows FindHelpWindows(const QuillonSession& session)
{
    HelpWindows found;
    found.process = GetProcessId(session.process());
    EnumWindows(CountHelpWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND WaitForHelpWindow(const QuillonSession& session, DWORD timeoutMs = 20000)
{
    // Only the sleeps are counted, 400 of them at the default time-out, so the real wait can run
    // somewhat longer.
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        if (HWND window = FindHelpWindows(session).first)
            return window;
        Sleep(50);
    }
    return nullptr;
}

fs::path HelpFile()
{
    // The empty wide literal joins with the macro's literal and makes the whole path wide; the
    // macro must therefore expand to a string literal.
    return fs::path(L"" QUILLON_PROGRAM).parent_path() / "Quillon.chm";
}

// `Directory` of the product key set for one test, then put back as it was.
class StoredProgramFolder {
public:
    explicit StoredProgramFolder(const std::string& folder)
    {
        // Opens the key, or creates it when absent. The handle stays open until the destructor has
        // put the value back.
        RegCreateKeyExW(HKEY_CURRENT_USER, kProductKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr);
        wchar_t previous[MAX_PATH * 2]{};
        // The size is in bytes and leaves out the last character of the zeroed buffer, so the text
        // ends in a null even if the stored value has none.
        DWORD size = sizeof(previous) - sizeof(wchar_t);
        hadValue_ = RegQueryValueExW(key_, L"Directory", nullptr, nullptr, reinterpret_cast<BYTE*>(previous), &size) ==
                    ERROR_SUCCESS;
        previous_ = previous;
        set(std::wstring(folder.begin(), folder.end()));
    }
    ~StoredProgramFolder()
    {
        // A value that was absent is deleted again rather than written back empty, so the program
        // finds the same state as before the test.
        if (hadValue_)
            set(previous_);
        else
            RegDeleteValueW(key_, L"Directory");
        RegCloseKey(key_);
    }

private:
    static constexpr wchar_t kProductKey[] = L"Software\\Veldmark\\Quillon";

    void set(const std::wstring& value)
    {
        // The length is in bytes and includes the terminating null: a path of 10 characters is
        // stored as (10 + 1) * 2 = 22 bytes.
        RegSetValueExW(key_, L"Directory", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }

    HKEY key_ = nullptr;
    bool hadValue_ = false;
    std::wstring previous_;
};

// Every test here holds the settings lock: one of them changes `Directory`,
// which every Quillon started meanwhile would read.
class HelpWindowTest : public ::testing::Test {
protected:
    // As a fixture member it outlives the locals of the test body, so a changed `Directory` is
    // restored before the lock goes.
    StoredSettingsLock settingsLock_;

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a missing file is reported
        // once here instead of as a time-out on a window.
        if (!fs::exists(HelpFile()))
            GTEST_FAIL() << "the build made no help file at " << HelpFile().string();
    }
};

TEST_F(HelpWindowTest, F1OpensTheHelpAndASecondF1BringsItBack)
{
    QuillonSession session;
    ASSERT_TRUE(session.send("key " + std::to_string(kKeyF1)));
    HWND help = WaitForHelpWindow(session);
    ASSERT_TRUE(help) << "no window titled \"Quillon help\"";

    // The main window is brought forward and the help minimised, so that the second F1 has
    // something visible to undo.
    SetForegroundWindow(session.window());
    ShowWindow(help, SW_MINIMIZE);
    ASSERT_TRUE(session.send("key " + std::to_string(kKeyF1)));
    bool front = false;
    for (DWORD waited = 0; waited < 10000 && !front; waited += 50) {
        Sleep(50);
        // A minimised window still counts as visible to IsWindowVisible, so the IsIconic check is
        // what proves the restore.
        front = !IsIconic(help) && IsWindowVisible(help);
    }
    EXPECT_TRUE(front) << "the minimised help window was not restored";
    // Counted only after the wait, when the second F1 has had time to act.
    EXPECT_EQ(FindHelpWindows(session).count, 1) << "a second help window opened";
    EXPECT_TRUE(session.state().messages.empty());
}

struct OwnedDialog {
    DWORD process;
    HWND found = nullptr;
};

// The folder options window: the program's window that holds the help button.
HWND FolderOptionsWindow(DWORD process)
{
    OwnedDialog search{process};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& search = *reinterpret_cast<OwnedDialog*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            // GetDlgItem gives null for a window without such a child, so the program's other
            // windows are passed over; the first match ends the enumeration.
            if (owner == search.process && GetDlgItem(window, kFolderOptionsHelp)) {
                search.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST_F(HelpWindowTest, SystemMenuOpensTheHelp)
{
    QuillonSession session;
    ASSERT_TRUE(session.send("syscommand " + std::to_string(kSystemMenuHelp)));
    EXPECT_TRUE(WaitForHelpWindow(session)) << "the system menu's Help opened nothing";
}

TEST_F(HelpWindowTest, FolderOptionsHelpButtonOpensTheHelp)
{
    QuillonSession session;
    ASSERT_TRUE(session.send("press " + std::to_string(kFolderOptionsButton)));
    HWND options = nullptr;
    // The window appears some time after the press, so it is polled for up to 10 seconds of
    // sleeps.
    for (DWORD waited = 0; waited < 10000 && !options; waited += 50) {
        options = FolderOptionsWindow(GetProcessId(session.process()));
        Sleep(50);
    }
    ASSERT_TRUE(options) << "the folder options window did not open";
    // Posted, not sent, so the test does not block while the program handles the click. The
    // message has the form a real button gives its parent, with the control's handle in the last
    // parameter.
    PostMessageW(options, WM_COMMAND, MAKEWPARAM(kFolderOptionsHelp, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(options, kFolderOptionsHelp)));
    EXPECT_TRUE(WaitForHelpWindow(session)) << "the help button opened nothing";
}

TEST_F(HelpWindowTest, MissingHelpFileIsTold)
{
    TempDir emptyFolder;
    // Declared before the session so that the program starts with the changed folder. Destruction
    // runs in reverse: the session goes first, then the old value returns, then the empty folder
    // is removed.
    StoredProgramFolder folder(Utf8(emptyFolder.path()));
    QuillonSession session;
    ASSERT_TRUE(session.send("key " + std::to_string(kKeyF1)));
    ASSERT_TRUE(session.waitUntil([](const ProgramState& state) { return !state.messages.empty(); }, 10000));
    EXPECT_EQ(session.state().messages.back().second, kMissingHelp);
    // An absence cannot be waited for, so a help window opened by mistake gets half a second to
    // appear before the count.
    Sleep(500);
    EXPECT_EQ(FindHelpWindows(session).count, 0);
}

}
}
