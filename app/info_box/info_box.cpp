/*
 * Keeps the information lines and feeds them to a virtual list view, which asks for each row's
 * text and icon through onNotify(). attach() must come before the other calls. add() measures and
 * stores a line on the calling thread, then either refreshes directly or posts a message to the
 * list's parent. That message is meant to lead to refresh(), where the control catches up with the
 * stored lines.
 */
#include "app/info_box/info_box.h"

#include "platform/text.h"

#include <commctrl.h>

namespace quillon::app {

void InfoBox::attach(HWND list, UINT linesChangedMessage, std::function<bool()> showRestricted)
{
    list_ = list;
    linesChangedMessage_ = linesChangedMessage;
    showRestricted_ = std::move(showRestricted);
    icons_.create();
    ListView_SetExtendedListViewStyle(list_, LVS_EX_DOUBLEBUFFER);
    ListView_SetImageList(list_, icons_.images(), LVSIL_SMALL);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = GetSystemMetrics(SM_CXVSCROLL) + 8;
    ListView_InsertColumn(list_, 0, &column);
    HDC screen = GetDC(nullptr);
    // A memory DC of its own lets text be measured without the list's DC; it needs the list's font
    // selected, or the widths would not fit what is drawn.
    measureDc_ = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    SelectObject(measureDc_, reinterpret_cast<HFONT>(SendMessageW(list_, WM_GETFONT, 0, 0)));
}

bool InfoBox::onWindowThread() const
{
    return GetWindowThreadProcessId(list_, nullptr) == GetCurrentThreadId();
}

int InfoBox::measure(const std::string& text)
{
    const std::wstring wide = platform::toWide(text);
    // A DC must not be used by two threads at once, and add() may run on either; the conversion
    // above needs no lock.
    std::lock_guard lock(measureMutex_);
    SIZE size{};
    GetTextExtentPoint32W(measureDc_, wide.c_str(), static_cast<int>(wide.size()), &size);
    return size.cx;
}

void InfoBox::add(std::string_view file, std::string_view text, int kind, bool smartRestricted)
{
    InfoBoxRad line = MakeInfoLine(file, text, kind);
    const int width = measure(line.text);
    // Noted before the refresh or the post below, so the refresh that shows this line also finds
    // the flag.
    if (lines_.add(std::move(line), width, smartRestricted).widened)
        widen_ = true;
    if (onWindowThread())
        refresh();
    else if (!notePending_.exchange(true))
        PostMessageW(GetParent(list_), linesChangedMessage_, 0, 0);
}

void InfoBox::refresh()
{
    // Cleared before the lines are counted. A line added after the count then posts a new note;
    // clearing at the end could swallow that note and leave the line unseen.
    notePending_ = false;
    const bool restricted = showRestricted_();
    const int count = static_cast<int>(lines_.count(restricted));
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    // The exchange takes the request and resets it in one step, so a request made by another
    // thread meanwhile stays for the next refresh.
    if (widen_.exchange(false))
        ListView_SetColumnWidth(list_, 0, lines_.widest(restricted) + GetSystemMetrics(SM_CXVSCROLL) + 8);
    // The flags stop the control from repainting and scrolling by itself; both are done explicitly
    // below.
    ListView_SetItemCountEx(list_, count, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    // With redrawing on again, so the scroll range already holds the new lines.
    if (count > 0)
        ListView_EnsureVisible(list_, count - 1, FALSE);
    InvalidateRect(list_, nullptr, FALSE);
    // Painted now: lines written one after another on the window thread (a
    // cleanup, say) scroll the list before it gets back to its messages, and
    // each scroll would move the pixels of a row not yet painted.
    UpdateWindow(list_);
}

void InfoBox::showAll()
{
    // Forces the column width to be set again, since refresh() otherwise leaves it alone until a
    // line widens it.
    widen_ = true;
    refresh();
}

void InfoBox::clear()
{
    lines_.clear();
    // Drops a pending request, as the column returns to its starting width here.
    widen_ = false;
    ListView_SetItemCountEx(list_, 0, 0);
    ListView_SetColumnWidth(list_, 0, GetSystemMetrics(SM_CXVSCROLL) + 8);
    UpdateWindow(list_);
}

bool InfoBox::onNotify(const NMHDR& header)
{
    if (header.hwndFrom != list_ || header.code != LVN_GETDISPINFOW)
        return false;
    // The control reads the answer from the same structure, so it has to be written to despite the
    // const header.
    auto& item = reinterpret_cast<NMLVDISPINFOW&>(const_cast<NMHDR&>(header)).item;
    const std::optional<InfoBoxRad> line = lines_.line(static_cast<std::size_t>(item.iItem), showRestricted_());
    // The row may be gone by the time the list asks for it; the request still counts as handled,
    // with nothing filled in.
    if (!line)
        return true;
    if (item.mask & LVIF_TEXT) {
        displayed_ = platform::toWide(line->text);
        // Copies at most cchTextMax characters including the terminating null, so longer text is
        // cut.
        lstrcpynW(item.pszText, displayed_.c_str(), item.cchTextMax);
    }
    if (item.mask & LVIF_IMAGE)
        item.iImage = icons_.iconFor(IsFileLine(line->kind) ? line->key : line->tag, IsFileLine(line->kind));
    return true;
}

}
