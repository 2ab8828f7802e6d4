/*
 * Writes the calling thread's open dialogs out as tab-separated lines and drives the controls of
 * the one that is enabled. State and commands share one path: OpenDialogs enumerates, activeDialog
 * picks the first enabled dialog, and VisibleControls flattens its controls, so a command finds
 * the same controls that the state lists. No handle is kept between calls, because a command may
 * close the dialog it acts on. It has to run on the thread that owns the dialogs, since both the
 * enumeration and GetFocus look at the calling thread alone.
 */
#include "app/test_control/test_dialogs.h"
#include "app/test_control/state_field.h"

#include "platform/text.h"

#include <commctrl.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace quillon::app {

namespace {

std::string ClassOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return platform::toUtf8(name);
}

std::string TextOf(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    // The extra element holds the terminator that GetWindowTextW writes; the resize below drops it
    // again.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return platform::toUtf8(text);
}

// The class is tested first because the low style bits mean something different in each window
// class.
bool IsPasswordEdit(HWND window)
{
    return ClassOf(window) == "Edit" && (GetWindowLongPtrW(window, GWL_STYLE) & ES_PASSWORD) != 0;
}

// Whether a control's text shows whole in its font: on one line, or within
// the control's height where the control breaks lines. Room taken by a check
// box's box, a group box's frame or a button's picture is left out.
bool TextFits(HWND window)
{
    const std::wstring text = platform::toWide(TextOf(window));
    if (text.empty())
        return true;
    const std::string windowClass = ClassOf(window);
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    RECT client{};
    GetClientRect(window, &client);
    // The width left for text: a push button 100 pixels wide without an icon keeps 100 - 8 = 92.
    int room = client.right;
    bool wraps = false;
    if (windowClass == "Button") {
        const LONG_PTR kind = style & BS_TYPEMASK;
        if (kind == BS_GROUPBOX)
            room -= 16;
        else if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON)
            room -= GetSystemMetrics(SM_CXMENUCHECK) + 4;
        else
            room -= 8 + (SendMessageW(window, BM_GETIMAGE, IMAGE_ICON, 0) ? GetSystemMetrics(SM_CXSMICON) + 4 : 0);
        wraps = (style & BS_MULTILINE) != 0;
    } else if (windowClass == "Static") {
        const LONG_PTR kind = style & SS_TYPEMASK;
        // Static kinds other than these four are not measured and count as fitting.
        if (kind != SS_LEFT && kind != SS_CENTER && kind != SS_RIGHT && kind != SS_LEFTNOWORDWRAP)
            return true;
        wraps = kind != SS_LEFTNOWORDWRAP && (style & SS_CENTERIMAGE) == 0;
    } else {
        return true;
    }
    HDC dc = GetDC(window);
    // A fresh DC carries the system font, so the control's own font has to be selected or the
    // wrong widths would be measured.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    RECT needed{0, 0, room, 0};
    // DT_CALCRECT draws nothing and only sizes the rectangle. A single line grows to the right:
    // 110 pixels of text in a room of 92 fails the width test below. Wrapped text grows downwards
    // and is caught by the height test, or by the width test when one word is wider than the room.
    // An ampersand that marks a mnemonic takes no width.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed,
              DT_CALCRECT | (wraps ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return needed.right <= room && needed.bottom <= client.bottom;
}

// Carries the main window into the enumeration and the matches out of it, through the callback's
// single LPARAM.
struct ThreadDialogs {
    HWND mainWindow;
    std::vector<HWND> found;
};

// "#32770" is the system's dialog class. Returning TRUE keeps the enumeration going to the last
// window.
BOOL CALLBACK CollectDialog(HWND window, LPARAM context)
{
    auto& dialogs = *reinterpret_cast<ThreadDialogs*>(context);
    if (window != dialogs.mainWindow && IsWindowVisible(window) && ClassOf(window) == "#32770")
        dialogs.found.push_back(window);
    return TRUE;
}

std::vector<HWND> OpenDialogs(HWND mainWindow)
{
    ThreadDialogs dialogs{mainWindow, {}};
    // Child windows are not enumerated here, so a page inside a sheet is not a dialog of its own;
    // VisibleControls reaches it instead. The call is synchronous, which lets it work on a local.
    EnumThreadWindows(GetCurrentThreadId(), CollectDialog, reinterpret_cast<LPARAM>(&dialogs));
    return dialogs.found;
}

// The visible controls of a dialog, those of its visible child dialogs (the
// active page) included.
void VisibleControls(HWND parent, std::vector<HWND>& controls)
{
    // Siblings come in z-order. A hidden child is skipped with everything below it, and a child
    // dialog is replaced by its controls.
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        if (ClassOf(child) == "#32770")
            VisibleControls(child, controls);
        else
            controls.push_back(child);
    }
}

std::string ListText(HWND list, int line, int column)
{
    wchar_t text[260] = {};
    ListView_GetItemText(list, line, column, text, static_cast<int>(std::size(text)));
    return platform::toUtf8(text);
}

// Writes one line per row: the list's id, 1 if selected, then the cells. A selected row with cells
// A and B in list 40 gives 40, 1, A, B. Without a header control there is just column 0.
void WriteList(std::ostream& out, HWND list, int id)
{
    HWND header = ListView_GetHeader(list);
    const int columns = header ? Header_GetItemCount(header) : 1;
    for (int line = 0; line < ListView_GetItemCount(list); ++line) {
        out << "listline\t" << id << '\t' << ((ListView_GetItemState(list, line, LVIS_SELECTED) != 0) ? 1 : 0);
        for (int column = 0; column < columns; ++column)
            out << '\t' << Field(ListText(list, line, column));
        out << '\n';
    }
}

