/*
 * Holds the shell's taskbar interface once connect() has obtained it and passes percentages on;
 * until then show() does nothing. COM must be initialised on the thread that calls connect().
 */
#include "app/quick_extract/taskbar_progress.h"

namespace quillon::app {

UINT TaskbarProgress::buttonCreatedMessage()
{
    static const UINT message = RegisterWindowMessageW(L"TaskbarButtonCreated");
    return message;
}

void TaskbarProgress::connect()
{
    release();
    ITaskbarList3* taskbar = nullptr;
    if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                reinterpret_cast<void**>(&taskbar))))
        return;
    if (FAILED(taskbar->HrInit())) {
        taskbar->Release();
        return;
    }
    // Stored only after HrInit() has succeeded, so a non-null taskbar_ is ready for use.
    taskbar_ = taskbar;
}

void TaskbarProgress::show(HWND window, int percent)
{
    if (taskbar_)
        taskbar_->SetProgressValue(window, static_cast<ULONGLONG>(percent), 100);
}

void TaskbarProgress::release()
{
    if (taskbar_)
        taskbar_->Release();
    taskbar_ = nullptr;
}

}
