/*
 * Opens, refills and hides the two big reports on behalf of the main window. Worker errors come in
 * through requestErrorRefresh, which posts a registered message; onMessage receives it on the
 * window thread and refills the run's error report. The cleanup report's button leads back to
 * deleteRemaining, which works on the rows that report currently shows.
 */
#include "app/reports/report_windows.h"

#include "app/main_window/main_window.h"
#include "core/cleanup/delete_remaining.h"

namespace quillon::app {

void CReportWindows::create()
{
    refreshMessage_ = RegisterWindowMessageW(L"Quillon.ErrorReportChanged");
    errorReport_.make(window_.hwnd(), window_.jobListControl().statusImages());
}

void CReportWindows::ShowErrorReport(int row)
{
    errorReport_.make(window_.hwnd(), window_.jobListControl().statusImages());
    const Driver& driver = window_.driver();
    errorReport_.fill(window_.jobList(), row,
                      [&driver](const CListItem& item) { return driver.ErrorEntriesOf(item); });
    // The fill above runs in every case, but a run's report already on screen is not activated
    // again, so refreshes during a run don't take the focus.
    if (row != kReportAllRowsOfTheRun || !errorReport_.shown())
        errorReport_.show();
}

void CReportWindows::ShowCleanupReport(int row)
{
    const JobList& list = window_.jobList();
    if (row == kReportAllRowsOfTheRun && CleanupReportLines(list, row).empty())
        return;
    cleanupReport_.make(window_.hwnd(), [this] { deleteRemaining(); });
    // Set before the early return below, so a report already on screen follows the setting too.
    cleanupReport_.activateTooltips(list.settings().ShowTooltips != 0);
    if (row == kReportAllRowsOfTheRun && cleanupReport_.shown())
        return;
    cleanupReport_.fill(list, row);
    cleanupReport_.show();
}

void CReportWindows::deleteRemaining()
{
    JobList& list = window_.jobList();
    // Read once, so the deletion, the refill and the final check all cover the same rows.
    const int filter = cleanupReport_.filter();
    for (int row : DeleteRemaining(list, filter, list.settings()))
        list.view().redrawRow(row);
    cleanupReport_.fill(list, filter);
    if (list.idle())
        window_.tray().taskbar().setOverlay(TaskbarOverlay::Result, list);
    if (CleanupReportLines(list, filter).empty())
        cleanupReport_.hideSoon();
}

void CReportWindows::activateTooltips(bool on)
{
    cleanupReport_.activateTooltips(on);
}

void CReportWindows::hideBoth()
{
    errorReport_.hide();
    cleanupReport_.hide();
}

void CReportWindows::requestErrorRefresh()
{
    // Only the caller that turns the flag from false to true posts: ten errors before the message
    // is handled cause one refresh.
    if (!refreshPending_.exchange(true))
        PostMessageW(window_.hwnd(), refreshMessage_, 0, 0);
}

bool CReportWindows::onMessage(UINT message)
{
    // refreshMessage_ is 0 until create has run, and 0 is also WM_NULL, which must not count as a
    // refresh.
    if (message == 0 || message != refreshMessage_)
        return false;
    // Cleared before the fill: an error recorded during it then posts a new message instead of
    // being missed.
    refreshPending_ = false;
    ShowErrorReport(kReportAllRowsOfTheRun);
    return true;
}

bool CReportWindows::dialogMessage(MSG& message)
{
    for (HWND report : {errorReport_.hwnd(), cleanupReport_.hwnd()}) {
        if (report && IsWindowVisible(report) && IsDialogMessageW(report, &message))
            return true;
    }
    return false;
}

}
