// A Quillon.exe of its own for a test: started with the test control on,
// driven through WM_COPYDATA commands, its state read back from the file
// the control writes.
#pragma once

#include "support/product_key_lock.h"

#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quillon::test {

// One level of an open pop-up menu: its window and its entries.
struct OpenMenu {
    struct Item {
        int flags;
        int top;
        std::string text;
    };
    HWND window = nullptr;
    std::vector<Item> items;

    // The entry whose text starts with `text`; null when there is none.
    const Item* find(const std::string& text) const;
};

// The notification icon and the taskbar button as the window holds them.
struct TrayState {
    bool shown = false;
    int additions = 0;  // icons the system took
    int image = -1;     // status image, -1 the program icon
    std::string tip;
    bool taskbarButton = false;
    int overlay = -1;   // icon resource last set, 0 none, -1 never set
    int progress = -1;  // last value out of 100, -1 no progress
};

// A big report window of the main window and the lines its list holds.
struct ReportState {
    bool shown = false;
    int filter = -1;
    HWND window = nullptr;
    std::vector<std::pair<int, std::string>> lines;  // picture, text
    bool tooltips = false;                           // the cleanup report's button tip is on
};

// A row drag of the job list.
struct DragState {
    bool dragging = false;
    int hover = -1;
    unsigned zoneTimers = 0;  // one bit per auto-scroll zone whose timer runs
    int topRow = 0;           // the list's first visible row
};

struct ProgramState {
    bool busy = false;
    TrayState tray;
    // state, status, path, extract-to, preset, test, cleanup, selected, progress (-1 no bar)
    std::vector<std::vector<std::string>> rows;
    std::vector<std::pair<int, std::string>> info;   // kind, text
    std::vector<std::pair<std::string, std::string>> messages;  // caption, text
    std::vector<std::pair<int, bool>> buttons;       // id, enabled
    std::vector<OpenMenu> menus;                     // the open menu chain, top level first
    std::string tip;                                 // the job list's cell tooltip showing
    std::vector<int> columns;                        // the job list's column widths
    ReportState errorReport;
    ReportState cleanupReport;
    DragState drag;
    int automaticUpdateChecks = 0;                   // update checks that have ended
    int manualUpdateChecks = 0;
    std::string lastUpdateCheck;                     // as the settings hold it
    std::vector<std::string> opened;                 // web addresses opened
    bool presetManagerOpen = false;                  // until the presets are saved after it closed
    int presetSelected = -1;                         // the manager's selected line
    std::vector<std::string> presetLines;            // the manager's list
    std::vector<std::vector<std::string>> other;     // every other line, split at tabs

    bool buttonEnabled(int id) const;
    bool hasInfo(int kind, const std::string& part) const;
    // The rows and lines, for a failing test's message.
    std::string describe() const;
};

// A named mutex held while the object lives; test programs running side by
// side wait for each other on it.
class NamedLock {
public:
    explicit NamedLock(const wchar_t* name);
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

private:
    HANDLE mutex_;
};

// Only one main instance of Quillon runs at a time: a test that starts one
// holds this until its instance has ended.
struct MainInstanceLock : NamedLock {
    MainInstanceLock() : NamedLock(L"Quillon.Tests.MainInstance") {}
};

// The Wine user's stored settings and password list: a test that writes
// them holds this, taken before a MainInstanceLock when both are held. It is
// the settings tests' lock too, as they empty the same key.
struct StoredSettingsLock : NamedLock {
    StoredSettingsLock() : NamedLock(kProductKeyLockName) {}
};

// Starts Quillon.exe with the arguments (each quoted) and waits until its
// window shows. The process is ended when the object goes.
class QuillonSession {
public:
    // A session `hidden` takes the window as soon as it exists, for starts that never show it.
    explicit QuillonSession(const std::vector<std::wstring>& arguments = {}, bool control = true,
                            bool hidden = false);
    ~QuillonSession();
    QuillonSession(const QuillonSession&) = delete;
    QuillonSession& operator=(const QuillonSession&) = delete;

    HWND window() const { return window_; }
    HANDLE process() const { return process_.hProcess; }
    bool send(const std::string& command) const;
    ProgramState state() const;
    // Polls the state until the condition holds; false on time-out.
    bool waitUntil(const std::function<bool(const ProgramState&)>& condition, DWORD timeoutMs = 60000) const;
    // Polls the state until the list is idle again; false on time-out.
    bool waitUntilIdle(DWORD timeoutMs = 60000) const;
    // The exit code once the process has ended by itself; -1 on time-out.
    int waitForExit(DWORD timeoutMs = 30000);

private:
    MainInstanceLock lock_;
    std::filesystem::path stateFile_;
    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
};

// Starts Quillon.exe without the test control and waits for it to end.
int RunQuillonToEnd(const std::vector<std::wstring>& arguments, DWORD timeoutMs = 30000);

// The main window, whichever process shows it.
HWND FindMainWindow();

// Saves what the window shows as a 24-bit BMP file.
bool SaveWindowPicture(HWND window, const std::filesystem::path& file);

// A visible top-level window of the process with the given title, or null.
HWND FindWindowOf(HANDLE process, const std::wstring& title);

// A path as the program's commands and state file spell it.
std::string Utf8(const std::filesystem::path& path);

}
