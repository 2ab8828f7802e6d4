/*
 * Shows what a cleanup left behind, with a picture for each line and a button that calls back to
 * delete the rest. make() stores the callback and creates the window; onInit() measures the
 * template's button distances, which layoutButtons() uses at each resize. fill() turns a job list
 * into lines, building a new image list whose indexes the lines refer to, and hands them to
 * setLines() of the base class. It needs the window to exist, so make() comes first.
 */
#include "app/reports/cleanup_report_window.h"

#include "app/res/resource.h"
#include "app/win/button_icons.h"
#include "platform/text.h"
#include "settings/window_placement.h"

#include <shellapi.h>

namespace quillon::app {

namespace {

constexpr SIZE kSmallest{220, 100};
constexpr UINT_PTR kHideTimer = 1;
constexpr UINT kHidePauseMs = 100;

HICON ResourceIcon(int id)
{
    // Loaded without LR_SHARED, so the caller owns the icon; AddIcon() destroys it.
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, 16, 16, 0));
}

// The system's small icon for a name's type or for a folder; null when it has none.
HICON ShellIcon(const std::string& name, DWORD attributes)
{
    SHFILEINFOW info{};
    const std::wstring wide = platform::toWide(name);
    // SHGFI_USEFILEATTRIBUTES makes the shell go by the name and attributes alone, so the file
    // need not exist and the disk is not read.
    if (!SHGetFileInfoW(wide.c_str(), attributes, &info, sizeof(info),
                        SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES))
        return nullptr;
    return info.hIcon;
}

int AddIcon(HIMAGELIST images, HICON icon, int otherwise)
{
    if (!icon)
        return otherwise;
    const int index = ImageList_AddIcon(images, icon);
    // The image list keeps its own copy, so the icon is freed whether or not adding it worked.
    DestroyIcon(icon);
    return index < 0 ? otherwise : index;
}

}

CCleanupReport::CCleanupReport() : BigReport(IDC_CLEANUP_REPORT_LIST, settings::windowpos::kCleanupReport) {}

CCleanupReport::~CCleanupReport()
{
    // Destroyed here and not left to the base destructor: by then this class's part is gone, and
    // messages sent during destruction would no longer reach its overrides.
    if (hwnd_)
        DestroyWindow(hwnd_);
}

void CCleanupReport::make(HWND owner, std::function<void()> deleteRemaining)
{
    deleteRemaining_ = std::move(deleteRemaining);
    makeWindow(owner, IDD_CLEANUP_REPORT);
}

void CCleanupReport::setButtonPicture(int id, int icon)
{
    SetButtonPicture(item(id), icon);
}

bool CCleanupReport::onInit()
{
    RECT client{}, remove{}, close{}, listRect{};
    GetClientRect(hwnd_, &client);
    GetWindowRect(item(IDC_DELETE_REMAINING), &remove);
    GetWindowRect(item(IDC_CLEANUP_CLOSE), &close);
    GetWindowRect(list(), &listRect);
    // A RECT is converted as two points, from screen to client coordinates.
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&remove), 2);
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&close), 2);
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&listRect), 2);
    // Measured from the lower edge: a button top at 170 in a client area 200 high gives 30, so at
    // a height of 300 the button moves to 270.
    deleteFromLowerLeft_ = {remove.left, client.bottom - remove.top};
    closeFromLowerRight_ = {client.right - close.left, client.bottom - close.top};
    listMargin_ = client.bottom - listRect.bottom;
    setButtonPicture(IDC_DELETE_REMAINING, 157);
    setButtonPicture(IDC_CLEANUP_CLOSE, 162);
    tooltips_.create(hwnd_, 400, 10000);
    tooltips_.add(item(IDC_DELETE_REMAINING), "Delete remaining files and folders");
    // Comes last because the base calls layout(), which already needs the distances and the margin
    // measured above.
    return BigReport::onInit();
}

void CCleanupReport::activateTooltips(bool on)
{
    if (hwnd_)
        tooltips_.activate(on);
}

void CCleanupReport::layoutButtons(const RECT& client)
{
    SetWindowPos(item(IDC_DELETE_REMAINING), nullptr, deleteFromLowerLeft_.x, client.bottom - deleteFromLowerLeft_.y,
                 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowPos(item(IDC_CLEANUP_CLOSE), nullptr, client.right - closeFromLowerRight_.x,
                 client.bottom - closeFromLowerRight_.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CCleanupReport::fill(const JobList& list, int filter)
{
    filter_ = filter;
    // Rebuilt at every fill: one picture per listed file after the three
    // fixed ones. The list takes the new one before the old one goes.
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 8, 8);
    // The order fixes the indexes: these two become 0 and 1 and the folder becomes 2, the numbers
    // used for the lines below.
    AddIcon(images, ResourceIcon(383), 0);
    AddIcon(images, ResourceIcon(387), 0);
    // The -1 tells a failure from a real index, so that a picture from the resources can take
    // place 2 instead.
    const int folder = AddIcon(images, ShellIcon("Folder", FILE_ATTRIBUTE_DIRECTORY), -1);
    if (folder < 0)
        AddIcon(images, ResourceIcon(350), 0);
    SendMessageW(this->list(), LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
    images_.reset(images);

    std::vector<std::pair<std::string, int>> lines;
    std::vector<std::string> measured;
    for (const CleanupReportLine& line : CleanupReportLines(list, filter)) {
        // Stays 1 for every picture kind other than folder and file type.
        int image = 1;
        if (line.picture == CleanupReportPicture::Folder)
            image = 2;
        else if (line.picture == CleanupReportPicture::FileType)
            image = AddIcon(images, ShellIcon(line.file, FILE_ATTRIBUTE_NORMAL), 0);
        lines.emplace_back(line.text, image);
        measured.push_back(line.text);
    }
    setLines(lines, measured);
}

bool CCleanupReport::onCommand(int id, int code, HWND control)
{
    if (id == IDC_CLEANUP_CLOSE) {
        hide();
        return true;
    }
    if (id == IDC_DELETE_REMAINING) {
        if (deleteRemaining_)
            deleteRemaining_();
        return true;
    }
    return BigReport::onCommand(id, code, control);
}

void CCleanupReport::hideSoon()
{
    // Calling this again before the pause is over restarts it, since the timer number is the same.
    SetTimer(hwnd_, kHideTimer, kHidePauseMs, nullptr);
}

std::optional<INT_PTR> CCleanupReport::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == kHideTimer) {
        // A window timer repeats until stopped; left running, it would hide the report again after
        // a later opening.
        KillTimer(hwnd_, kHideTimer);
        hide();
        return 0;
    }
    if (message == WM_GETMINMAXINFO) {
        auto& limits = *reinterpret_cast<MINMAXINFO*>(lParam);
        // Limits the whole window including its frame, not the client area.
        limits.ptMinTrackSize = {kSmallest.cx, kSmallest.cy};
        return 0;
    }
    return BigReport::onMessage(message, wParam, lParam);
}

}
