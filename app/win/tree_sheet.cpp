/*
 * Runs a dialog with a tree of page captions at the left and one page at a time beside it. show
 * builds the frame from a template in memory, onInit adds the controls and tree items, and a
 * message loop runs until ended_ is set. Page changes go through the tree: selectPage moves the
 * selection, the tree reports it, and activate creates or shows the page. end only records the
 * result and stops the loop; show destroys the window afterwards.
 */
#include "app/win/tree_sheet.h"

#include "platform/text.h"

#include <commctrl.h>

#include <algorithm>

namespace quillon::app {

namespace {

constexpr int kMargin = 7;        // dialog units around and between the parts
constexpr int kButtonWidth = 50;  // dialog units
constexpr int kButtonHeight = 14;
constexpr int kCaptionHeight = 14;

// A dialog template in memory: the frame of the sheet in the shell's dialog
// font, its size set when it opens.
class FrameTemplate {
public:
    // Builds the words in the exact order the dialog manager reads them, with each string closed
    // by a zero word.
    explicit FrameTemplate(const std::string& caption)
    {
        words_ = {1, 0xFFFF};  // the extended form
        appendLong(0);         // help id
        appendLong(WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME);
        appendLong(DS_SHELLFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU);
        words_.insert(words_.end(), {0, 0, 0, 0, 0});  // no items; place and size set when it opens
        words_.push_back(0);  // no menu
        words_.push_back(0);  // the dialog class
        append(platform::toWide(caption));
        words_.insert(words_.end(), {8, FW_NORMAL, 0});  // points, weight, italic and character set
        append(L"MS Shell Dlg");
    }

    // Points into words_, so the template must outlive the create call that reads it.
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    void appendLong(DWORD value)
    {
        words_.push_back(LOWORD(value));
        words_.push_back(HIWORD(value));
    }

    void append(const std::wstring& text)
    {
        words_.insert(words_.end(), text.begin(), text.end());
        words_.push_back(0);
    }

