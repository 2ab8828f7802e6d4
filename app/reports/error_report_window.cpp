/*
 * Turns the error entries of a job list into pairs of text and picture index and passes them to
 * BigReport for display. The pictures come from a borrowed status image list, which make stores
 * before it creates the window because onInit attaches it to the list.
 */
#include "app/reports/error_report_window.h"

#include "app/res/resource.h"
#include "settings/window_placement.h"

namespace quillon::app {

CErrorReport::CErrorReport() : BigReport(IDC_ERROR_REPORT_LIST, settings::windowpos::kErrorReport) {}

CErrorReport::~CErrorReport()
{
    if (hwnd_)
        DestroyWindow(hwnd_);
}

void CErrorReport::make(HWND owner, HIMAGELIST statusImages)
{
    statusImages_ = statusImages;
    makeWindow(owner, IDD_ERROR_REPORT);
}

bool CErrorReport::onInit()
{
    SendMessageW(list(), LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(statusImages_));
    return BigReport::onInit();
}

void CErrorReport::fill(const JobList& list, int filter, const ErrorEntriesOf& entriesOf)
{
    // Kept so that the report can later tell which row, or all rows, it shows.
    filter_ = filter;
    const ErrorReportLines report = BigErrorReportLines(list, filter, entriesOf);
    std::vector<std::pair<std::string, int>> lines;
    for (const ErrorReportLine& line : report.lines)
        lines.emplace_back(line.text, ErrorReportImage(line.picture));
    setLines(lines, report.measured);
}

}
