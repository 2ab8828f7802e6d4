/*
 * Turns key presses into actions on the job list and the window. preTranslate picks out the
 * key-downs meant for the window or one of its children and passes them to onKey, which has
 * KeyCommandFor name the command and then carries it out. True means the key is used up; false
 * leaves it to the dialog.
 */
#include "app/main_window/main_window.h"

#include "app/help/show_help.h"
#include "core/job_list/list_commands.h"
#include "core/job_list/list_editing.h"
#include "core/job_list/window_keys.h"

namespace quillon::app {

// The keyboard table, before the dialog's own keys.
bool MainWindow::preTranslate(MSG& message)
{
    if (message.message != WM_KEYDOWN || !hwnd_ || (message.hwnd != hwnd_ && !IsChild(hwnd_, message.hwnd)))
        return false;
    // The high bit of GetKeyState makes its result negative while Ctrl is down, as of this message
    // and not of the present moment.
    return onKey(static_cast<int>(message.wParam), GetKeyState(VK_CONTROL) < 0);
}

bool MainWindow::onKey(int virtualKey, bool control)
{
    const std::optional<KeyCommand> command = KeyCommandFor(virtualKey, control);
    if (!command)
        return false;
    // A list command during a run is swallowed; returning false would let the dialog act on the
    // key after all.
    if (IsListCommand(*command) && !list_.idle())
        return true;
    switch (*command) {
    case KeyCommand::Swallow: return true;
    case KeyCommand::Exit:
        // During a run the key does nothing, yet still counts as taken.
        if (list_.idle())
            exitRoutine();
        return true;
    case KeyCommand::RemoveSelected: afterListEdit(RunListCommand(ListCommand::DeleteKey, list_)); return true;
    case KeyCommand::SelectAll:
        SelectAll(list_);
        SetFocus(jobList_.hwnd());
        return true;
    case KeyCommand::ResetSelected:
        afterListEdit(RunListCommand(ListCommand::ResetKey, list_));
        InvalidateRect(jobList_.hwnd(), nullptr, FALSE);
        return true;
    case KeyCommand::SkipSelected:
        SkipSelected(list_);
        host_.updateTraySummary();
        return true;
    case KeyCommand::MoveToTop: MoveToTop(list_); return true;
    case KeyCommand::MoveUp: MoveUp(list_); return true;
    case KeyCommand::MoveDown: MoveDown(list_); return true;
    case KeyCommand::MoveToBottom: MoveToBottom(list_); return true;
    case KeyCommand::FitColumns: jobList_.fitColumns(); return true;
    case KeyCommand::AnimateIcon: timers_.startIconAnimation(); return true;
    case KeyCommand::HideInTray:
        tray_.summarize();
        tray_.hideWindow();
        return true;
    case KeyCommand::Help: ShowHelp(hwnd_, ""); return true;
    }
    return false;
}

}
