/*
 * Turns the window messages of a list view and its header into changes of the job rows, and
 * changes of the rows into repaints. attach stores the shared pointers and hooks both windows;
 * createColumns then fills roles_, which maps a column index to what the column shows and which
 * most mouse handling consults. The selection exists twice, as view state and as a flag on each
 * row: onNotify carries it from the view to the flags, selectionChanged the other way. Painting,
 * row dragging, header boxes and the cell tip are left to member objects working on the same
 * window.
 */
#include "app/job_list/job_list_control.h"

#include "app/win/subclass.h"
#include "core/display/cell_tips.h"
#include "core/display/column_fitting.h"
#include "core/display/header_press.h"
#include "core/job_list/job_list.h"
#include "core/job_list/list_editing.h"
#include "platform/text.h"
#include "settings/settings_record.h"

#include <windowsx.h>

#include <algorithm>

namespace quillon::app {

namespace {

// Timers of the list window: the row drag's four auto-scroll zones, then the tip's time.
constexpr UINT_PTR kFirstZoneTimer = 101;
// Must stay clear of the zone timers, which count up from 101, because both kinds reach the list
// as WM_TIMER and are told apart by id alone.
constexpr UINT_PTR kTipTimer = 110;
constexpr UINT kTipShowMs = 5000;
constexpr int kTipMaxWidth = 400;

// The width of a text in the list's font, in pixels.
class ListTextWidth {
public:
    explicit ListTextWidth(HWND list) : list_(list), dc_(GetDC(list))
    {
        // A fresh device context holds the system font, so without this the widths would not match
        // the text the list shows.
        oldFont_ = SelectObject(dc_, reinterpret_cast<HFONT>(SendMessageW(list_, WM_GETFONT, 0, 0)));
    }
    ~ListTextWidth()
    {
        // The old font goes back first, so that the context is not released with the list's font
        // still selected.
        SelectObject(dc_, oldFont_);
        ReleaseDC(list_, dc_);
    }
    ListTextWidth(const ListTextWidth&) = delete;
    ListTextWidth& operator=(const ListTextWidth&) = delete;

    int operator()(const std::string& text) const
    {
        const std::wstring wide = platform::toWide(text);
        SIZE size{};
        GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &size);
        return static_cast<int>(size.cx);
    }

private:
    HWND list_;
    HDC dc_;
    HGDIOBJ oldFont_;
};

// Reads the title from the header itself, or gives nullopt when the header has no such column. The
// buffer holds 259 characters and the terminator, so a longer title is measured only up to there.
std::optional<std::string> HeaderText(HWND header, int column)
{
    wchar_t text[260] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = static_cast<int>(std::size(text));
    if (!Header_GetItem(header, column, &item))
        return std::nullopt;
    return platform::toUtf8(text);
}

}

JobListControl::~JobListControl()
{
    if (statusImages_)
        ImageList_Destroy(statusImages_);
}

void JobListControl::attach(HWND list, JobList& rows, const ProgressColours& colours,
                            settings::SettingsRecord& settings)
{
    list_ = list;
    rows_ = &rows;
    settings_ = &settings;
    statusImages_ = LoadStatusImages();
    painter_.attach(list_, rows, colours, statusImages_);
    drag_.attach(list_, rows, kFirstZoneTimer);
    ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    ListView_SetImageList(list_, statusImages_, LVSIL_SMALL);
    cellTip_.create(list_, kTipMaxWidth);
    RouteMessages<&JobListControl::onListMessage>(list_, *this);
    RouteMessages<&JobListControl::onHeaderMessage>(ListView_GetHeader(list_), *this);
}

