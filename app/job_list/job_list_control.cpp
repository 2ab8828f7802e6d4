#include "app/job_list/job_list_control.h"

#include "core/driver/row_progress.h"
#include "core/job_list.h"
#include "platform/text.h"
#include "settings/settings_record.h"

#include <algorithm>

namespace quillon::app {

namespace {

// The status image list, by index: the icon resources of the pictures.
constexpr int kStatusImages[] = {350, 151, 152, 150, 355, 163, 182, 179, 180, 181, 164, 165, 169,
                                 170, 172, 174, 175, 176, 177, 178, 272, 321, 293, 162, 383, 386,
                                 308, 387, 498, 500, 502, 501, 503, 535, 171, 167, 168, 166};
constexpr int kPictureSize = 16;

COLORREF ToColorRef(const Rgb& colour)
{
    return RGB(colour.red, colour.green, colour.blue);
}

HIMAGELIST LoadStatusImages()
{
    HIMAGELIST images = ImageList_Create(kPictureSize, kPictureSize, ILC_COLOR32 | ILC_MASK, 40, 4);
    for (int id : kStatusImages) {
        HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON,
                                                   kPictureSize, kPictureSize, LR_DEFAULTCOLOR));
        ImageList_AddIcon(images, icon);
        if (icon)
            DestroyIcon(icon);
    }
    return images;
}

// The width of a text in the list's font, in pixels.
class ListTextWidth {
public:
    explicit ListTextWidth(HWND list) : list_(list), dc_(GetDC(list))
    {
        oldFont_ = SelectObject(dc_, reinterpret_cast<HFONT>(SendMessageW(list_, WM_GETFONT, 0, 0)));
    }
    ~ListTextWidth()
    {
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

    // A column title with the header's margins around it.
    int title(ColumnRole role) const { return (*this)(ColumnTitle(role)) + 12; }

private:
    HWND list_;
    HDC dc_;
    HGDIOBJ oldFont_;
};

}

JobListControl::~JobListControl()
{
    if (statusImages_)
        ImageList_Destroy(statusImages_);
}

void JobListControl::attach(HWND list, JobList& rows, const ProgressColours& colours)
{
    list_ = list;
    rows_ = &rows;
    colours_ = &colours;
    statusImages_ = LoadStatusImages();
    ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_INFOTIP);
    ListView_SetImageList(list_, statusImages_, LVSIL_SMALL);
}

void JobListControl::createColumns(const std::vector<int>& widths)
{
    roles_.clear();
    for (std::size_t i = 0; i < widths.size() && i < kColumnRoleCount; ++i) {
        const auto role = static_cast<ColumnRole>(i);
        std::wstring title = platform::toWide(ColumnTitle(role));
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = title.data();
        column.cx = widths[i];
        ListView_InsertColumn(list_, static_cast<int>(i), &column);
        roles_.push_back(role);
    }
    // The built-in 43 pixels of the preset column hold its title only in
    // narrow fonts; with the built-in widths the column starts as wide as a
    // fit of the empty list makes it, so the title is never clipped.
    const int preset = columnOf(ColumnRole::Preset);
    if (preset != -1 && widths == ColumnWidths(settings::kDefaultColumnSize)) {
        const int fitted = ListTextWidth(list_).title(ColumnRole::Preset) + 8;
        if (fitted > widths[static_cast<std::size_t>(preset)])
            ListView_SetColumnWidth(list_, preset, fitted);
    }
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
    const ListTextWidth widthOf(list_);
    for (std::size_t column = 0; column < roles_.size(); ++column) {
        const ColumnRole role = roles_[column];
        int widest = 0;
        for (int row = 0; row < rows_->rowCount(); ++row) {
            CListItem& item = *rows_->rowAt(row);
            if (role == ColumnRole::Name)
                widest = std::max(widest, widthOf(item.displayName));
            else if (role == ColumnRole::Preset)
                widest = std::max(widest, widthOf(CellText(*rows_, row, role)));
            else if (role == ColumnRole::Status)
                widest = std::max(widest, widthOf(item.StatusDisplay()));
            else if (role == ColumnRole::ExtractTo)
                widest = std::max(widest, widthOf(item.EffectiveExtractTo()));
        }
        const int header = widthOf.title(role);
        int width = 0;
        switch (role) {
        case ColumnRole::Name: width = widest ? widest + 25 : 233; break;
        case ColumnRole::Preset: width = widest ? widest + 8 : header + 8; break;
        case ColumnRole::Test:
        case ColumnRole::Cleanup: width = header + 34; break;
        case ColumnRole::Status: width = widest ? widest + 8 : 70; break;
        case ColumnRole::ExtractTo: width = widest ? widest + 8 : 233; break;
        }
        ListView_SetColumnWidth(list_, static_cast<int>(column), width);
    }
}

