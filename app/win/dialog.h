#pragma once

#include <windows.h>

#include <optional>

namespace quillon::app {

// A dialog from a template of the program's resources, its messages routed
// to the C++ object through one trampoline.
class Dialog {
public:
    virtual ~Dialog();
    Dialog() = default;
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    INT_PTR runModal(HWND owner, int templateId);
    HWND create(HWND owner, int templateId);  // modeless
    HWND createIndirect(HWND owner, const DLGTEMPLATE* dialogTemplate);  // modeless, from memory
    HWND hwnd() const { return hwnd_; }
    HWND item(int id) const { return GetDlgItem(hwnd_, id); }

protected:
    virtual bool onInit() { return true; }
    virtual bool onCommand(int /*id*/, int /*code*/, HWND /*control*/) { return false; }
    virtual std::optional<INT_PTR> onMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/)
    {
        return std::nullopt;
    }
    // Called for WM_NCDESTROY, after which the window is gone.
    virtual void onDestroyed() {}
    // Ends a modal dialog, destroys a modeless one.
    void close(INT_PTR result);

    HWND hwnd_ = nullptr;

private:
    static INT_PTR CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool modal_ = false;
};

}