void JobListControl::createColumns(const std::vector<int>& widths)
{
    roles_.clear();
    // The smaller of the two counts wins: three widths create only the first three roles, and
    // columnOf then answers -1 for the others. Widths beyond the known roles are ignored.
    for (std::size_t i = 0; i < widths.size() && i < kColumnRoleCount; ++i) {
        const auto role = static_cast<ColumnRole>(i);
        std::wstring title = platform::toWide(ColumnTitle(role));
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = title.data();
        column.cx = widths[i];
        ListView_InsertColumn(list_, static_cast<int>(i), &column);
        // Appended in step with the inserted columns, so an index into roles_ is also the view's
        // column index.
        roles_.push_back(role);
    }
    headerBoxes_.attach(list_, statusImages_, columnOf(ColumnRole::Test), columnOf(ColumnRole::Cleanup));
    // The built-in widths hold the titles of the preset, test and cleanup
    // columns (the last two with their header boxes) only in narrow fonts;
    // with them each of these columns starts at least as wide as a fit of
    // the empty list makes it, so no title is clipped.
    if (widths == ColumnWidths(settings::kDefaultColumnSize)) {
        const ListTextWidth widthOf(list_);
        for (ColumnRole role : {ColumnRole::Preset, ColumnRole::Test, ColumnRole::Cleanup}) {
            const int column = columnOf(role);
            const int fitted = FittedColumnWidth(role, 0, {widthOf(ColumnTitle(role)), headerBoxes_.margin()});
            // The test for -1 has to come first, as it guards the index into widths.
            if (column != -1 && fitted > widths[static_cast<std::size_t>(column)])
                ListView_SetColumnWidth(list_, column, fitted);
        }
    }
    // The header boxes laid out their tips before the widths were raised above, so the tip areas
    // are measured again.
    headerBoxes_.moveTips();
    headerBoxes_.activateTips(settings_->ShowTooltips != 0);
    showHeaderBoxes();
}

std::vector<int> JobListControl::columnWidths() const
{
    std::vector<int> widths;
    for (std::size_t i = 0; i < roles_.size(); ++i)
        widths.push_back(ListView_GetColumnWidth(list_, static_cast<int>(i)));
    return widths;
}

void JobListControl::fitColumns()
{
    for (std::size_t column = 0; column < roles_.size(); ++column)
        fitColumn(static_cast<int>(column));
}

// Measures each text that ColumnFitTexts gives for the column and the title as the header holds
// it, then lets FittedColumnWidth combine them with the picture margin. It may be called with any
// index; one without a role does nothing.
void JobListControl::fitColumn(int column)
{
    const std::optional<ColumnRole> role = roleAt(column);
    if (!role)
        return;
    const ListTextWidth widthOf(list_);
    int widest = 0;
    for (const std::string& text : ColumnFitTexts(*rows_, *role))
        widest = std::max(widest, widthOf(text));
    HeaderMeasure header{std::nullopt, headerBoxes_.margin()};
    if (const std::optional<std::string> title = HeaderText(ListView_GetHeader(list_), column))
        header.titleWidth = widthOf(*title);
    // Setting a width makes the header notify the list, so keepMinimumWidth also runs on a fitted
    // width before this call returns.
    ListView_SetColumnWidth(list_, column, FittedColumnWidth(*role, widest, header));
    headerBoxes_.moveTips();
}

void JobListControl::setActive(bool active)
{
    active_ = active;
    InvalidateRect(list_, nullptr, FALSE);
}

void JobListControl::setRunning(bool running)
{
    running_ = running;
    showHeaderBoxes();
}

void JobListControl::showHeaderBoxes()
{
    headerBoxes_.show(settings_->TestForAll == 1, settings_->CleanupForAll == 1, running_);
}

int JobListControl::rowAt(POINT client) const
{
    LVHITTESTINFO hit{};
    hit.pt = client;
    return ListView_SubItemHitTest(list_, &hit);
}

std::optional<ColumnRole> JobListControl::roleAt(int column) const
{
    if (column < 0 || column >= static_cast<int>(roles_.size()))
        return std::nullopt;
    return roles_[static_cast<std::size_t>(column)];
}

int JobListControl::columnOf(ColumnRole role) const
{
    const auto found = std::find(roles_.begin(), roles_.end(), role);
    return found == roles_.end() ? -1 : static_cast<int>(found - roles_.begin());
}

