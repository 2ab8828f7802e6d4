#pragma once
// CPresetEditDlg, the preset editor window (dialog 144): one preset of the
// list, new or at a position, changed only when Save gets past the name checks.

#include "app/menus/popup_menu.h"
#include "app/win/dialog.h"
#include "app/win/round_help_button.h"
#include "core/presets/preset_editor.h"
#include "settings/settings_record.h"

#include <optional>

namespace quillon::app {

class CPresetEditDlg : public Dialog, private presets::EditorMenuHost {
public:
    explicit CPresetEditDlg(settings::SettingsRecord& settings) : settings_(settings) {}

    // Runs the editor modally over `working`, the preset at `position` or
    // a new one (-1); true when Save changed the preset list.
    bool edit(HWND owner, settings::CPresets working, int position);
    bool isOpen() const { return hwnd_ != nullptr; }
    // Closes the editor without saving.
    void end();
    // The extract-to menu while it is open, for the test control.
    const PopupMenu* openMenu() const { return openMenu_; }

protected:
    bool onInit() override;
    bool onCommand(int id, int code, HWND control) override;
    std::optional<INT_PTR> onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::optional<LRESULT> onChildMessage(HWND child, UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<std::string> pickFolder(const std::string& start) override;
    void showControls();
    void showExtractToMenu(POINT screen);
    void save();
    std::string text(int id) const;

    settings::SettingsRecord& settings_;
    std::optional<presets::PresetEditor> editor_;
    RoundHelpButton help_;
    PopupMenu* openMenu_ = nullptr;
};

}
