#include "app/reports/error_report_window.h"

#include "app/res/resource.h"
#include "settings/window_placement.h"

namespace quillon::app {

namespace {

// Icons of the error report's pictures, in the order of ErrorReportPicture;
// 0 is a blank picture.
constexpr int kPictureIcons[] = {151, 0, 453, 308};

HICON BlankIcon(int size)
{
    const std::vector<BYTE> mask(static_cast<std::size_t>(size * size / 8), 0xFF);
    const std::vector<BYTE> colour(static_cast<std::size_t>(size * size / 8), 0x00);
    return CreateIcon(GetModuleHandleW(nullptr), size, size, 1, 1, mask.data(), colour.data());
}

}

CErrorReport::CErrorReport() : BigReport(IDC_ERROR_REPORT_LIST, settings::windowpos::kErrorReport) {}

CErrorReport::~CErrorReport()
{
    if (hwnd_)
        DestroyWindow(hwnd_);
    if (images_)
        ImageList_Destroy(images_);
}

void CErrorReport::make(HWND owner)
{
    makeWindow(owner, IDD_ERROR_REPORT);
}

bool CErrorReport::onInit()
{
    const int size = GetSystemMetrics(SM_CXSMICON);
    images_ = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, static_cast<int>(std::size(kPictureIcons)), 0);
    for (int id : kPictureIcons) {
        HICON icon = id ? static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON,
                                                        size, size, 0))
                        : BlankIcon(size);
        ImageList_AddIcon(images_, icon);
        DestroyIcon(icon);
    }
    SendMessageW(list(), LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images_));
    return BigReport::onInit();
}

void CErrorReport::fill(const JobList& list, int filter, const ErrorEntriesOf& entriesOf)
{
    filter_ = filter;
    const ErrorReportLines report = BigErrorReportLines(list, filter, entriesOf);
    std::vector<std::pair<std::string, int>> lines;
    for (const ErrorReportLine& line : report.lines)
        lines.emplace_back(line.text, static_cast<int>(line.picture));
    setLines(lines, report.measured);
}

}
