// The folder options pop-up in the real program: its round help button.
#include "quillon_session.h"

#include <gtest/gtest.h>

namespace quillon::test {
namespace {

constexpr int kFolderOptionsButton = 1053;
constexpr int kHelpButton = 1070;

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

TEST(FolderOptionsWindow, HelpButtonIsRound)
{
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    // The pop-up opens above and left of the window's corner: room for it on the screen.
    SetWindowPos(quillon.window(), nullptr, 120, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PostMessageW(quillon.window(), WM_COMMAND, MAKEWPARAM(kFolderOptionsButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(quillon.window(), kFolderOptionsButton)));
    HWND options = nullptr;
    for (int waited = 0; !options && waited < 10000; waited += 50) {
        Sleep(50);
        options = FindWindowWithControl(quillon.process(), kHelpButton);
    }
    ASSERT_NE(options, nullptr) << "the folder options window did not show";
    RedrawWindow(options, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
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

}
}
