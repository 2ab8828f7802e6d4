// The folder options pop-up in the real program: its round help button, and
// the boxes of the release check and of nested archives, laid out with the
// keep options and stored.
#include "dialog_state.h"
#include "quillon_session.h"
#include "stored_settings.h"

#include <gtest/gtest.h>

namespace quillon::test {
namespace {

constexpr int kFolderOptionsButton = 1053;
constexpr int kHelpButton = 1070;
constexpr int kRepairBox = 1170;
constexpr int kNestedBox = 1190;

// The process's visible top-level window that holds a control `id`.
HWND FindWindowWithControl(HANDLE process, int id)
{
    struct Search {
        DWORD process;
        int id;
        HWND found = nullptr;
    } search{GetProcessId(process), id};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner != s.process || !IsWindowVisible(window) || !GetDlgItem(window, s.id))
                return TRUE;
            s.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Opens the pop-up over the session's window; null when it does not show.
HWND OpenFolderOptions(const QuillonSession& quillon)
{
    // The pop-up opens above and left of the window's corner: room for it on the screen.
    SetWindowPos(quillon.window(), nullptr, 120, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PostMessageW(quillon.window(), WM_COMMAND, MAKEWPARAM(kFolderOptionsButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(quillon.window(), kFolderOptionsButton)));
    HWND options = nullptr;
    for (int waited = 0; !options && waited < 10000; waited += 50) {
        Sleep(50);
        options = FindWindowWithControl(quillon.process(), kHelpButton);
    }
    if (options)
        RedrawWindow(options, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return options;
}

TEST(FolderOptionsWindow, HelpButtonIsRound)
{
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    HWND options = OpenFolderOptions(quillon);
    ASSERT_NE(options, nullptr) << "the folder options window did not show";
    EXPECT_TRUE(SaveWindowPicture(options, "folder-options.bmp"));

    HWND help = GetDlgItem(options, kHelpButton);
    RECT rect{};
    GetClientRect(help, &rect);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(help, region), ERROR) << "the help button has no window region";
    EXPECT_TRUE(PtInRegion(region, rect.right / 2, rect.bottom / 2)) << "its middle is part of it";
    EXPECT_FALSE(PtInRegion(region, 0, 0)) << "its corners are cut off";
    EXPECT_FALSE(PtInRegion(region, rect.right - 1, rect.bottom - 1)) << "its corners are cut off";
    DeleteObject(region);
}

// A box of the pop-up, checked from the stored setting: its label fits beside
// it, and a click unchecks it and is stored.
void BoxShowsWholeAndItsClickIsStored(int id, const wchar_t* label, int32_t settings::SettingsRecord::*field)
{
    StoredSettingsLock settingsOwner;
    StoredSettings stored([field](settings::SettingsRecord& s) { s.*field = 1; });
    {
        QuillonSession quillon;
        ASSERT_NE(quillon.window(), nullptr);
        HWND options = OpenFolderOptions(quillon);
        ASSERT_NE(options, nullptr) << "the folder options window did not show";
        EXPECT_EQ(OverlappingControls(options), "");
        HWND box = GetDlgItem(options, id);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(IsDlgButtonChecked(options, id), BST_CHECKED);
        // The label fits beside the box in the control's font.
        wchar_t text[64] = {};
        GetWindowTextW(box, text, 64);
        EXPECT_STREQ(text, label);
        HDC dc = GetDC(box);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
        SIZE extent{};
        GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &extent);
        SelectObject(dc, old);
        ReleaseDC(box, dc);
        RECT place{};
        GetClientRect(box, &place);
        EXPECT_LE(extent.cx + GetSystemMetrics(SM_CXMENUCHECK) + 4, place.right) << "the label is cut";

        DWORD_PTR result = 0;
        SendMessageTimeoutW(box, BM_CLICK, 0, 0, SMTO_BLOCK, 5000, &result);
        EXPECT_EQ(IsDlgButtonChecked(options, id), BST_UNCHECKED);
        ASSERT_TRUE(quillon.send("close"));
        EXPECT_EQ(quillon.waitForExit(), 0);
    }
    EXPECT_EQ(LoadStoredSettings().*field, 0);
}

TEST(FolderOptionsWindow, RepairBoxShowsWholeAndItsClickIsStored)
{
    BoxShowsWholeAndItsClickIsStored(kRepairBox, L"Verify release", &settings::SettingsRecord::Repair);
}

TEST(FolderOptionsWindow, NestedBoxShowsWholeUnderVerifyReleaseAndItsClickIsStored)
{
    BoxShowsWholeAndItsClickIsStored(kNestedBox, L"Extract nested archives", &settings::SettingsRecord::Nested);
    StoredSettingsLock settingsOwner;
    StoredSettings stored([](settings::SettingsRecord& s) { s.Repair = s.Nested = 1; });
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    HWND options = OpenFolderOptions(quillon);
    ASSERT_NE(options, nullptr);
    RECT repair{}, nested{};
    GetWindowRect(GetDlgItem(options, kRepairBox), &repair);
    GetWindowRect(GetDlgItem(options, kNestedBox), &nested);
    EXPECT_GE(nested.top, repair.bottom) << "under Verify release";
    EXPECT_EQ(nested.left, repair.left);
    EXPECT_TRUE(SaveWindowPicture(options, "folder-options-nested.bmp"));
    ASSERT_TRUE(quillon.send("close"));
    EXPECT_EQ(quillon.waitForExit(), 0);
}

}
}