void JobListControl::setActive(bool active)
{
    active_ = active;
    InvalidateRect(list_, nullptr, FALSE);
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
    for (int row = 0; row < rows_->rowCount(); ++row)
        ListView_SetItemState(list_, row, rows_->rowAt(row)->selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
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
    if (column == 0 && roles_.size() > 1) {
        RECT next{};
        ListView_GetSubItemRect(list_, row, 1, LVIR_BOUNDS, &next);
        cell.right = next.left;
    }
    return cell;
}

RECT JobListControl::pictureRect(const RECT& cell, ColumnRole role) const
{
    const int left = role == ColumnRole::Name ? cell.left : cell.left + (cell.right - cell.left - kPictureSize) / 2;
    const int top = std::max<int>(cell.top, cell.top + (cell.bottom - cell.top - kPictureSize) / 2);
    return RECT{left, top, left + kPictureSize, top + kPictureSize};
}

void JobListControl::paintProgress(HDC dc, RECT cell, int progress)
{
    RECT frame{cell.left + 1, cell.top, cell.right - 2, cell.bottom - 1};
    HBRUSH interior = CreateSolidBrush(ToColorRef(kProgressInteriorColour));
    FillRect(dc, &frame, interior);
    DeleteObject(interior);
    FrameRect(dc, &frame, GetSysColorBrush(COLOR_BTNSHADOW));
    HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, black);
    MoveToEx(dc, frame.left + 1, frame.bottom - 2, nullptr);
    LineTo(dc, frame.left + 1, frame.top + 1);
    LineTo(dc, frame.right - 1, frame.top + 1);
    SelectObject(dc, oldPen);
    DeleteObject(black);

    const int innerLeft = frame.left + 2;
    RECT filled{innerLeft, frame.top + 2, innerLeft + ProgressFill(frame.right - innerLeft, progress), frame.bottom};
    HBRUSH bar = CreateSolidBrush(ToColorRef(colours_->bar));
    FillRect(dc, &filled, bar);
    DeleteObject(bar);

    const std::wstring text = std::to_wstring(progress) + L"%";
    RECT textRect{cell.left + 3, cell.top + 3, cell.right - 4, cell.bottom - 3};
    const int split = textRect.left + (textRect.right - textRect.left) * std::clamp(progress, 0, 100) / 100;
    SetBkMode(dc, TRANSPARENT);
    for (int pass = 0; pass < 2; ++pass) {
        RECT clip = textRect;
        if (pass == 0)
            clip.right = split;
        else
            clip.left = split;
        HRGN region = CreateRectRgnIndirect(&clip);
        SelectClipRgn(dc, region);
        SetTextColor(dc, pass == 0 ? ToColorRef(colours_->text) : RGB(0, 0, 0));
        DrawTextW(dc, text.c_str(), -1, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectClipRgn(dc, nullptr);
        DeleteObject(region);
    }
}

void JobListControl::paintCell(HDC dc, int row, int column)
{
    const std::optional<ColumnRole> role = roleAt(column);
    CListItem* item = rows_->rowAt(row);
    if (!role || !item)
        return;
    RECT cell = cellRect(row, column);
    RECT header{};
    GetWindowRect(ListView_GetHeader(list_), &header);
    if (cell.top < header.bottom - header.top)
        return;

    const bool selected = (ListView_GetItemState(list_, row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    const bool alternate = rows_->settings().AlternateRowColor && (row % 2) == 1;
    COLORREF background = GetSysColor(COLOR_WINDOW);
    if (selected)
        background = GetSysColor(active_ ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
    else if (item->dropHighlight)
        background = ToColorRef(kDropHighlightColour);
    else if (alternate)
        background = GetSysColor(COLOR_BTNSHADOW);

    int textLeft = cell.left;
    if (const std::optional<int> picture = CellPicture(*rows_, row, *role)) {
        const RECT place = pictureRect(cell, *role);
        // The name's picture always sits on the normal background.
        const COLORREF under = *role == ColumnRole::Name ? GetSysColor(COLOR_WINDOW) : background;
        RECT pictureCell = *role == ColumnRole::Name ? place : cell;
        SetBkColor(dc, under);
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &pictureCell, nullptr, 0, nullptr);
        ImageList_Draw(statusImages_, *picture, dc, place.left, place.top, ILD_TRANSPARENT);
        textLeft = place.right;
        if (*role != ColumnRole::Name)
            return;
    }
    if (*role == ColumnRole::Status && item->progress >= 0) {
        paintProgress(dc, cell, item->progress);
        return;
    }
    RECT textRect{textLeft, cell.top, cell.right, cell.bottom};
    SetBkColor(dc, background);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &textRect, nullptr, 0, nullptr);
    textRect.left += 6;
    textRect.right -= 2;
    COLORREF colour = GetSysColor(COLOR_WINDOWTEXT);
    if (selected)
        colour = GetSysColor(active_ ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    else if (*role == ColumnRole::Status && StatusColour(item->state))
        colour = ToColorRef(*StatusColour(item->state));
    else if (*role == ColumnRole::ExtractTo && item->EffectiveSameFolder())
        colour = ToColorRef(kSameFolderColour);
    SetTextColor(dc, colour);
    SetBkMode(dc, TRANSPARENT);
    const std::wstring text = platform::toWide(CellText(*rows_, row, *role));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

LRESULT JobListControl::customDraw(NMLVCUSTOMDRAW& draw)
{
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: return CDRF_NOTIFYSUBITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        paintCell(draw.nmcd.hdc, static_cast<int>(draw.nmcd.dwItemSpec), draw.iSubItem);
        return CDRF_SKIPDEFAULT;
    case CDDS_ITEMPOSTPAINT: {
        const int row = static_cast<int>(draw.nmcd.dwItemSpec);
        if (GetFocus() == list_ && ListView_GetNextItem(list_, -1, LVNI_FOCUSED) == row) {
            RECT frame{};
            ListView_GetItemRect(list_, row, &frame, LVIR_BOUNDS);
            frame.left += 22;
            DrawFocusRect(draw.nmcd.hdc, &frame);
        }
        return CDRF_DODEFAULT;
    }
    default: return CDRF_DODEFAULT;
    }
}

void JobListControl::onClick(const NMITEMACTIVATE& click)
{
    if (click.iItem < 0)
        return;
    const std::optional<ColumnRole> role = roleAt(click.iSubItem);
    if (role != ColumnRole::Test && role != ColumnRole::Cleanup)
        return;
    const RECT place = pictureRect(cellRect(click.iItem, click.iSubItem), *role);
    if (!PtInRect(&place, click.ptAction))
        return;
    if (role == ColumnRole::Test)
        rows_->ToggleTest(click.iItem);
    else
        rows_->ToggleCleanup(click.iItem);
}

std::optional<LRESULT> JobListControl::onNotify(const NMHDR& header)
{
    if (header.hwndFrom != list_)
        return std::nullopt;
    switch (header.code) {
    case NM_CUSTOMDRAW: return customDraw(reinterpret_cast<NMLVCUSTOMDRAW&>(const_cast<NMHDR&>(header)));
    case LVN_GETDISPINFOW: {
        auto& item = reinterpret_cast<NMLVDISPINFOW&>(const_cast<NMHDR&>(header)).item;
        if (item.mask & LVIF_TEXT && item.cchTextMax > 0)
            item.pszText[0] = L'\0';
        return 0;
    }
    case LVN_ITEMCHANGED: {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        if (change.iItem < 0)
            syncSelection();
        else if (CListItem* row = rows_->rowAt(change.iItem))
            row->selected = (change.uNewState & LVIS_SELECTED) != 0;
        return 0;
    }
    case LVN_ODSTATECHANGED:
        syncSelection();
        return 0;
    case NM_CLICK:
        onClick(reinterpret_cast<const NMITEMACTIVATE&>(header));
        return 0;
    default: return std::nullopt;
    }
}

}
