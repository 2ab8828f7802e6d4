/*
 * Loads prepared lines into a one-column list and shows it modally, or builds the window hidden
 * and reads its rows back. Both routes pass through onInit, which attaches the pictures and the
 * column before fill adds the rows and sets the final width. The two derived classes supply only a
 * Look and their lines. The window's placement is saved while it is being destroyed, unless
 * shownLines has switched that off.
 */
#include "app/reports/compact_report.h"

#include "app/res/resource.h"
#include "app/win/saved_placement.h"
#include "platform/text.h"
#include "settings/window_placement.h"

#include <algorithm>

namespace quillon::app {

// At this point onMessage still resolves to this class and look_ is still alive, so the WM_DESTROY
// sent from here can save the placement. In the base destructor neither would hold.
CompactReport::~CompactReport()
{
    if (hwnd_)
        DestroyWindow(hwnd_);
}

void CompactReport::showModal(HWND owner)
{
    runModal(owner, look_.templateId);
}

std::vector<ReportLine> CompactReport::shownLines()
{
    std::vector<ReportLine> lines;
    // A window nobody saw leaves the user's placement alone.
    keepPlacement_ = false;
    // An empty result can therefore also mean that the window could not be made.
    if (!create(nullptr, look_.templateId))
        return lines;
    HWND list = item(look_.listId);
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // A longer line comes back cut to 1023 characters, as the last place holds the terminating
        // null.
        wchar_t text[1024] = {};
        LVITEMW line{};
        line.mask = LVIF_TEXT | LVIF_IMAGE;
        line.iItem = i;
        line.pszText = text;
        line.cchTextMax = static_cast<int>(std::size(text));
        SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&line));
        lines.push_back({platform::toUtf8(text), line.iImage});
    }
    DestroyWindow(hwnd_);
    return lines;
}

bool CompactReport::onInit()
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const int small = GetSystemMetrics(SM_CXSMICON);
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_APPLICATION_ICON), IMAGE_ICON,
                                                     small, small, LR_SHARED)));
    HWND list = item(look_.listId);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_DOUBLEBUFFER | LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP | LVS_EX_INFOTIP);
    // A picture's position in look_.icons is the index a line's image refers to, so the order
    // matters: with {151, 383, 535}, image 1 is icon 383.
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, static_cast<int>(look_.icons.size()), 0);
    for (int id : look_.icons) {
        HICON icon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(id), IMAGE_ICON, 16, 16, 0));
        ImageList_AddIcon(images, icon);
        // The image list keeps its own copy, and this icon was loaded without LR_SHARED, so it has
        // to be destroyed here. The shared window icon above must not be.
        DestroyIcon(icon);
    }
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
    images_.reset(images);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<wchar_t*>(look_.column);
    // Provisional; fill replaces it with the measured width.
    column.cx = 100;
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    fill();
    // Restored before layout, so the list is fitted to the final client area.
    RestorePlacement(hwnd_, look_.placement);
    layout();
    return true;
}

void CompactReport::fill()
{
    HWND list = item(look_.listId);
    int index = 0;
    for (const ReportLine& line : lines_.lines) {
        std::wstring text = platform::toWide(line.text);
        LVITEMW row{};
        row.mask = LVIF_TEXT | LVIF_IMAGE;
        row.iItem = index++;
        // The list view copies the text on insertion, so the string may end with this turn of the
        // loop.
        row.pszText = text.data();
        row.iImage = line.image;
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&row));
    }
    // The width comes from lines_.measured, not from the rows: a widest text of 300 pixels with an
    // extraWidth of 24 gives 324. With nothing measured, only extraWidth remains.
    int widest = 0;
    for (const std::string& text : lines_.measured) {
        const std::wstring wide = platform::toWide(text);
        widest = std::max(widest, static_cast<int>(SendMessageW(list, LVM_GETSTRINGWIDTHW, 0,
                                                                reinterpret_cast<LPARAM>(wide.c_str()))));
    }
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, widest + look_.extraWidth);
}

// The list fills the window; the size grip keeps to the lower right corner.
void CompactReport::layout()
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    MoveWindow(item(look_.listId), 0, 0, client.right, client.bottom, TRUE);
    HWND grip = item(IDC_COMPACT_REPORT_GRIP);
    const int size = GetSystemMetrics(SM_CXVSCROLL);
    // HWND_TOP keeps the grip above the list, which covers the same corner. In a 400 x 300 client
    // area with a size of 17 it lands at 383, 283.
    SetWindowPos(grip, HWND_TOP, client.right - size, client.bottom - size, size, size, 0);
}

// Enter and Escape reach a dialog as IDOK and IDCANCEL, so both close the report with their own id
// as the result.
bool CompactReport::onCommand(int id, int, HWND)
{
    if (id != IDCANCEL && id != IDOK)
        return false;
    close(id);
    return true;
}

std::optional<INT_PTR> CompactReport::onMessage(UINT message, WPARAM, LPARAM)
{
    switch (message) {
    case WM_SIZE: layout(); return 0;
    case WM_DESTROY:
        // The window handle is still valid during WM_DESTROY, so its placement can still be read.
        if (keepPlacement_)
            SavePlacement(hwnd_, look_.placement);
        return std::nullopt;
    default: return std::nullopt;
    }
}

// The extra width follows the system's scroll bar: a 17 pixel bar gives 25.
CMiniErrorReport::CMiniErrorReport(const std::vector<ReportInfo>& errors)
    : CompactReport({IDD_COMPACT_ERROR_REPORT, IDC_COMPACT_ERROR_LIST, L"Errors",
                     settings::windowpos::kCompactErrorReport, {151, 383, 535},
                     GetSystemMetrics(SM_CXVSCROLL) + 8},
                    CompactErrorReportLines(errors))
{
}

CMiniCleanupReport::CMiniCleanupReport(const std::vector<ReportInfo>& failures)
    : CompactReport({IDD_COMPACT_CLEANUP_REPORT, IDC_COMPACT_CLEANUP_LIST, L"Cleanup errors",
                     settings::windowpos::kCompactCleanupReport, {IDI_APPLICATION_ICON}, 24},
                    CompactCleanupReportLines(failures))
{
}

}
