#pragma once

#include "app/reports/cleanup_report_window.h"
#include "app/reports/error_report_window.h"

#include <atomic>

namespace quillon::app {

class MainWindow;

// The main window's two big reports. Everything runs on the window thread
// except requestErrorRefresh, which a worker calls when it records an
// error: the refresh is carried over to the window thread, so two fills of
// one report never overlap.
class CReportWindows {
public:
    explicit CReportWindows(MainWindow& window) : window_(window) {}

    // The error report is made, hidden, with the main window.
    void create();
    // A row's report, shown and activated; with kReportAllRowsOfTheRun the
    // run's report, shown when it is not on screen yet.
    void ShowErrorReport(int row);
    // Nothing for the run's report when no row of the run failed cleanup,
    // and the run's report on screen is not filled again.
    void ShowCleanupReport(int row);
    // A run starts.
    void hideBoth();
    // ShowTooltips changed.
    void activateTooltips(bool on);

    void requestErrorRefresh();
    // The carried-over refresh; false for other messages.
    bool onMessage(UINT message);
    // Escape and the keyboard in a report on screen.
    bool dialogMessage(MSG& message);

    const CErrorReport& errorReport() const { return errorReport_; }
    const CCleanupReport& cleanupReport() const { return cleanupReport_; }

private:
    void deleteRemaining();

    MainWindow& window_;
    CErrorReport errorReport_;
    CCleanupReport cleanupReport_;
    UINT refreshMessage_ = 0;
    std::atomic<bool> refreshPending_{false};
};

}
