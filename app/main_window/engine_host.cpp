/*
 * Forwards what the driver and the adding of items ask for to the main window and its parts: the
 * info box, the reports, the timers and the tray. EngineHost serves the driver and AddingHost
 * serves AddItems; neither keeps state besides the window reference. Lines from AddingHost enter
 * the driver's info lines first, while EngineHost writes straight to the window.
 */
#include "app/main_window/engine_host.h"

#include "app/main_window/main_window.h"
#include "app/password/password_prompts.h"

namespace quillon::app {

// The driver has applied the show level and the abort rule.
void EngineHost::addLine(std::string_view file, std::string_view text, int kind, bool)
{
    window_.writeInfoLine(file, text, kind);
}

void AddingHost::addLine(std::string_view file, std::string_view text, int kind, bool force)
{
    // Not written to the window directly, or the line would bypass the driver's filter; force goes
    // along for that filter to judge.
    window_.driver().infoLines().addLine(file, text, kind, force);
}

void EngineHost::post(EngineMessage message)
{
    window_.postEngineMessage(message);
}

void EngineHost::startWorker(std::function<void()> job)
{
    window_.startWorker(std::move(job));
}

std::optional<std::string> EngineHost::askPassword(const PasswordDialogRequest& request)
{
    // A menu still open is ended before the password dialog comes up over the same window.
    window_.endOpenMenu();
    return PasswordPrompts::instance().ask(window_.hwnd(), request);
}

void EngineHost::showError(const std::string& text)
{
    window_.showError(text);
}

void EngineHost::beginRun()
{
    window_.beginRun();
}

void EngineHost::endRun()
{
    window_.endRun();
}

void EngineHost::focusJobList()
{
    window_.focusJobList();
}

void EngineHost::hideBigReports()
{
    window_.reports().hideBoth();
}

// Called by the worker that recorded the error.
void EngineHost::errorReportChanged()
{
    // A refresh is only requested here, because this runs on the worker's thread and not on the
    // window's.
    window_.reports().requestErrorRefresh();
}

void EngineHost::showCleanupReports()
{
    window_.reports().ShowCleanupReport(kReportAllRowsOfTheRun);
}

void EngineHost::showAllInfoLines()
{
    window_.showAllInfoLines();
}

void EngineHost::clearInfoLines()
{
    window_.clearInfoLines();
}

void EngineHost::startProgressTimers()
{
    // The progress timer and the tray animation start, stop and resume as a pair.
    window_.startProgressTimer();
    window_.tray().startAnimation();
}

void EngineHost::stopProgressTimers()
{
    window_.stopProgressTimer();
    window_.tray().stopAnimation();
}

void EngineHost::resumeProgressTimers()
{
    // Differs from a start only in the tray, where the animation is resumed.
    window_.startProgressTimer();
    window_.tray().resumeAnimation();
}

void EngineHost::setTaskbarOverlay(TaskbarOverlay overlay)
{
    window_.tray().taskbar().setOverlay(overlay, window_.jobList());
}

void AddingHost::setTaskbarOverlay(TaskbarOverlay overlay)
{
    window_.tray().taskbar().setOverlay(overlay, window_.jobList());
}

void EngineHost::setTaskbarProgress(int percent)
{
    window_.tray().taskbar().setProgress(percent);
}

void EngineHost::clearTaskbarProgress()
{
    window_.tray().taskbar().clearProgress();
}

void EngineHost::updateTraySummary()
{
    window_.tray().summarize();
}

bool EngineHost::hiddenInTray() const
{
    return window_.tray().icon().shown();
}

void EngineHost::restoreWindow()
{
    window_.restoreAndBringToFront();
}

void EngineHost::closeProgram()
{
    window_.closeProgram();
}

void AddingHost::postWrongTypesMessage()
{
    // 1 selects the wrong-types text in MainWindow::showQueuedMessage, 2 below the same-set text.
    // They are posted so that no message box opens in the middle of adding.
    window_.postAddItemsMessage(1);
}

void AddingHost::postSameSetMessage()
{
    window_.postAddItemsMessage(2);
}

void AddingHost::bringToFront()
{
    window_.restoreAndBringToFront();
}

bool AddingHost::presetLaunchPending() const
{
    return window_.presetLaunchPending();
}

void AddingHost::clearPresetLaunch()
{
    window_.clearPresetLaunch();
}

void AddingHost::startProcessing()
{
    window_.startProcessing();
}

}
