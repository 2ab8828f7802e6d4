/*
 * Runs the options dialog: it adds the pages listed in core to a tree sheet, records which page is
 * shown, and on confirmation writes back the pages that visits_ names. The page objects belong to
 * this object and share the host's settings record, while the sheet lives just for the call of
 * show().
 */
#include "app/options/options_sheet.h"

#include "app/win/tree_sheet.h"
#include "platform/registry.h"
#include "settings/passwords.h"

namespace quillon::app {

namespace {

// Every page template has this size, in dialog units.
constexpr SIZE kPageSize{250, 186};

}

// The pages are built from host_ because the parameter has been moved from by then; host_ must
// therefore be declared before them in the class.
OptionsSheet::OptionsSheet(OptionsHost host)
    : host_(std::move(host)),
      general_(host_.settings, host_.checkForUpdate),
      presets_(host_.settings),
      integrate_(host_.settings),
      passwords_(host_.settings),
      gui_(host_.settings),
      reports_(host_.settings)
{
}

OptionsPage& OptionsSheet::pageOf(options::Page page)
{
    switch (page) {
    case options::Page::General: return general_;
    case options::Page::Presets: return presets_;
    case options::Page::Integration: return integrate_;
    case options::Page::Passwords: return passwords_;
    case options::Page::Gui: return gui_;
    case options::Page::Reports: return reports_;
    }
    return general_;
}

INT_PTR OptionsSheet::show(HWND owner)
{
    // The first callback updates rememberedPage, which selects the help topic and the page to open
    // next time.
    TreeSheet sheet("Options", kPageSize,
                    {[this](std::size_t position) { host_.rememberedPage = visits_.shown(position); },
                     [this] { host_.help(options::HelpTopicFor(host_.rememberedPage)); },
                     [this] { confirm(); }});
    for (const options::PageInfo& info : options::Pages())
        sheet.addPage(pageOf(info.page), info.dialog, info.caption);
    return sheet.show(owner, options::PageToOpen(host_.rememberedPage));
}

void OptionsSheet::confirm()
{
    for (const options::Page page : visits_.toConfirm()) {
        // The record is written before the effects run, so they work with the new values. Effects
        // belong to a page: two pages asking for a save cause two saves.
        pageOf(page).confirm();
        const options::ConfirmEffects& effects = options::InfoOf(page).effects;
        if (effects.applyToMainWindow)
            host_.applyToMainWindow();
        if (effects.saveAllSettings)
            host_.saveAllSettings();
        if (effects.savePasswords)
            settings::SavePasswords(platform::userRegistry(), host_.settings.PasswordPassphrase,
                                    host_.settings.passwords, host_.settings.unreadablePasswords);
    }
}

}
