/*
 * Paints single cells of the job list straight into a given DC. paint() picks the background, then
 * draws the picture, and ends there, in the progress bar or in the text. paintProgress() handles
 * the status cell of a row whose progress is not negative. The painter keeps pointers to the rows
 * and colours passed to attach(), so both must outlive it, and changes to them show at the next
 * paint.
 */
#include "app/job_list/cell_painter.h"

#include "core/display/status_images.h"
#include "core/driver/row_progress.h"
#include "core/job_list/job_list.h"
#include "platform/text.h"

#include <algorithm>

namespace quillon::app {

namespace {

constexpr int kPictureSize = 16;

COLORREF ToColorRef(const Rgb& colour)
{
    return RGB(colour.red, colour.green, colour.blue);
}

}

HIMAGELIST LoadStatusImages()
{
    HIMAGELIST images = ImageList_Create(kPictureSize, kPictureSize, ILC_COLOR32 | ILC_MASK, 40, 4);
    for (int id : kStatusImageIcons) {
        HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON,
                                                   kPictureSize, kPictureSize, LR_DEFAULTCOLOR));
        ImageList_AddIcon(images, icon);
        // The list has copied the picture by now, so the icon itself can go.
        if (icon)
            DestroyIcon(icon);
    }
    return images;
}

RECT PictureRect(const RECT& cell, ColumnRole role)
{
    // Outside the name column a cell from 100 to 140 puts the picture at 100 + (40 - 16) / 2 =
    // 112.
    const int left = role == ColumnRole::Name ? cell.left : cell.left + (cell.right - cell.left - kPictureSize) / 2;
    // In a cell lower than the picture the centring would start above it: at top 30 and height 12
    // the sum gives 28, and the maximum brings it back to 30.
    const int top = std::max<int>(cell.top, cell.top + (cell.bottom - cell.top - kPictureSize) / 2);
    return RECT{left, top, left + kPictureSize, top + kPictureSize};
}

void CellPainter::attach(HWND list, JobList& rows, const ProgressColours& colours, HIMAGELIST pictures)
{
    list_ = list;
    rows_ = &rows;
    colours_ = &colours;
    pictures_ = pictures;
}

void CellPainter::paintProgress(HDC dc, RECT cell, int progress, const std::string& text) const
{
    // FillRect and FrameRect leave out the right and bottom edge: a cell of 100 by 20 at the
    // origin gives a frame from (1, 0) to (98, 19).
    RECT frame{cell.left + 1, cell.top, cell.right - 2, cell.bottom - 1};
    HBRUSH interior = CreateSolidBrush(ToColorRef(kProgressInteriorColour));
    FillRect(dc, &frame, interior);
    DeleteObject(interior);
    FrameRect(dc, &frame, GetSysColorBrush(COLOR_BTNSHADOW));
    HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, black);
    // One stroke up the left side and along the top, just inside the frame, gives the bar a sunken
    // look.
    MoveToEx(dc, frame.left + 1, frame.bottom - 2, nullptr);
    LineTo(dc, frame.left + 1, frame.top + 1);
    LineTo(dc, frame.right - 1, frame.top + 1);
    // A pen cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, oldPen);
    DeleteObject(black);

    const int innerLeft = frame.left + 2;
    // The fill starts inside the frame and the black line; ProgressFill() gets the inner width, 95
    // for a cell 100 wide.
    RECT filled{innerLeft, frame.top + 2, innerLeft + ProgressFill(frame.right - innerLeft, progress), frame.bottom};
    HBRUSH bar = CreateSolidBrush(ToColorRef(colours_->bar));
    FillRect(dc, &filled, bar);
    DeleteObject(bar);

    const std::wstring wideText = platform::toWide(text);
    RECT textRect{cell.left + 3, cell.top + 3, cell.right - 4, cell.bottom - 3};
    // The x position where the text changes colour. For a cell 100 wide the text runs from 3 to
    // 96, so 50 percent gives 3 + 93 * 50 / 100 = 49. The clamp keeps the split inside the text
    // for values beyond 0 to 100.
    const int split = textRect.left + (textRect.right - textRect.left) * std::clamp(progress, 0, 100) / 100;
    SetBkMode(dc, TRANSPARENT);
    // The same text is drawn twice in the same place, clipped to the left of the split in the
    // bar's text colour and to the right in black, so a letter on the split shows both colours.
    for (int pass = 0; pass < 2; ++pass) {
        RECT clip = textRect;
        if (pass == 0)
            clip.right = split;
        else
            clip.left = split;
        HRGN region = CreateRectRgnIndirect(&clip);
        SelectClipRgn(dc, region);
        SetTextColor(dc, pass == 0 ? ToColorRef(colours_->text) : RGB(0, 0, 0));
        DrawTextW(dc, wideText.c_str(), -1, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectClipRgn(dc, nullptr);
        // SelectClipRgn works with a copy of the region, so this one is still ours to delete.
        DeleteObject(region);
    }
}

