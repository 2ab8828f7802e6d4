#pragma once

#include "app/win/dialog.h"
#include "app/win/round_help_button.h"
#include "app/win/tooltips.h"
#include "settings/settings_record.h"

#include <functional>

namespace quillon::app {

// The small pop-up of the five keep options, the release check and nested
// archives; each click is stored at once, and it goes away when it loses
// activation.
class FolderOptionsWindow : public Dialog {
public:
    FolderOptionsWindow(settings::SettingsRecord& settings, std::function<void()> extractToChanged)
        : settings_(settings), extractToChanged_(std::move(extractToChanged))
    {
    }

    void show(HWND mainWindow);
    void hide();

protected:
    bool onInit() override;
    bool onCommand(int id, int code, HWND control) override;
    std::optional<INT_PTR> onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int32_t* settingOf(int id);
    void showSettings();

    settings::SettingsRecord& settings_;
    std::function<void()> extractToChanged_;
    Tooltips tooltips_;
    RoundHelpButton help_;
};

}
