/*
 * Declares the two adapters through which the core reaches the main window without knowing its
 * class. Both hold a plain reference, so the window must outlive them. They share some calls, such
 * as the taskbar overlay, but differ in addLine: one is the end of a line's way, the other its
 * entrance.
 */
#pragma once

#include "core/rows/add_items.h"
#include "core/driver/driver_host.h"

namespace quillon::app {

class MainWindow;

// The driver's view of the main window.
class EngineHost : public DriverHost {
public:
    explicit EngineHost(MainWindow& window) : window_(window) {}

    void addLine(std::string_view file, std::string_view text, int kind, bool force) override;
    void post(EngineMessage message) override;
    void startWorker(std::function<void()> job) override;
    std::optional<std::string> askPassword(const PasswordDialogRequest& request) override;
    void showError(const std::string& text) override;
    void beginRun() override;
    void endRun() override;
    void focusJobList() override;
    // Empty here: menus are ended by MainWindow::endRun and by askPassword.
    void closePopupMenu() override {}
    void hideBigReports() override;
    void errorReportChanged() override;
    void showCleanupReports() override;
    void showAllInfoLines() override;
    void clearInfoLines() override;
    void startProgressTimers() override;
    void stopProgressTimers() override;
    void resumeProgressTimers() override;
    void setTaskbarOverlay(TaskbarOverlay overlay) override;
    void setTaskbarProgress(int percent) override;
    void clearTaskbarProgress() override;
    void updateTraySummary() override;
    bool hiddenInTray() const override;
    void restoreWindow() override;
    void closeProgram() override;

private:
    // Not owned; MainWindow is only forward-declared here, so calls on it belong in the .cpp file.
    MainWindow& window_;
};

// What adding items needs of the main window; its lines pass the driver's
// show level and abort rule like every other line.
class AddingHost : public AddItemsHost {
public:
    explicit AddingHost(MainWindow& window) : window_(window) {}

    void addLine(std::string_view file, std::string_view text, int kind, bool force) override;
    void postWrongTypesMessage() override;
    void postSameSetMessage() override;
    // Nothing to post: MainWindow::addPaths calls AddItems directly and updates the tray summary
    // when it returns.
    void postBatchAdded() override {}
    void bringToFront() override;
    void setTaskbarOverlay(TaskbarOverlay overlay) override;
    bool presetLaunchPending() const override;
    void clearPresetLaunch() override;
    void startProcessing() override;

private:
    MainWindow& window_;
};

}
