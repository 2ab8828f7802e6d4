#pragma once
// CPropPagePw, the options sheet's Passwords page: "Prompt for password"
// and the password list, whose entries show their label and "*****". New,
// Edit and Delete change the list in the record at once; confirming the
// sheet does not undo them, nor does Cancel.

#include "app/options/options_page.h"
#include "app/win/tooltips.h"

namespace quillon::app {

class CPropPagePw : public OptionsPage {
public:
    explicit CPropPagePw(settings::SettingsRecord& settings) : OptionsPage(options::Page::Passwords, settings) {}

protected:
    bool onInit() override;
    void onButton(int id) override;

private:
    void fill();
    int selected() const;
    void edit(int position);

    Tooltips tooltips_;
};

}
