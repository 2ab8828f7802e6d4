#pragma once
// CPWListEditDialog, the password list's entry editor window (dialog 152):
// a new entry, or the entry at a position with its label and password filled
// in. Save checks the entry (core/passwords/password_entry.h) and stores it
// in the list.

#include "app/win/dialog.h"
#include "settings/passwords.h"

#include <string>
#include <vector>

namespace quillon::app {

class CPWListEditDialog : public Dialog {
public:
    CPWListEditDialog(std::vector<settings::PWandLabel>& list, int position) : list_(list), position_(position) {}

    // Modal; true when the entry was stored.
    bool run(HWND owner);

protected:
    bool onInit() override;
    bool onCommand(int id, int code, HWND control) override;

private:
    void save();
    std::string text(int id) const;

    std::vector<settings::PWandLabel>& list_;
    int position_;
};

}