void JobListControl::setItemCount(int count)
{
    // These flags keep the scroll position and spare the view a full repaint, so a row whose
    // content changed while the count stayed the same needs its own redrawRow.
    if (list_)
        ListView_SetItemCountEx(list_, count, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
}

void JobListControl::redrawRow(int row)
{
    if (list_)
        ListView_RedrawItems(list_, row, row);
}

void JobListControl::ensureVisible(int row)
{
    if (list_)
        ListView_EnsureVisible(list_, row, FALSE);
}

void JobListControl::selectionChanged()
{
    if (!list_)
        return;
    // Each state that really changes comes back as LVN_ITEMCHANGED, where onNotify writes the same
    // value into the flag it was read from, so the loop does not disturb the rows still to come.
    for (int row = 0; row < rows_->rowCount(); ++row)
        ListView_SetItemState(list_, row, rows_->rowAt(row)->selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

void JobListControl::setRedraw(bool on)
{
    if (!list_)
        return;
    SendMessageW(list_, WM_SETREDRAW, on ? TRUE : FALSE, 0);
    if (on)
        InvalidateRect(list_, nullptr, FALSE);
}

void JobListControl::setFocusRow(int row)
{
    if (!list_ || row < 0)
        return;
    ListView_SetItemState(list_, row, LVIS_FOCUSED, LVIS_FOCUSED);
    ListView_EnsureVisible(list_, row, FALSE);
}

void JobListControl::selectRows(const std::vector<int>& rows)
{
    // Index -1 addresses all rows at once. A virtual list reports this as one change with item -1,
    // which onNotify answers with syncSelection, so the flags are cleared before the wanted rows
    // are selected.
    ListView_SetItemState(list_, -1, 0, LVIS_SELECTED);
    for (int row : rows)
        ListView_SetItemState(list_, row, LVIS_SELECTED, LVIS_SELECTED);
}

void JobListControl::syncSelection()
{
    for (int row = 0; row < rows_->rowCount(); ++row)
        rows_->rowAt(row)->selected = (ListView_GetItemState(list_, row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

RECT JobListControl::cellRect(int row, int column) const
{
    RECT cell{};
    ListView_GetSubItemRect(list_, row, column, LVIR_BOUNDS, &cell);
    // For column 0 the list view returns the bounds of the whole row, so the right edge is pulled
    // back to where column 1 starts. With columns of 200 and 80 pixels the first cell would
    // otherwise run from 0 to 280 instead of 0 to 200. A single column needs no cut.
    if (column == 0 && roles_.size() > 1) {
        RECT next{};
        ListView_GetSubItemRect(list_, row, 1, LVIR_BOUNDS, &next);
        cell.right = next.left;
    }
    return cell;
}

LRESULT JobListControl::customDraw(NMLVCUSTOMDRAW& draw)
{
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    // Asks for two further stages: one per cell, where the painter replaces the control's own
    // drawing, and one after the row, so that the focus frame is drawn on top of the finished
    // cells and is not painted over by them.
    case CDDS_ITEMPREPAINT: return CDRF_NOTIFYSUBITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        const int row = static_cast<int>(draw.nmcd.dwItemSpec);
        if (const std::optional<ColumnRole> role = roleAt(draw.iSubItem))
            painter_.paint(draw.nmcd.hdc, row, *role, cellRect(row, draw.iSubItem), active_);
        return CDRF_SKIPDEFAULT;
    }
    case CDDS_ITEMPOSTPAINT:
        painter_.paintFocus(draw.nmcd.hdc, static_cast<int>(draw.nmcd.dwItemSpec));
        return CDRF_DODEFAULT;
    default: return CDRF_DODEFAULT;
    }
}

std::optional<LRESULT> JobListControl::onNotify(const NMHDR& header)
{
    if (header.hwndFrom != list_)
        return std::nullopt;
    switch (header.code) {
    case NM_CUSTOMDRAW: return customDraw(reinterpret_cast<NMLVCUSTOMDRAW&>(const_cast<NMHDR&>(header)));
    case LVN_GETDISPINFOW: {
        auto& item = reinterpret_cast<NMLVDISPINFOW&>(const_cast<NMHDR&>(header)).item;
        // The cells are painted from the rows, so the view is given an empty text. The size test
        // makes sure there is room for the terminator.
        if (item.mask & LVIF_TEXT && item.cchTextMax > 0)
            item.pszText[0] = L'\0';
        return 0;
    }
    case LVN_ITEMCHANGED: {
        // All rows at once: the view knows which are selected now. For one
        // row only a change of its selection counts: a focus mark moved
        // onto a row whose view state is not yet set from its flag says
        // nothing.
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        // The exclusive-or leaves only the bits that differ. A focused row (1) that also becomes
        // selected (3) gives 2, the selection bit, and its flag is updated; a row going from 0 to
        // focused (1) gives 1, which is no change of selection, and its flag stays.
        if (change.iItem < 0)
            syncSelection();
        else if ((change.uChanged & LVIF_STATE) == 0 || ((change.uOldState ^ change.uNewState) & LVIS_SELECTED) == 0)
            return 0;
        else if (CListItem* row = rows_->rowAt(change.iItem))
            row->selected = (change.uNewState & LVIS_SELECTED) != 0;
        return 0;
    }
    case LVN_ODSTATECHANGED: {
        // A range selected in one step: it never clears flags.
        const auto& range = reinterpret_cast<const NMLVODSTATECHANGE&>(header);
        if ((range.uNewState & LVIS_SELECTED) != 0) {
            for (int row = range.iFrom; row <= range.iTo; ++row) {
                if (CListItem* item = rows_->rowAt(row))
                    item->selected = true;
            }
        }
        return 0;
    }
    case LVN_BEGINDRAG:
        beginDrag(reinterpret_cast<const NMLISTVIEW&>(header).iItem);
        return 0;
    default: return std::nullopt;
    }
}

std::optional<LRESULT> JobListControl::onListMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The signed macros matter: during a drag the list has the mouse captured, and a pointer left
    // of or above it gives negative coordinates. For messages that carry no position the value is
    // not used.
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    // The second press of a quick pair arrives as a double click, so both messages are treated
    // alike; otherwise two fast clicks on a box would switch it only once.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        cellTip_.hide();
        if (onButtonDown(point))
            return 0;
        return std::nullopt;
    case WM_MOUSEMOVE:
        if (drag_.active())
            drag_.move(point);
        else
            trackPointer(point);
        return std::nullopt;
    case WM_LBUTTONUP:
        if (!drag_.active())
            return std::nullopt;
        drag_.release(point);
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the mouse (a message box, another program):
        // the drag ends here, and no later release drops the rows.
        if (drag_.active() && reinterpret_cast<HWND>(lParam) != list_)
            drag_.cancel();
        return std::nullopt;
    case WM_MOUSEHOVER:
        if (!drag_.active())
            showTipAt(point);
        return 0;
    case WM_MOUSELEAVE:
        cellTip_.hide();
        // Forgetting the cell makes a return to the same one count as a new cell, so that
        // trackPointer asks for a hover again.
        pointerCell_ = {-1, -1, false};
        return 0;
    case WM_TIMER:
        if (wParam == kTipTimer) {
            // A window timer repeats until it is killed, and the tip needs it only once.
            KillTimer(list_, kTipTimer);
            cellTip_.hide();
            return 0;
        }
        if (drag_.onTimer(wParam))
            return 0;
        return std::nullopt;
    case WM_HSCROLL: {
        // The focus frame starts at a fixed offset from the row's left edge.
        const LRESULT result = DefSubclassProc(list_, message, wParam, lParam);
        redrawRow(ListView_GetNextItem(list_, -1, LVNI_FOCUSED));
        return result;
    }
    // The header is a child of the list, so its notifications arrive here and not in onNotify,
    // which sees those the list itself sends.
    case WM_NOTIFY: {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        if (header.hwndFrom == headerBoxes_.header())
            return onHeaderNotify(reinterpret_cast<const NMHEADERW&>(header));
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

std::optional<LRESULT> JobListControl::onHeaderMessage(HWND, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_LBUTTONDOWN && message != WM_LBUTTONDBLCLK)
        return std::nullopt;
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // The right edge of each column in header coordinates: columns of 120 and 80 pixels in an
    // unscrolled header give 120 and 200. HeaderPressAt weighs them against the box hit to decide
    // what the press means.
    std::vector<int> dividers;
    for (int column = 0; column < static_cast<int>(roles_.size()); ++column) {
        RECT item{};
        Header_GetItemRect(headerBoxes_.header(), column, &item);
        dividers.push_back(item.right);
    }
    const HeaderPress press =
        HeaderPressAt(point.x, message == WM_LBUTTONDBLCLK, headerBoxes_.boxAt(point), dividers);
    switch (press.kind) {
    case HeaderPress::Kind::ToggleBox: onHeaderBox(press.column); return 0;
    case HeaderPress::Kind::FitColumn: fitColumn(press.column); return 0;
    case HeaderPress::Kind::Normal: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<LRESULT> JobListControl::onHeaderNotify(const NMHEADERW& notify)
{
    // The header may send the Unicode or the ANSI form of a notification, so both codes are
    // listed. Only numbers are read from the structure, and these lie at the same place in both
    // forms.
    switch (notify.hdr.code) {
    case HDN_ITEMCHANGEDW:
    case HDN_ITEMCHANGEDA:
        // Other changes, such as the new pictures set by HeaderBoxes, raise this notification too,
        // but without the width bit.
        if (notify.pitem && (notify.pitem->mask & HDI_WIDTH) != 0)
            keepMinimumWidth(notify.iItem);
        return std::nullopt;
    case HDN_ENDTRACKW:
    case HDN_ENDTRACKA: keepMinimumWidth(notify.iItem); return std::nullopt;
    case HDN_DIVIDERDBLCLICKW:
    case HDN_DIVIDERDBLCLICKA: fitColumn(notify.iItem); return 0;
    default: return std::nullopt;
    }
}

void JobListControl::keepMinimumWidth(int column)
{
    const std::optional<ColumnRole> role = roleAt(column);
    if (!role)
        return;
    const int minimum = MinimumColumnWidth(*role, headerBoxes_.oldThemed());
    // Setting the width raises another change notification and so enters this method again. With a
    // minimum of 40, a width of 25 is set to 40; the inner call finds 40 < 40 false and the
    // recursion ends there.
    if (ListView_GetColumnWidth(list_, column) < minimum)
        ListView_SetColumnWidth(list_, column, minimum);
    headerBoxes_.moveTips();
    redrawRow(ListView_GetNextItem(list_, -1, LVNI_FOCUSED));
}

// Finds the cell under the point, then the place of its picture, and acts only when the point lies
// on that picture. A false result leaves the press to the list's usual handling, such as selecting
// a row.
bool JobListControl::onButtonDown(POINT point)
{
    LVHITTESTINFO hit{};
    hit.pt = point;
    const int row = ListView_SubItemHitTest(list_, &hit);
    const std::optional<ColumnRole> role = roleAt(hit.iSubItem);
    if (row < 0 || !role)
        return false;
    if (*role != ColumnRole::Name && *role != ColumnRole::Test && *role != ColumnRole::Cleanup)
        return false;
    const RECT place = PictureRect(cellRect(row, hit.iSubItem), *role);
    if (!PtInRect(&place, point))
        return false;
    // A press on the picture of the Name column switches nothing, yet it still returns true and is
    // spent like a press on a box.
    if (*role == ColumnRole::Test)
        rows_->ToggleTest(row);
    else if (*role == ColumnRole::Cleanup)
        rows_->ToggleCleanup(row);
    return true;
}

void JobListControl::clickCellPicture(int row, int column)
{
    const std::optional<ColumnRole> role = roleAt(column);
    if (!role)
        return;
    const RECT place = PictureRect(cellRect(row, column), *role);
    onButtonDown(POINT{(place.left + place.right) / 2, (place.top + place.bottom) / 2});
}

void JobListControl::onHeaderBox(int column)
{
    // While the rows are not idle the boxes cannot be switched, although the press on them is
    // still spent by onHeaderMessage.
    if (!rows_->idle())
        return;
    if (roleAt(column) == ColumnRole::Test)
        ToggleTestAll(*rows_, *settings_);
    else
        ToggleCleanupAll(*rows_, *settings_);
    // The boxes are drawn from the settings record handed to the toggles above, so they are
    // refreshed after it; the repaint of the list then shows the rows' own boxes.
    showHeaderBoxes();
    InvalidateRect(list_, nullptr, FALSE);
}

void JobListControl::clickHeaderBox(int column)
{
    const RECT box = headerBoxes_.boxRect(column);
    pressHeaderBox(column, (box.right - box.left) / 2, false);
}

void JobListControl::pressHeaderBox(int column, int fromLeft, bool doubleClick)
{
    // Sent as real mouse messages to the header, so the press takes the same way through
    // onHeaderMessage as one made by hand.
    const RECT box = headerBoxes_.boxRect(column);
    const LPARAM at = MAKELPARAM(box.left + fromLeft, (box.top + box.bottom) / 2);
    SendMessageW(headerBoxes_.header(), doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(headerBoxes_.header(), WM_LBUTTONUP, 0, at);
}

void JobListControl::beginDrag(int row)
{
    if (drag_.begin(row))
        cellTip_.hide();
}

void JobListControl::startDrag(int row)
{
    beginDrag(row);
}

void JobListControl::moveDragPointer(POINT client)
{
    // Points outside the client area survive the packing into 16 bits: -5 is stored as 0xFFFB, and
    // GET_X_LPARAM reads it back as -5.
    SendMessageW(list_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.x, client.y));
}

void JobListControl::dragRows(int from, int onto)
{
    RECT target{};
    if (onto >= 0) {
        ListView_GetItemRect(list_, onto, &target, LVIR_BOUNDS);
    } else {
        // Below the last row, inside the list.
        RECT client{};
        GetClientRect(list_, &client);
        // With a client area from 0 to 300 in height this is the strip from 296 to 298, so the
        // pointer lands at 30, 297. That is below the rows only while they leave the bottom of the
        // list free.
        target = RECT{client.left, client.bottom - 4, client.left + 40, client.bottom - 2};
    }
    const POINT point{target.left + 30, (target.top + target.bottom) / 2};
    beginDrag(from);
    SendMessageW(list_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    SendMessageW(list_, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
}

void JobListControl::trackPointer(POINT point)
{
    LVHITTESTINFO hit{};
    hit.pt = point;
    const int row = ListView_SubItemHitTest(list_, &hit);
    const bool onItem = row >= 0;
    bool onPicture = false;
    if (const std::optional<ColumnRole> role = roleAt(hit.iSubItem); onItem && role) {
        const RECT place = PictureRect(cellRect(row, hit.iSubItem), *role);
        onPicture = PtInRect(&place, point) != FALSE;
    }
    // The picture flag is part of the key, so crossing the picture's edge inside one cell also
    // hides the tip and starts a new hover. Off the rows every position gives the same key, and
    // repeated moves there cost nothing.
    const std::tuple<int, int, bool> cell{onItem ? row : -1, onItem ? hit.iSubItem : -1, onPicture};
    if (cell == pointerCell_)
        return;
    pointerCell_ = cell;
    cellTip_.hide();
    if (!onItem)
        return;
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof(track);
    // A hover request is used up once its message has come, so it is made anew for each cell
    // entered; the leave request lets the tip vanish with the pointer.
    track.dwFlags = TME_HOVER | TME_LEAVE;
    track.hwndTrack = list_;
    track.dwHoverTime = HOVER_DEFAULT;
    TrackMouseEvent(&track);
}

void JobListControl::showTipAt(POINT point)
{
    LVHITTESTINFO hit{};
    hit.pt = point;
    const int row = ListView_SubItemHitTest(list_, &hit);
    const std::optional<ColumnRole> role = roleAt(hit.iSubItem);
    if (row < 0 || !role)
        return;
    const RECT cell = cellRect(row, hit.iSubItem);
    const RECT place = PictureRect(cell, *role);
    const CellPointer pointer{row, *role, ListView_GetColumnWidth(list_, hit.iSubItem),
                              PtInRect(&place, point) != FALSE};
    const ListTextWidth widthOf(list_);
    const std::string tip = CellTip(*rows_, pointer, [&](std::string_view text) { return widthOf(std::string(text)); });
    POINT screen = point;
    ClientToScreen(list_, &screen);
    cellTip_.show(tip, screen);
    // Setting a timer that is still running restarts it, so a new tip gets its full five seconds.
    // An empty tip needs no end.
    if (!tip.empty())
        SetTimer(list_, kTipTimer, kTipShowMs, nullptr);
}

void JobListControl::restOnCell(int row, int column)
{
    const std::optional<ColumnRole> role = roleAt(column);
    if (!role)
        return;
    const RECT cell = cellRect(row, column);
    POINT point{cell.left + 30, (cell.top + cell.bottom) / 2};
    if (*role == ColumnRole::Test || *role == ColumnRole::Cleanup) {
        const RECT place = PictureRect(cell, *role);
        point = POINT{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
    }
    showTipAt(point);
}

// The minimum width holds here too, through the header's notification to the list.
void JobListControl::dragDivider(int column, int width)
{
    ListView_SetColumnWidth(list_, column, width);
}

void JobListControl::doubleClickDivider(int column)
{
    RECT item{};
    Header_GetItemRect(headerBoxes_.header(), column, &item);
    // The right edge of a rectangle is exclusive, so one pixel less is the last pixel that still
    // belongs to this column.
    const LPARAM divider = MAKELPARAM(item.right - 1, (item.top + item.bottom) / 2);
    SendMessageW(headerBoxes_.header(), WM_LBUTTONDBLCLK, MK_LBUTTON, divider);
    SendMessageW(headerBoxes_.header(), WM_LBUTTONUP, 0, divider);
}

}
