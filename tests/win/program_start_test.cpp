// Quillon.exe starts, shows its main window and ends cleanly when the
// window is closed; it carries the application icon.
#include "quillon_session.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// The name is matched as a whole by FindWindowW, so it must equal the class name the program
// registers, character for character.
constexpr wchar_t kMainWindowClass[] = L"Quillon_IOTRESTY21946QW67_SINGLE_INSTANCE_APP";
// Applies once to finding the window and again to waiting for the exit, so the close test can take
// about 40 seconds before it fails.
constexpr DWORD kTimeoutMs = 20000;

// The window exists a moment before it is shown.
HWND waitForVisibleWindow(const wchar_t* className, const wchar_t* title)
{
    // Counts the sleeps and not the time of the calls between them: 20000 / 20 gives 1000 tries.
    for (DWORD waited = 0; waited < kTimeoutMs; waited += 20) {
        HWND window = FindWindowW(className, title);
        if (window && IsWindowVisible(window))
            return window;
        Sleep(20);
    }
    return nullptr;
}

TEST(ProgramStart, ShowsMainWindowAndEndsOnClose)
{
    // The search below goes by class and title without comparing process ids, so a second
    // instance's window would match as well; the lock is held until the test returns.
    quillon::test::MainInstanceLock onlyInstance;
    // The quotes keep a path with spaces in one piece. CreateProcessW may write into the command
    // line, so it gets a string of its own.
    std::wstring commandLine = L"\"" + std::wstring(L"" QUILLON_PROGRAM) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process))
        << "error " << GetLastError();

    HWND window = waitForVisibleWindow(kMainWindowClass, L"Quillon 2.0");
    ASSERT_NE(window, nullptr);

    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(process.hProcess, kTimeoutMs), WAIT_OBJECT_0);
    // Starts at 1 so that a failed query does not pass as a clean exit.
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

TEST(ProgramStart, CarriesApplicationIconInThreeSizes)
{
    HMODULE program = LoadLibraryExW(L"" QUILLON_PROGRAM, nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(program, nullptr) << "error " << GetLastError();
    for (int size : {16, 32, 48}) {
        HICON icon = static_cast<HICON>(LoadImageW(program, MAKEINTRESOURCEW(128), IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr) << size;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bitmap{};
        GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
        EXPECT_EQ(bitmap.bmWidth, size);
        // GetIconInfo makes both bitmaps for the caller, who deletes them apart from the icon.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
    FreeLibrary(program);
}

}
