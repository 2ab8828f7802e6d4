/*
 * Opens the extract-to menu and the row menu and carries out the choice. Each way in finds a
 * screen position and ends in show, which waits for the menu, gives the chosen entry to
 * menus::CarryOut and reports changed rows through the callback from attach. CarryOut also
 * receives this object, whose remaining methods pick folders, open files and show reports. open_
 * is set only while a menu is up.
 */
#include "app/menus/list_menus.h"

#include "app/menus/folder_picker.h"
#include "app/menus/menu_windows.h"
#include "app/reports/report_windows.h"
#include "core/job_list/job_list.h"
#include "core/menus/extract_to_menu.h"
#include "core/menus/row_menu.h"
#include "core/rows/path_names.h"
#include "core/run_list/file_manager.h"
#include "settings/history.h"

#include <commctrl.h>

namespace quillon::app {

namespace {

// A right press outside an open menu is made again on the window beneath
// it, ours or another program's, as a click that arrives after the menu has
// gone.
void PressAgain(POINT screen)
{
    HWND under = WindowFromPoint(screen);
    if (!under)
        return;
    POINT client = screen;
    ScreenToClient(under, &client);
    // Mouse messages carry client coordinates of the window that receives them, hence the
    // conversion for `under`.
    const LPARAM at = MAKELPARAM(client.x, client.y);
    PostMessageW(under, WM_RBUTTONDOWN, MK_RBUTTON, at);
    PostMessageW(under, WM_RBUTTONUP, 0, at);
}

}

void ListMenus::attach(HWND owner, HWND listWindow, std::function<void()> clearInfo,
                       std::function<void(const RowsChanged&)> rowsChanged)
{
    owner_ = owner;
    listWindow_ = listWindow;
    clearInfo_ = std::move(clearInfo);
    rowsChanged_ = std::move(rowsChanged);
}

void ListMenus::pruneHistory()
{
    settings::TrimHistory(settings_.history, [](const std::string& path) { return IsFolder(path); });
}

void ListMenus::showExtractToMenu()
{
    pruneHistory();
    POINT at{};
    GetCursorPos(&at);
    show(menus::ExtractToMenu(settings_.history), at);
}

void ListMenus::rightClick(POINT client, bool control)
{
    LVHITTESTINFO hit{};
    hit.pt = client;
    const int row = ListView_HitTest(listWindow_, &hit);
    // Comes before the checks below, so the selection is dealt with even when no menu opens; row
    // is -1 when the press hits no row.
    menus::RightClickSelection(list_, row, control);
    RECT inside{};
    GetClientRect(listWindow_, &inside);
    if (!PtInRect(&inside, client) || list_.rowCount() == 0)
        return;
    POINT screen = client;
    ClientToScreen(listWindow_, &screen);
    showRowMenu(screen);
}

void ListMenus::menuKey()
{
    if (list_.rowCount() == 0)
        return;
    const int focused = ListView_GetNextItem(listWindow_, -1, LVNI_FOCUSED);
    RECT rect{};
    // Without a focused row, or when its label has no rectangle, the menu opens at the bottom left
    // of the list's client area.
    if (focused < 0 || !ListView_GetItemRect(listWindow_, focused, &rect, LVIR_LABEL))
        GetClientRect(listWindow_, &rect);
    POINT screen{rect.left + 8, rect.bottom};
    ClientToScreen(listWindow_, &screen);
    showRowMenu(screen);
}

void ListMenus::showRowMenu(POINT screen)
{
    // During a run the menu takes the history as it stands.
    if (list_.idle())
        pruneHistory();
    show(menus::RowMenu(list_, settings_.history), screen);
}

void ListMenus::show(const menus::MenuModel& model, POINT screen)
{
    // A second call can arrive while open below is still waiting; it is dropped, as is a menu
    // without entries.
    if (open_ || model.entries.empty())
        return;
    MenuWindows windows(model);
    std::optional<POINT> rightPress;
    // The press is only noted here. It is sent on at the very end, after open_ is cleared, so that
    // a menu it brings up is not turned away by the check above.
    windows.top().setOutsideRightPress([&rightPress](POINT at) { rightPress = at; });
    open_ = &windows.top();
    const int value = windows.top().open(screen);
    open_ = nullptr;
    const menus::RCM_Item& chosen = model.itemFor(value);
    const RowsChanged changed = menus::CarryOut(chosen, list_, settings_, *this);
    if (menus::ChangesRows(chosen) && rowsChanged_)
        rowsChanged_(changed);
    if (chosen.action == menus::action::kSelectAll)
        SetFocus(listWindow_);
    InvalidateRect(listWindow_, nullptr, FALSE);
    if (rightPress)
        PressAgain(*rightPress);
}

void ListMenus::end()
{
    // Leaves open_ alone; show clears it when open returns.
    if (open_)
        open_->end();
}

std::optional<std::string> ListMenus::pickFolder(const std::string& start)
{
    return PickExtractToFolder(owner_, start);
}

void ListMenus::openFolder(const std::string& folder)
{
    OpenFolder(folder, false);
}

void ListMenus::runFile(const std::string& file)
{
    RunFile(file);
}

void ListMenus::showErrorReport(int row)
{
    // The row is looked up first, so a number that no longer has a row shows nothing.
    if (reports_ && list_.rowAt(row))
        reports_->ShowErrorReport(row);
}

void ListMenus::showCleanupReport(int row)
{
    if (reports_ && list_.rowAt(row))
        reports_->ShowCleanupReport(row);
}

void ListMenus::listEmptied()
{
    if (clearInfo_)
        clearInfo_();
}

}
