/*
 * Puts check-box pictures into two columns of a list view's header and works out where the header
 * paints them, so that clicks and tooltips can be matched to them. attach comes first, since it
 * stores the header window and the column indexes the other methods read, with -1 for a column
 * that has no box. boxRect is the single source of geometry for hit tests and tip areas. The
 * tooltip window keeps its own copy of each area, so moveTips must run after a column width
 * changes.
 */
#include "app/job_list/header_boxes.h"

#include "core/display/cell_tips.h"
#include "core/display/column_fitting.h"
#include "core/display/job_list_cells.h"
#include "platform/text.h"

#include <commctrl.h>
#include <uxtheme.h>
#include <versionhelpers.h>

#include <algorithm>
#include <string>

namespace quillon::app {

namespace {

constexpr int kBoxSize = 16;

}

HeaderBoxes::~HeaderBoxes()
{
    if (tips_)
        DestroyWindow(tips_);
}

void HeaderBoxes::attach(HWND list, HIMAGELIST pictures, int testColumn, int cleanupColumn)
{
    list_ = list;
    header_ = ListView_GetHeader(list);
    Header_SetImageList(header_, pictures);
    testColumn_ = testColumn;
    cleanupColumn_ = cleanupColumn;
    tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, GetParent(list), nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    addTip(testColumn_, kTestHeaderTip);
    addTip(cleanupColumn_, kCleanupHeaderTip);
}

void HeaderBoxes::addTip(int column, const char* text)
{
    if (column < 0)
        return;
    std::wstring wide = platform::toWide(text);
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // With TTF_SUBCLASS the tooltip watches the header's mouse messages itself, so nobody has to
    // relay them.
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = header_;
    // The column index is the tool's id; moveTips finds the tool again by this id and the header
    // window.
    tool.uId = static_cast<UINT_PTR>(column);
    tool.rect = boxRect(column);
    tool.lpszText = wide.data();
    SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void HeaderBoxes::moveTips()
{
    for (int column : {testColumn_, cleanupColumn_}) {
        if (column < 0)
            continue;
        TOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.hwnd = header_;
        tool.uId = static_cast<UINT_PTR>(column);
        tool.rect = boxRect(column);
        SendMessageW(tips_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void HeaderBoxes::activateTips(bool on)
{
    SendMessageW(tips_, TTM_ACTIVATE, on ? TRUE : FALSE, 0);
}

void HeaderBoxes::setPicture(int column, int picture)
{
    if (column < 0)
        return;
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    // The present format is read first so that bits such as the title's alignment survive the
    // write below.
    Header_GetItem(header_, column, &item);
    item.mask = HDI_FORMAT | HDI_IMAGE;
    // The picture must stand left of the title, because boxRect measures from the item's left
    // edge.
    item.fmt = (item.fmt & ~HDF_BITMAP_ON_RIGHT) | HDF_IMAGE | HDF_STRING;
    item.iImage = picture;
    Header_SetItem(header_, column, &item);
}

void HeaderBoxes::show(bool testOn, bool cleanupOn, bool running)
{
    setPicture(testColumn_, HeaderBoxPicture(testOn, running));
    setPicture(cleanupColumn_, HeaderBoxPicture(cleanupOn, running));
    InvalidateRect(header_, nullptr, FALSE);
}

bool HeaderBoxes::oldThemed() const
{
    return !IsWindowsVistaOrGreater() && GetWindowTheme(header_) != nullptr;
}

int HeaderBoxes::margin() const
{
    const int bitmapMargin = static_cast<int>(SendMessageW(header_, HDM_GETBITMAPMARGIN, 0, 0));
    return bitmapMargin + (oldThemed() ? kOldThemedHeaderExtra : 0);
}

// Where the header draws an item's picture: its bitmap margin in from the
// item's left edge, centred on the item's height.
RECT HeaderBoxes::boxRect(int column) const
{
    if (column < 0 || (column != testColumn_ && column != cleanupColumn_))
        return RECT{};
    RECT item{};
    Header_GetItemRect(header_, column, &item);
    const int left = item.left + margin();
    // An item from 0 to 24 puts the box at 12 - 8 = 4; in one lower than 16 pixels the box starts
    // at the item's top instead of above it.
    const int top = std::max<int>(item.top, (item.top + item.bottom) / 2 - kBoxSize / 2);
    return RECT{left, top, left + kBoxSize, top + kBoxSize};
}

int HeaderBoxes::boxAt(POINT point) const
{
    for (int column : {testColumn_, cleanupColumn_}) {
        const RECT box = boxRect(column);
        if (column >= 0 && PtInRect(&box, point))
            return column;
    }
    return -1;
}

}
