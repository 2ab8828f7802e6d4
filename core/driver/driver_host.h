#pragma once

#include "core/driver/engine_messages.h"
#include "core/info_lines.h"
#include "core/taskbar_overlay.h"

#include <functional>
#include <optional>
#include <string>

namespace quillon {

// What the password prompt shows.
struct PasswordDialogRequest {
    std::string fileName;
    bool wrongPassword = false;  // show the wrong-password line
    bool zipFile = false;
};

// What the driver needs from the window that shows it. Everything is called
// on the window thread, except addLine and errorReportChanged, which
// workers call too.
class DriverHost : public InfoLines {
public:
    // Delivers the message later on the window thread, after those posted before.
    virtual void post(EngineMessage message) = 0;
    // Runs the job on a worker thread; the driver starts one only after the
    // previous one has posted its last message.
    virtual void startWorker(std::function<void()> job) = 0;

    // Modal; nullopt for Cancel.
    virtual std::optional<std::string> askPassword(const PasswordDialogRequest& request) = 0;
    // An unexpected failure while starting a row, as an error message box.
    virtual void showError(const std::string& text) = 0;

    // The buttons of a run: editing off, Abort and Pause on; and back.
    virtual void beginRun() = 0;
    virtual void endRun() = 0;
    virtual void focusJobList() = 0;
    virtual void closePopupMenu() = 0;

    virtual void hideBigReports() = 0;
    // A row's error report grew while ShowErrorReports is on: refresh the
    // big error report and show it.
    virtual void errorReportChanged() = 0;
    virtual void showCleanupReports() = 0;
    // The restricted output is over: show every line the window holds.
    virtual void showAllInfoLines() = 0;
    // A waiting row starts: the window shows only its lines from here.
    virtual void clearInfoLines() = 0;

    // The 27 ms progress and 582 ms tray timers; the tray shows frame 10 when they start.
    virtual void startProgressTimers() = 0;
    virtual void stopProgressTimers() = 0;
    // Both timers again after the password prompt; the animation goes on where it was.
    virtual void resumeProgressTimers() = 0;
    virtual void setTaskbarOverlay(TaskbarOverlay overlay) = 0;
    virtual void setTaskbarProgress(int percent) = 0;
    virtual void clearTaskbarProgress() = 0;
    virtual void updateTraySummary() = 0;
    // The window is hidden behind its tray icon.
    virtual bool hiddenInTray() const = 0;

    // Out of the tray and to the front, unless a full-screen window has it.
    virtual void restoreWindow() = 0;
    virtual void closeProgram() = 0;
};

}
