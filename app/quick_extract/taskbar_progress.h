#pragma once

#include <windows.h>
#include <shobjidl.h>

namespace quillon::app {

// The progress shown on the window's taskbar button (Windows 7 and later).
// The interface exists only after the taskbar has announced the button with
// "TaskbarButtonCreated"; until then, and where it never does, nothing is shown.
class TaskbarProgress {
public:
    TaskbarProgress() = default;
    TaskbarProgress(const TaskbarProgress&) = delete;
    TaskbarProgress& operator=(const TaskbarProgress&) = delete;
    ~TaskbarProgress() { release(); }

    // The registered number of "TaskbarButtonCreated".
    static UINT buttonCreatedMessage();

    // The button was (re)created: a fresh interface replaces any earlier one.
    void connect();
    bool connected() const { return taskbar_ != nullptr; }
    // Out of 100.
    void show(HWND window, int percent);
    // The interface, for the main window's thumbnail buttons and badge; null until connected.
    ITaskbarList3* list() const { return taskbar_; }

private:
    void release();

    ITaskbarList3* taskbar_ = nullptr;
};

}
