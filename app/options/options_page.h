#pragma once
// The pages of the options sheet: OptionsPage, what they share, and one
// class per page: CPropPageGeneral (General), CPropPagePresets (Presets),
// CPropPageIntegrate (Integration), CPropPageGui (GUI) and CPropPageReports
// (Reports). The Passwords page, CPropPagePw, is in password_page.h.

#include "app/win/tree_sheet.h"
#include "core/options/options_pages.h"
#include "settings/settings_record.h"

#include <functional>

namespace quillon::app {

// One page of the options sheet: its check boxes and radio buttons follow
// the page's rules in core, from the settings record when the page is first
// shown and back into it when the sheet is confirmed.
class OptionsPage : public SheetPage {
public:
    OptionsPage(options::Page page, settings::SettingsRecord& settings) : settings_(settings), page_(page) {}

    options::Page page() const { return page_; }
    // Writes the controls into the record.
    virtual void confirm();

protected:
    bool onInit() override;
    bool onCommand(int id, int code, HWND control) override;
    // A push button of the page.
    virtual void onButton(int /*id*/) {}

    settings::SettingsRecord& settings_;

private:
    options::PageControls read() const;
    void show(const options::PageControls& controls);

    options::Page page_;
    options::PageControls shown_;
};

class CPropPageGeneral : public OptionsPage {
public:
    CPropPageGeneral(settings::SettingsRecord& settings, std::function<void()> checkForUpdate)
        : OptionsPage(options::Page::General, settings), checkForUpdate_(std::move(checkForUpdate))
    {
    }

protected:
    void onButton(int id) override;

private:
    std::function<void()> checkForUpdate_;
};

class CPropPagePresets : public OptionsPage {
public:
    explicit CPropPagePresets(settings::SettingsRecord& settings) : OptionsPage(options::Page::Presets, settings) {}
};

class CPropPageIntegrate : public OptionsPage {
public:
    explicit CPropPageIntegrate(settings::SettingsRecord& settings)
        : OptionsPage(options::Page::Integration, settings)
    {
    }
};

class CPropPageGui : public OptionsPage {
public:
    explicit CPropPageGui(settings::SettingsRecord& settings) : OptionsPage(options::Page::Gui, settings) {}
};

class CPropPageReports : public OptionsPage {
public:
    explicit CPropPageReports(settings::SettingsRecord& settings) : OptionsPage(options::Page::Reports, settings) {}
};

}
