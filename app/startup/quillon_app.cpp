/*
 * Decides what one start of the program does. A quick extraction keyword is handled first and ends
 * the process without touching the instance mutex. Otherwise the mutex tells whether to hand the
 * arguments to a running instance or to open the main window here. OLE stays initialised around
 * each of these paths.
 */
#include "app/startup/quillon_app.h"

#include "app/main_window/main_window.h"
#include "app/quick_extract/quick_extract_launch.h"
#include "app/res/resource.h"
#include "app/startup/hand_off.h"
#include "core/launch/launch_request.h"
#include "platform/text.h"

#include <commctrl.h>
#include <ole2.h>
#include <shellapi.h>

namespace quillon::app {

namespace {

constexpr wchar_t kInstanceMutex[] = L"{89929AAF-B4E3-4776-A5B9-23C85B29339B}";

// The dialog class the main window's template names.
bool RegisterMainWindowClass(HINSTANCE instance)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_DBLCLKS | CS_SAVEBITS | CS_BYTEALIGNWINDOW;
    windowClass.lpfnWndProc = DefDlgProcW;
    // DefDlgProcW keeps its dialog data in these extra window bytes, so a class that uses it must
    // reserve them.
    windowClass.cbWndExtra = DLGWINDOWEXTRA;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_APPLICATION_ICON));
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kMainWindowClass;
    return RegisterClassExW(&windowClass) != 0;
}

std::vector<std::string> ProgramArguments()
{
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    // Starts at 1 to leave out the program's own name. If the command line can't be split, argv is
    // null and the list stays empty.
    for (int i = 1; argv && i < count; ++i)
        arguments.push_back(platform::toUtf8(argv[i]));
    LocalFree(argv);
    return CommandLineInfo(arguments);
}

}

int RunQuillon(HINSTANCE instance)
{
    RegisterMainWindowClass(instance);
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    OleInitialize(nullptr);

    const std::vector<std::string> arguments = ProgramArguments();
    // Tested before the mutex is created, so a quick extraction runs beside an open main window
    // and is never handed over.
    if (!arguments.empty() && IsQuickExtractKeyword(arguments[0])) {
        const int result = RunQuickExtraction(arguments[0], arguments.size() > 1 ? arguments[1] : std::string());
        OleUninitialize();
        return result;
    }

    HANDLE mutex = CreateMutexW(nullptr, FALSE, kInstanceMutex);
    // The error code has to be read right after CreateMutexW, before another call changes it.
    // Access denied also means the mutex exists, only that this process may not open it.
    const bool running = GetLastError() == ERROR_ALREADY_EXISTS || (!mutex && GetLastError() == ERROR_ACCESS_DENIED);
    const bool presetStart = IsPresetStart(arguments);
    int result = 0;
    if (running) {
        HandOff(HandOffText(arguments), presetStart);
    } else {
        // The window's scope ends before OleUninitialize, so its destructor still runs with OLE
        // available.
        MainWindow window(StartCommand{arguments, presetStart});
        result = window.run();
    }
    OleUninitialize();
    // Held until here, so that a second start finds the mutex for as long as the main window runs.
    // It is null when access was denied.
    if (mutex)
        CloseHandle(mutex);
    return result;
}

}
