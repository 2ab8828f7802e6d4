/*
 * Shows the saved passwords as rows of a list and turns the three buttons into changes of
 * settings_.passwords. Row numbers double as positions in that vector, so each change made here is
 * followed by a full refill that brings the two back in line. New and Edit hand the vector to a
 * modal editor that stores into it; Delete erases from it directly.
 */
#include "app/options/password_page.h"

#include "app/password/password_entry_dialog.h"
#include "app/res/resource.h"
#include "app/win/button_icons.h"
#include "core/passwords/password_entry.h"
#include "platform/text.h"

#include <commctrl.h>

namespace quillon::app {

namespace {

constexpr int kColumnWidth = 100;

struct ListButton {
    int id;
    int picture;
    const char* tooltip;
};

constexpr ListButton kButtons[] = {
    {IDC_OPT_NEW_PASSWORD, 156, "Add a new passord"},
    {IDC_OPT_EDIT_PASSWORD, 158, "Edit selected password"},
    {IDC_OPT_DELETE_PASSWORD, 157, "Delete selected password"},
};

void AddColumn(HWND list, int index, const wchar_t* title)
{
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = kColumnWidth;
    // The structure's text pointer is writable because it also serves for reading columns back;
    // inserting only reads it, so the literal is not written to.
    column.pszText = const_cast<wchar_t*>(title);
    ListView_InsertColumn(list, index, &column);
}

}

bool CPropPagePw::onInit()
{
    OptionsPage::onInit();
    HWND list = item(IDC_OPT_PASSWORD_LIST);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    AddColumn(list, 0, L"Label");
    AddColumn(list, 1, L"Password");
    for (const ListButton& button : kButtons)
        SetButtonPicture(item(button.id), button.picture);
    if (settings_.ShowTooltips) {
        tooltips_.create(hwnd_, 400, 5000);
        for (const ListButton& button : kButtons)
            tooltips_.add(item(button.id), button.tooltip);
    }
    fill();
    return false;
}

// The password itself never reaches the list.
void CPropPagePw::fill()
{
    HWND list = item(IDC_OPT_PASSWORD_LIST);
    ListView_DeleteAllItems(list);
    // A fixed five stars for each entry, so not even the password's length shows. It is an array
    // because the list view macro takes a writable pointer.
    wchar_t hidden[] = L"*****";
    for (std::size_t i = 0; i < settings_.passwords.size(); ++i) {
        std::wstring label = platform::toWide(settings_.passwords[i].label);
        LVITEMW line{};
        line.mask = LVIF_TEXT;
        line.iItem = static_cast<int>(i);
        line.pszText = label.data();
        const int at = ListView_InsertItem(list, &line);
        ListView_SetItemText(list, at, 1, hidden);
    }
}

// The search starts before row 0 and gives the first selected row, or -1 when none is selected;
// onButton tests for that before using it.
int CPropPagePw::selected() const
{
    return ListView_GetNextItem(item(IDC_OPT_PASSWORD_LIST), -1, LVNI_SELECTED);
}

// Takes a row number or kNewPasswordEntry. The rows are rebuilt only after a store, so a cancelled
// edit leaves the selection alone.
void CPropPagePw::edit(int position)
{
    CPWListEditDialog editor(settings_.passwords, position);
    if (editor.run(hwnd_))
        fill();
}

void CPropPagePw::onButton(int id)
{
    const int line = selected();
    switch (id) {
    case IDC_OPT_NEW_PASSWORD: edit(kNewPasswordEntry); break;
    case IDC_OPT_EDIT_PASSWORD:
        if (line >= 0)
            edit(line);
        break;
    case IDC_OPT_DELETE_PASSWORD:
        // Erasing past the end would be undefined, so the row is checked against the vector too:
        // with three entries, only 0 to 2 get through.
        if (line >= 0 && static_cast<std::size_t>(line) < settings_.passwords.size()) {
            settings_.passwords.erase(settings_.passwords.begin() + line);
            fill();
        }
        break;
    default: break;
    }
}

}