// Walks the root and its siblings only, so nested items are not written. "dlgselect" counts lines
// along the same walk, which keeps both numberings equal.
void WriteTree(std::ostream& out, HWND tree, int id)
{
    const HTREEITEM selected = TreeView_GetSelection(tree);
    for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetNextSibling(tree, item)) {
        wchar_t text[128] = {};
        TVITEMW data{};
        data.mask = TVIF_TEXT;
        data.hItem = item;
        data.pszText = text;
        data.cchTextMax = static_cast<int>(std::size(text));
        TreeView_GetItem(tree, &data);
        out << "treeitem\t" << id << '\t' << (item == selected ? 1 : 0) << '\t' << Field(platform::toUtf8(text)) << '\n';
    }
}

}

// A modal dialog disables its owner, so with one dialog stacked on another the enabled one is the
// one taking input.
HWND TestDialogs::activeDialog() const
{
    for (HWND dialog : OpenDialogs(mainWindow_)) {
        if (IsWindowEnabled(dialog))
            return dialog;
    }
    return nullptr;
}

// When several visible controls share an id, the first in z-order wins.
HWND TestDialogs::control(int id) const
{
    HWND dialog = activeDialog();
    if (!dialog)
        return nullptr;
    std::vector<HWND> controls;
    VisibleControls(dialog, controls);
    for (HWND found : controls) {
        if (GetDlgCtrlID(found) == id)
            return found;
    }
    return nullptr;
}

void TestDialogs::writeState(std::ostream& out) const
{
    for (HWND dialog : OpenDialogs(mainWindow_))
        out << "dialog\t" << reinterpret_cast<std::uintptr_t>(dialog) << '\t' << (IsWindowEnabled(dialog) ? 1 : 0)
            << '\t' << Field(TextOf(dialog)) << '\n';
    HWND dialog = activeDialog();
    if (!dialog)
        return;
    std::vector<HWND> controls;
    VisibleControls(dialog, controls);
    HWND focus = GetFocus();
    for (HWND window : controls) {
        const int id = GetDlgCtrlID(window);
        const std::string windowClass = ClassOf(window);
        // The indeterminate state of a three-state box is reported as unchecked.
        const bool checked = windowClass == "Button" && SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED;
        // The fields are id, class, checked, enabled, focused, text fits, text. For a password
        // edit the last field stays but is empty, so the number of columns does not change.
        out << "control\t" << id << '\t' << windowClass << '\t' << (checked ? 1 : 0) << '\t'
            << (IsWindowEnabled(window) ? 1 : 0) << '\t' << (window == focus ? 1 : 0) << '\t'
            << (TextFits(window) ? 1 : 0) << '\t'
            << (IsPasswordEdit(window) ? std::string() : Field(TextOf(window))) << '\n';
        if (windowClass == "SysListView32")
            WriteList(out, window, id);
        else if (windowClass == "SysTreeView32")
            WriteTree(out, window, id);
    }
}

// False means that the verb is unknown here. A known verb returns true even when its control is
// missing or disabled, so the caller can't tell from the result whether anything happened.
bool TestDialogs::handle(const std::string& verb, const std::string& argument) const
{
    // Splits at the first space only: "12 a b" gives id 12 and the rest "a b". Without a space the
    // whole argument is the id.
    const std::size_t space = argument.find(' ');
    const int id = std::atoi(argument.substr(0, space).c_str());
    const std::string rest = space == std::string::npos ? std::string() : argument.substr(space + 1);
    if (verb == "dlgkey" || verb == "dlgalt") {
        // Bit 29 of lParam is the context code, which says that Alt is down.
        constexpr LPARAM kAltDown = LPARAM(1) << 29;
        if (HWND focus = GetFocus())
            PostMessageW(focus, verb == "dlgkey" ? WM_KEYDOWN : WM_SYSCHAR, static_cast<WPARAM>(id),
                         verb == "dlgkey" ? 0 : kAltDown);
        return true;
    }
    if (verb != "dlgclick" && verb != "dlgpost" && verb != "dlgtext" && verb != "dlgselect")
        return false;
    HWND target = control(id);
    if (!target || !IsWindowEnabled(target))
        return true;
    if (verb == "dlgclick") {
        // Sent, so it returns only after the click is handled; a modal window opened by the click
        // would hold the caller here.
        SendMessageW(target, BM_CLICK, 0, 0);
    } else if (verb == "dlgpost") {
        PostMessageW(target, BM_CLICK, 0, 0);
    } else if (verb == "dlgtext") {
        SetWindowTextW(target, platform::toWide(rest).c_str());
    } else if (ClassOf(target) == "SysListView32") {
        const int line = std::atoi(rest.c_str());
        // Index -1 addresses every item, so the old selection is cleared first; a requested line
        // of -1 then leaves nothing selected.
        ListView_SetItemState(target, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        if (line >= 0)
            ListView_SetItemState(target, line, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    } else if (ClassOf(target) == "SysTreeView32") {
        HTREEITEM item = TreeView_GetRoot(target);
        for (int line = std::atoi(rest.c_str()); item && line > 0; --line)
            item = TreeView_GetNextSibling(target, item);
        if (item)
            TreeView_SelectItem(target, item);
    }
    return true;
}

}
