// Quillon.exe starts, shows its main window with the application icon and
// ends cleanly when the window is closed.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

constexpr wchar_t kMainWindowClass[] = L"Quillon_IOTRESTY21946QW67_SINGLE_INSTANCE_APP";
constexpr DWORD kTimeoutMs = 20000;

HWND waitForWindow(const wchar_t* className, const wchar_t* title)
{
    for (DWORD waited = 0; waited < kTimeoutMs; waited += 20) {
        if (HWND window = FindWindowW(className, title))
            return window;
        Sleep(20);
    }
    return nullptr;
}

TEST(ProgramStart, ShowsMainWindowAndEndsOnClose)
{
    std::wstring commandLine = L"\"" + std::wstring(L"" QUILLON_PROGRAM) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process))
        << "error " << GetLastError();

    HWND window = waitForWindow(kMainWindowClass, L"Quillon 2.0");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_NE(GetClassLongPtrW(window, GCLP_HICON), 0);

    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(process.hProcess, kTimeoutMs), WAIT_OBJECT_0);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

}
