/*
 * Runs a modal prompt and hands back what was typed as UTF-8. The OK command copies the edit's
 * text into password_ before it closes the dialog, so the member is filled by the time runModal
 * returns IDOK to ask. An empty edit brings a message and keeps the prompt open.
 */
#include "app/password/password_dialog.h"

#include "app/res/resource.h"
#include "app/win/button_icons.h"
#include "app/win/message_box.h"
#include "core/display/shorten_to_fit.h"
#include "platform/text.h"

#include <vector>

namespace quillon::app {

std::optional<std::string> CPasswordDialog::ask(HWND owner)
{
    if (runModal(owner, IDD_PASSWORD_PROMPT) != IDOK)
        return std::nullopt;
    return std::move(password_);
}

bool CPasswordDialog::onInit()
{
    showFileName();
    // For a zip file the reason names the password alone; for others it allows for a corrupt file
    // as well. Without wrongPassword the label keeps its text.
    if (request_.wrongPassword)
        SetDlgItemTextW(hwnd_, IDC_PASSWORD_REASON,
                        request_.zipFile ? L"Wrong password" : L"Wrong password or corrupt file");
    SetButtonPicture(item(IDC_PASSWORD_OK), 172);
    SetButtonPicture(item(IDC_PASSWORD_CANCEL), 162);
    SetForegroundWindow(hwnd_);
    SetFocus(item(IDC_PASSWORD_EDIT));
    return false;
}

// Shortened in the label's own font to the label's width.
void CPasswordDialog::showFileName()
{
    HWND label = item(IDC_PASSWORD_FILE);
    RECT rect{};
    GetClientRect(label, &rect);
    HDC dc = GetDC(label);
    // A fresh device context has the system font, which would give the wrong widths, so the
    // label's font is selected for measuring. The old one goes back before the context is
    // released.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    const std::string shown = ShortenToFit(request_.fileName, [&](std::string_view text) {
        const std::wstring wide = platform::toWide(text);
        SIZE size{};
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        // A client rectangle starts at 0, so its right edge is the width: in a label 200 pixels
        // wide, a text of 200 fits and one of 201 does not.
        return size.cx <= rect.right;
    });
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    SetWindowTextW(label, platform::toWide(shown).c_str());
}

// The typed text leaves the edit only as the result; the wide copy is wiped.
bool CPasswordDialog::takePassword()
{
    HWND edit = item(IDC_PASSWORD_EDIT);
    const int length = GetWindowTextLengthW(edit);
    if (length == 0)
        return false;
    // One more place for the terminator: six characters need seven, and the view over the first
    // six keeps the terminator out of the password.
    std::vector<wchar_t> typed(static_cast<std::size_t>(length) + 1);
    GetWindowTextW(edit, typed.data(), length + 1);
    password_ = platform::toUtf8(std::wstring_view(typed.data(), static_cast<std::size_t>(length)));
    SecureZeroMemory(typed.data(), typed.size() * sizeof(wchar_t));
    return true;
}

bool CPasswordDialog::onCommand(int id, int code, HWND)
{
    // Escape arrives as IDCANCEL with code 0, which is the value of BN_CLICKED, so it passes this
    // test like a real click.
    if (code != BN_CLICKED)
        return false;
    switch (id) {
    case IDOK:
    case IDC_PASSWORD_OK:
        if (!takePassword()) {
            MessageBoxes::instance().show(hwnd_, "Type a password", "Quillon", MB_OK);
            SetFocus(item(IDC_PASSWORD_EDIT));
            return true;
        }
        close(IDOK);
        return true;
    case IDCANCEL:
    case IDC_PASSWORD_CANCEL:
        close(IDCANCEL);
        return true;
    default: return false;
    }
}

}