void CellPainter::paint(HDC dc, int row, ColumnRole role, const RECT& cell, bool active) const
{
    // The row may have been removed since the paint was asked for.
    CListItem* item = rows_->rowAt(row);
    if (!item)
        return;
    RECT header{};
    GetWindowRect(ListView_GetHeader(list_), &header);
    // A cell starting higher than the header is tall lies under it and would be painted over it:
    // with a header of 24, a cell at 20 is skipped.
    if (cell.top < header.bottom - header.top)
        return;

    const bool selected = (ListView_GetItemState(list_, row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    const bool alternate = rows_->settings().AlternateRowColor && (row % 2) == 1;
    // Selection wins over the drop highlight, and that over the alternate colour, which falls on
    // rows 1, 3, 5 and so on.
    COLORREF background = GetSysColor(COLOR_WINDOW);
    if (selected)
        background = GetSysColor(active ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
    else if (item->dropHighlight)
        background = ToColorRef(kDropHighlightColour);
    else if (alternate)
        background = GetSysColor(COLOR_BTNSHADOW);

    int textLeft = cell.left;
    if (const std::optional<int> picture = CellPicture(*rows_, row, role)) {
        const RECT place = PictureRect(cell, role);
        // The name's picture always sits on the normal background.
        const COLORREF under = role == ColumnRole::Name ? GetSysColor(COLOR_WINDOW) : background;
        // In the name column just the picture's square is filled, as the text part below fills the
        // rest; elsewhere the picture owns the whole cell.
        RECT pictureCell = role == ColumnRole::Name ? place : cell;
        SetBkColor(dc, under);
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &pictureCell, nullptr, 0, nullptr);
        ImageList_Draw(pictures_, *picture, dc, place.left, place.top, ILD_TRANSPARENT);
        textLeft = place.right;
        // Other columns show a picture instead of text, while a name has its text to the right of
        // it.
        if (role != ColumnRole::Name)
            return;
    }
    // A negative progress means there is no bar. The bar covers the whole cell, so a selected row
    // does not show its highlight here.
    if (role == ColumnRole::Status && item->progress >= 0) {
        paintProgress(dc, cell, item->progress, CellText(*rows_, row, ColumnRole::Status));
        return;
    }
    RECT textRect{textLeft, cell.top, cell.right, cell.bottom};
    SetBkColor(dc, background);
    // An empty string with ETO_OPAQUE fills the rectangle with the background colour without
    // needing a brush.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &textRect, nullptr, 0, nullptr);
    textRect.left += 6;
    textRect.right -= 2;
    COLORREF colour = GetSysColor(COLOR_WINDOWTEXT);
    // Selection overrides the state colours so the text stays readable on the highlight; an
    // inactive selection has the grey face colour and takes the normal text colour.
    if (selected)
        colour = GetSysColor(active ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    else if (role == ColumnRole::Status && StatusColour(item->state))
        colour = ToColorRef(*StatusColour(item->state));
    else if (role == ColumnRole::ExtractTo && item->EffectiveSameFolder())
        colour = ToColorRef(kSameFolderColour);
    SetTextColor(dc, colour);
    SetBkMode(dc, TRANSPARENT);
    const std::wstring text = platform::toWide(CellText(*rows_, row, role));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void CellPainter::paintFocus(HDC dc, int row) const
{
    // LVNI_FOCUSED searched from -1 finds the focused row, and other rows get no frame.
    if (GetFocus() != list_ || ListView_GetNextItem(list_, -1, LVNI_FOCUSED) != row)
        return;
    RECT frame{};
    ListView_GetItemRect(list_, row, &frame, LVIR_BOUNDS);
    // Skips the 16 pixels of the name's picture and the 6 of the text indent.
    frame.left += 22;
    // DrawFocusRect inverts pixels, so a second call on the same rectangle removes the frame; it
    // belongs on a freshly painted row.
    DrawFocusRect(dc, &frame);
}

}