    std::vector<WORD> words_;
};

RECT DialogUnits(HWND dialog, int left, int top, int width, int height)
{
    // With left and top at zero, right and bottom come back as plain sizes in pixels.
    RECT rect{left, top, left + width, top + height};
    MapDialogRect(dialog, &rect);
    return rect;
}

HWND MakeControl(HWND parent, const wchar_t* windowClass, const wchar_t* text, DWORD style, int id, HFONT font,
                 DWORD extendedStyle = 0)
{
    HWND control = CreateWindowExW(extendedStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                                   nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

void Place(HWND control, const RECT& rect)
{
    MoveWindow(control, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
}

}

TreeSheet::TreeSheet(std::string caption, SIZE pageSize, Events events)
    : caption_(std::move(caption)), pageSize_(pageSize), events_(std::move(events))
{
}

TreeSheet::~TreeSheet()
{
    if (captionFont_)
        DeleteObject(captionFont_);
}

// Keeps a pointer, so the page must outlive the sheet's use of it; add pages before show, since
// onInit fills the tree from this list.
void TreeSheet::addPage(SheetPage& page, int templateId, std::string caption)
{
    pages_.push_back({&page, templateId, std::move(caption)});
}

// Modeless under a disabled owner with a loop of its own, so that the sheet's
// keys are seen before the dialog manager takes them.
INT_PTR TreeSheet::show(HWND owner, std::size_t firstPage)
{
    first_ = firstPage < pages_.size() ? firstPage : 0;
    ended_ = false;
    // Stands unless end changes it, so a sheet destroyed from outside reports Cancel.
    result_ = IDCANCEL;
    const FrameTemplate frame(caption_);
    if (!createIndirect(owner, frame.get()))
        return IDCANCEL;
    if (owner)
        EnableWindow(owner, FALSE);
    ShowWindow(hwnd_, SW_SHOW);
    MSG message;
    while (!ended_) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            // Hands WM_QUIT on to the loop outside, which would otherwise never learn of it.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (sheetKey(message) || IsDialogMessageW(hwnd_, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // Comes before the sheet is destroyed: with the owner still disabled, Windows would activate
    // some other window.
    if (owner)
        EnableWindow(owner, TRUE);
    DestroyWindow(hwnd_);
    if (owner)
        SetActiveWindow(owner);
    return result_;
}

bool TreeSheet::onInit()
{
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0));
    LOGFONTW bold{};
    GetObjectW(font, sizeof(bold), &bold);
    bold.lfWeight = FW_BOLD;
    captionFont_ = CreateFontIndirectW(&bold);

    HWND tree = MakeControl(hwnd_, WC_TREEVIEWW, L"",
                            WS_TABSTOP | WS_GROUP | TVS_SHOWSELALWAYS | TVS_FULLROWSELECT | TVS_DISABLEDRAGDROP,
                            kTree, font, WS_EX_CLIENTEDGE);
    MakeControl(hwnd_, L"STATIC", L"", SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE, kCaption, captionFont_);
    MakeControl(hwnd_, L"STATIC", L"", SS_ETCHEDHORZ, kRule, font);
    MakeControl(hwnd_, L"BUTTON", L"OK", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, IDOK, font);
    MakeControl(hwnd_, L"BUTTON", L"Cancel", WS_TABSTOP, IDCANCEL, font);
    MakeControl(hwnd_, L"BUTTON", L"&Help", WS_TABSTOP, IDHELP, font);
    SendMessageW(hwnd_, DM_SETDEFID, IDOK, 0);
    // Needs the controls above, and must precede selectPage, which leads to the first page being
    // placed by pageRect_.
    layOut();

    for (std::size_t i = 0; i < pages_.size(); ++i) {
        std::wstring text = platform::toWide(pages_[i].caption);
        TVINSERTSTRUCTW insert{};
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM;
        insert.item.pszText = text.data();
        insert.item.lParam = static_cast<LPARAM>(i);
        pages_[i].item = TreeView_InsertItem(tree, &insert);
    }
    // Works this early because hwnd_ and the object pointer are set before onInit, so the tree's
    // notice already reaches onMessage.
    selectPage(first_);
    SetFocus(tree);
    // The focus is set here; true would let the dialog manager move it.
    return false;
}

// The tree 130 pixels wide, the caption and a rule above the page, the
// buttons under the page's right edge; the frame fits around them.
void TreeSheet::layOut()
{
    const RECT margin = DialogUnits(hwnd_, 0, 0, kMargin, kMargin);
    const RECT page = DialogUnits(hwnd_, 0, 0, pageSize_.cx, pageSize_.cy);
    const RECT captionSize = DialogUnits(hwnd_, 0, 0, 0, kCaptionHeight);
    const RECT button = DialogUnits(hwnd_, 0, 0, kButtonWidth, kButtonHeight);
    const int mx = margin.right, my = margin.bottom;
    const int pageLeft = mx + kTreeWidth + mx;
    const int captionBottom = my + captionSize.bottom;
    // With margins of 12 and 10 pixels and a caption 24 high, the page starts at x = 12 + 130 + 12
    // = 154 and y = 10 + 24 + 5 = 39.
    pageRect_ = {pageLeft, captionBottom + my / 2, pageLeft + page.right, captionBottom + my / 2 + page.bottom};

    Place(item(kTree), {mx, my, mx + kTreeWidth, pageRect_.bottom});
    Place(item(kCaption), {pageLeft, my, pageRect_.right, captionBottom - 2});
    Place(item(kRule), {pageLeft, captionBottom, pageRect_.right, captionBottom + 2});
    const int buttonTop = pageRect_.bottom + my;
    const int gap = mx / 2 + 1;
    int right = pageRect_.right;
    // Laid from right to left: with the page's right edge at 600, buttons 88 wide and a gap of 7,
    // Help takes 512 to 600, Cancel 417 to 505 and OK 322 to 410.
    for (int id : {IDHELP, IDCANCEL, IDOK}) {
        Place(item(id), {right - button.right, buttonTop, right, buttonTop + button.bottom});
        right -= button.right + gap;
    }

    // The client size grows by caption and borders; left and top turn negative, hence the
    // subtraction below.
    RECT frame{0, 0, pageRect_.right + mx, buttonTop + button.bottom + my};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)));
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    HWND owner = GetWindow(hwnd_, GW_OWNER);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(owner ? owner : hwnd_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    // A hidden or minimised owner has no useful place, so the work area stands in.
    RECT around = work;
    if (owner && IsWindowVisible(owner) && !IsIconic(owner))
        GetWindowRect(owner, &around);
    // Centred on the owner, but wholly on its monitor.
    const int left = std::clamp(around.left + (around.right - around.left - width) / 2, work.left,
                                std::max(work.left, work.right - width));
    // The max keeps clamp's limits in order when the sheet is taller than the work area: with a
    // work area from 0 to 1040 and a height of 1100 the upper limit would be -60, so 0 is used.
    const int top = std::clamp(around.top + (around.bottom - around.top - height) / 2, work.top,
                               std::max(work.top, work.bottom - height));
    SetWindowPos(hwnd_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TreeSheet::selectPage(std::size_t position)
{
    if (position < pages_.size())
        TreeView_SelectItem(item(kTree), pages_[position].item);
}

void TreeSheet::activate(std::size_t position)
{
    if (position >= pages_.size() || position == active_)
        return;
    Entry& entry = pages_[position];
    // A page gets its window the first time it is shown; if that fails, the page on show stays.
    if (!entry.page->created()) {
        if (!entry.page->create(hwnd_, entry.templateId))
            return;
        // Placed right after the tree in z-order, which is also the Tab order, so Tab goes from
        // the tree into the page.
        SetWindowPos(entry.page->hwnd(), item(kTree), pageRect_.left, pageRect_.top, pageRect_.right - pageRect_.left,
                     pageRect_.bottom - pageRect_.top, SWP_NOACTIVATE);
    }
    HWND focus = GetFocus();
    if (active_ < pages_.size()) {
        HWND old = pages_[active_].page->hwnd();
        // Otherwise the keyboard would stay with a control that is about to be hidden.
        if (focus && IsChild(old, focus))
            SetFocus(item(kTree));
        ShowWindow(old, SW_HIDE);
    }
    active_ = position;
    SetDlgItemTextW(hwnd_, kCaption, platform::toWide(entry.caption).c_str());
    ShowWindow(entry.page->hwnd(), SW_SHOW);
    if (events_.pageShown)
        events_.pageShown(position);
}

bool TreeSheet::sheetKey(const MSG& message)
{
    if (message.message != WM_KEYDOWN || (message.hwnd != hwnd_ && !IsChild(hwnd_, message.hwnd)))
        return false;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    int step = 0;
    if (control && message.wParam == VK_TAB)
        step = shift ? -1 : 1;
    else if (control && message.wParam == VK_NEXT)
        step = 1;
    else if (control && message.wParam == VK_PRIOR)
        step = -1;
    if (step != 0 && !pages_.empty()) {
        const std::size_t count = pages_.size();
        // Wraps at both ends: with 5 pages, 4 steps on to (4 + 1) % 5 = 0 and 0 steps back to (0 +
        // 5 - 1) % 5 = 4; adding count first keeps the unsigned value from going below zero.
        selectPage(step > 0 ? (active_ + 1) % count : (active_ + count - 1) % count);
        return true;
    }
    if (message.wParam == VK_F1 && !control && !shift) {
        if (events_.help)
            events_.help();
        return true;
    }
    return false;
}

// Destroyed with its owner: the loop ends as after Cancel.
void TreeSheet::onDestroyed()
{
    ended_ = true;
}

void TreeSheet::end(INT_PTR result)
{
    result_ = result;
    ended_ = true;
}

bool TreeSheet::onCommand(int id, int code, HWND)
{
    // Enter and Esc arrive here too: the dialog manager sends IDOK and IDCANCEL with a zero code,
    // which equals BN_CLICKED.
    if (code != BN_CLICKED)
        return false;
    switch (id) {
    case IDOK:
        // Called while the pages still have their windows, so their controls can be read.
        if (events_.confirmed)
            events_.confirmed();
        end(IDOK);
        return true;
    case IDCANCEL: end(IDCANCEL); return true;
    case IDHELP:
        if (events_.help)
            events_.help();
        return true;
    default: return false;
    }
}

std::optional<INT_PTR> TreeSheet::onMessage(UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        end(IDCANCEL);
        return 0;
    }
    if (message == WM_NOTIFY) {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        if (header.idFrom == kTree && header.code == TVN_SELCHANGEDW) {
            activate(static_cast<std::size_t>(reinterpret_cast<const NMTREEVIEWW&>(header).itemNew.lParam));
            return 0;
        }
    }
    return std::nullopt;
}

}
