/*
 * Edits one label and password pair in a modal window, working on the caller's vector by
 * reference. Opening fills the fields when the position lies in the vector; OK reads them back,
 * has them checked, and only then stores and closes. A refused entry leaves the vector as it was
 * and the window open, so run gives true only after a store.
 */
#include "app/password/password_entry_dialog.h"

#include "app/res/resource.h"
#include "app/win/button_icons.h"
#include "app/win/message_box.h"
#include "core/passwords/password_entry.h"
#include "platform/text.h"

#include <vector>

namespace quillon::app {

namespace {

int FieldControl(EntryField field)
{
    switch (field) {
    case EntryField::Label: return IDC_ENTRY_LABEL;
    case EntryField::Password: return IDC_ENTRY_PASSWORD;
    case EntryField::Retyped: return IDC_ENTRY_RETYPED;
    }
    // Reached only by a value outside the enumeration; the label then takes the focus.
    return IDC_ENTRY_LABEL;
}

}

bool CPWListEditDialog::run(HWND owner)
{
    return runModal(owner, IDD_PASSWORD_ENTRY) == IDOK;
}

bool CPWListEditDialog::onInit()
{
    SetButtonPicture(item(IDOK), 161);
    SetButtonPicture(item(IDCANCEL), 162);
    // A position outside the list leaves the fields blank: with three entries, neither -1 nor 3
    // fills anything.
    if (position_ >= 0 && static_cast<std::size_t>(position_) < list_.size()) {
        const settings::PWandLabel& entry = list_[static_cast<std::size_t>(position_)];
        std::wstring password = platform::toWide(entry.password);
        SetDlgItemTextW(hwnd_, IDC_ENTRY_LABEL, platform::toWide(entry.label).c_str());
        SetDlgItemTextW(hwnd_, IDC_ENTRY_PASSWORD, password.c_str());
        // Both password fields start out equal, so the label can be changed without typing the
        // password again.
        SetDlgItemTextW(hwnd_, IDC_ENTRY_RETYPED, password.c_str());
        // Wiped while the string still owns the buffer. SecureZeroMemory is used because an
        // ordinary clear just before destruction may be optimised away.
        SecureZeroMemory(password.data(), password.size() * sizeof(wchar_t));
    }
    SetFocus(item(IDC_ENTRY_LABEL));
    return false;
}

// An edit's text; the wide copy is wiped, as it may be a password.
std::string CPWListEditDialog::text(int id) const
{
    HWND edit = item(id);
    const int length = GetWindowTextLengthW(edit);
    // An empty edit still gets one place, for the terminator, and gives an empty string.
    std::vector<wchar_t> typed(static_cast<std::size_t>(length) + 1);
    GetWindowTextW(edit, typed.data(), length + 1);
    std::string result = platform::toUtf8(std::wstring_view(typed.data(), static_cast<std::size_t>(length)));
    SecureZeroMemory(typed.data(), typed.size() * sizeof(wchar_t));
    return result;
}

void CPWListEditDialog::save()
{
    std::string label = text(IDC_ENTRY_LABEL);
    std::string password = text(IDC_ENTRY_PASSWORD);
    const std::string retyped = text(IDC_ENTRY_RETYPED);
    // The check comes before the store and gets the position too. Its refusal brings the message
    // and names the field to return to.
    if (const std::optional<EntryRefusal> refusal = CheckPasswordEntry(list_, position_, label, password, retyped)) {
        MessageBoxes::instance().show(hwnd_, refusal->message, "Quillon", MB_OK | MB_ICONERROR);
        HWND field = item(FieldControl(refusal->focus));
        SetFocus(field);
        // From 0 to -1 selects the whole text, so typing replaces it.
        SendMessageW(field, EM_SETSEL, 0, -1);
        return;
    }
    // The strings are moved only here, after the check has finished reading them.
    StorePasswordEntry(list_, position_, {std::move(label), std::move(password)});
    close(IDOK);
}

bool CPWListEditDialog::onCommand(int id, int code, HWND)
{
    if (code != BN_CLICKED)
        return false;
    switch (id) {
    case IDOK: save(); return true;
    case IDCANCEL: close(IDCANCEL); return true;
    default: return false;
    }
}

}
