/*
 * Ties a dialog window to a C++ object: the object's address travels as the creation parameter,
 * WM_INITDIALOG stores it in the window, and later messages read it back and go to the virtual
 * handlers. WM_NCDESTROY breaks the tie.
 */
#include "app/win/dialog.h"

namespace quillon::app {

Dialog::~Dialog()
{
    // The derived part is already gone by now, so the WM_NCDESTROY sent from here reaches this
    // class's own empty onDestroyed, not an override.
    if (hwnd_ && !modal_)
        DestroyWindow(hwnd_);
}

INT_PTR Dialog::runModal(HWND owner, int templateId)
{
    // Set before the box opens, since onInit may already call close, which picks its way of ending
    // by this flag.
    modal_ = true;
    return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), owner, procedure,
                           reinterpret_cast<LPARAM>(this));
}

HWND Dialog::create(HWND owner, int templateId)
{
    modal_ = false;
    return CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), owner, procedure,
                              reinterpret_cast<LPARAM>(this));
}

HWND Dialog::createIndirect(HWND owner, const DLGTEMPLATE* dialogTemplate)
{
    modal_ = false;
    return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), dialogTemplate, owner, procedure,
                                      reinterpret_cast<LPARAM>(this));
}

void Dialog::close(INT_PTR result)
{
    if (modal_)
        EndDialog(hwnd_, result);
    else
        DestroyWindow(hwnd_);
}

INT_PTR CALLBACK Dialog::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Dialog* self = nullptr;
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<Dialog*>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        self->hwnd_ = window;
        return self->onInit() ? TRUE : FALSE;
    }
    self = reinterpret_cast<Dialog*>(GetWindowLongPtrW(window, DWLP_USER));
    // Messages sent ahead of WM_INITDIALOG, such as WM_SETFONT, find no object yet.
    if (!self)
        return FALSE;
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, DWLP_USER, 0);
        self->hwnd_ = nullptr;
        self->onDestroyed();
        return FALSE;
    }
    if (message == WM_COMMAND && self->onCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)))
        return TRUE;
    if (const std::optional<INT_PTR> handled = self->onMessage(message, wParam, lParam)) {
        // A control's colours are the procedure's own answer, not a message result.
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
            return *handled;
        // The dialog manager returns this slot's value to the sender when the procedure answers
        // TRUE.
        SetWindowLongPtrW(window, DWLP_MSGRESULT, *handled);
        return TRUE;
    }
    return FALSE;
}

}
