#pragma once
// CPresetsDlg, the preset manager window (dialog 145): the preset list with
// New, Edit, Delete and the two moves. It changes the list in place.

#include "app/presets/preset_editor_dialog.h"
#include "app/win/dialog.h"
#include "app/win/round_help_button.h"
#include "app/win/tooltips.h"
#include "core/presets/preset_manager.h"
#include "settings/settings_record.h"

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

namespace quillon {
class JobList;
}

namespace quillon::app {

class CPresetsDlg : public Dialog {
public:
    CPresetsDlg(settings::SettingsRecord& settings, JobList& list);

    // Runs the manager modally with `lineImages` (the main window's small
    // pictures) unless it is open already; `closed` runs once it has
    // closed, while the manager still counts as open.
    void show(HWND owner, HIMAGELIST lineImages, const std::function<void()>& closed);
    bool isOpen() const { return open_; }
    // Closes the editor, if open, and the manager.
    void end();

    // What the test control reads and drives.
    std::vector<std::string> lines() const;
    int selectedLine() const;
    void selectLine(int line);
    const CPresetEditDlg& editor() const { return editor_; }

protected:
    bool onInit() override;
    bool onCommand(int id, int code, HWND control) override;
    std::optional<INT_PTR> onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    HWND list() const;
    void fill();
    void newPreset();
    void editSelected();
    void deleteSelected();
    void move(bool up);
    std::string lineText(int line) const;
    void tell(const std::string& text);

    settings::SettingsRecord& settings_;
    presets::JobListPresetReferences rows_;
    presets::PresetManager manager_;
    CPresetEditDlg editor_;
    RoundHelpButton help_;
    Tooltips tooltips_;
    HIMAGELIST lineImages_ = nullptr;
    bool open_ = false;
};

}
