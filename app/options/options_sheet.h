#pragma once

#include "app/options/options_page.h"
#include "app/options/password_page.h"
#include "core/options/options_pages.h"
#include "settings/settings_record.h"

#include <functional>
#include <string>

namespace quillon::app {

// What the options sheet needs from the main window.
struct OptionsHost {
    settings::SettingsRecord& settings;
    // The last page shown, by its remembered number; kept for the program's run.
    int& rememberedPage;
    // After General is confirmed: tooltips and minimise-to-tray take the new settings.
    std::function<void()> applyToMainWindow;
    std::function<void()> saveAllSettings;
    std::function<void(const std::string& topic)> help;
    std::function<void()> checkForUpdate;
};

// The modal "Options" sheet: six pages in a tree, opened at the remembered
// page. OK confirms the pages that were shown, in page order, each with its
// effects; Cancel confirms none.
class OptionsSheet {
public:
    explicit OptionsSheet(OptionsHost host);

    // IDOK or IDCANCEL.
    INT_PTR show(HWND owner);

private:
    OptionsPage& pageOf(options::Page page);
    void confirm();

    OptionsHost host_;
    CPropPageGeneral general_;
    CPropPagePresets presets_;
    CPropPageIntegrate integrate_;
    CPropPagePw passwords_;
    CPropPageGui gui_;
    CPropPageReports reports_;
    options::SheetVisits visits_;
};

}
