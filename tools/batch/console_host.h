/*
 * Declares the one object that serves both the adding of rows and the driver. AddItems can use it
 * before any driver exists; attach() then names the driver and run() drives it to the end of the
 * list. Overrides with an empty body belong to windows, menus and the tray, which a terminal does
 * not have.
 */
#pragma once

#include "core/rows/add_items.h"
#include "core/driver/driver.h"
#include "core/driver/message_queue.h"

#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>

namespace quillon::batch {

// The driver's window for a terminal: information lines on standard output,
// a progress line on standard error, the password prompt on the terminal.
// Quiet, it shows neither line; `linePrefix` goes before each information line.
class ConsoleHost : public DriverHost, public AddItemsHost {
public:
    ConsoleHost(bool passwordPrompt, bool quiet, std::function<std::string()> linePrefix)
        : passwordPrompt_(passwordPrompt), quiet_(quiet), linePrefix_(std::move(linePrefix)) {}

    // Keeps a pointer without owning the driver, which must therefore outlive every later addLine
    // call.
    void attach(const Driver& driver) { driver_ = &driver; }
    // Drives the list until it has ended; Ctrl+C (the flag) aborts it.
    void run(Driver& driver, const std::atomic<bool>& interrupted);

    void addLine(std::string_view file, std::string_view text, int kind, bool force) override;

    // Only queues the message; run() handles it later on its own thread.
    void post(EngineMessage message) override { queue_.post(message); }
    void startWorker(std::function<void()> job) override { worker_.start(std::move(job)); }
    std::optional<std::string> askPassword(const PasswordDialogRequest& request) override;
    void showError(const std::string& text) override;
    void setTaskbarProgress(int percent) override;
    void clearTaskbarProgress() override;

    void beginRun() override {}
    void endRun() override {}
    void focusJobList() override {}
    void closePopupMenu() override {}
    void hideBigReports() override {}
    void errorReportChanged() override {}
    void showCleanupReports() override {}
    void showAllInfoLines() override {}
    void clearInfoLines() override {}
    // No timer is needed, because run() calls ProgressTick() whenever its wait for a message runs
    // out.
    void startProgressTimers() override {}
    void stopProgressTimers() override {}
    void resumeProgressTimers() override {}
    void setTaskbarOverlay(TaskbarOverlay) override {}
    void updateTraySummary() override {}
    bool hiddenInTray() const override { return false; }
    void restoreWindow() override {}
    void closeProgram() override {}

    void postWrongTypesMessage() override;
    void postSameSetMessage() override;
    void postBatchAdded() override {}
    void bringToFront() override {}
    bool presetLaunchPending() const override { return false; }
    void clearPresetLaunch() override {}
    void startProcessing() override {}

private:
    const bool passwordPrompt_;
    const bool quiet_;
    // May be empty; addLine then puts nothing before the text.
    const std::function<std::string()> linePrefix_;
    const Driver* driver_ = nullptr;
    // Guards both output streams together with the two progress fields below.
    std::mutex outputMutex_;
    // True while a percentage stands on the terminal's current line; only then does shownPercent_
    // count.
    bool progressShown_ = false;
    int shownPercent_ = 0;
    // Declared before worker_ and so destroyed after it: the queue still exists while the worker
    // is being torn down.
    MessageQueue queue_;
    WorkerThread worker_;
};

}
