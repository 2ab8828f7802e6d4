#pragma once

#include "core/menus/menu_model.h"
#include "core/presets/preset_names.h"
#include "settings/history.h"
#include "settings/presets.h"

#include <optional>
#include <string>
#include <vector>

namespace quillon::presets {

// The eleven check boxes of the preset editor.
enum class PresetOption {
    KeepFolder,
    KeepSubtitles,
    KeepCovers,
    KeepSample,
    KeepNfo,
    Test,
    CleanUp,
    Run,
    ShowInExplorer,
    Repair,
    Nested
};

constexpr PresetOption kPresetOptions[] = {
    PresetOption::KeepFolder, PresetOption::KeepSubtitles, PresetOption::KeepCovers,
    PresetOption::KeepSample, PresetOption::KeepNfo,       PresetOption::Test,
    PresetOption::CleanUp,    PresetOption::Run,           PresetOption::ShowInExplorer,
    PresetOption::Repair,     PresetOption::Nested};

// What the extract-to edit shows for a preset that extracts beside its archives.
constexpr char kSameFolderText[] = " -- Extract to same folder --";

// What the editor's extract-to menu needs from its window.
class EditorMenuHost {
public:
    virtual ~EditorMenuHost() = default;
    // The extract-to folder picker starting at `start`; nothing on Cancel.
    virtual std::optional<std::string> pickFolder(const std::string& start) = 0;
};

// The preset editor without its window: a working copy of one preset, the
// state of every control, and Save. Each check-box click is stored at once.
class PresetEditor {
public:
    // `position` is the preset being edited, -1 for a new one.
    PresetEditor(settings::CPresets working, int position);

    bool isNew() const { return position_ < 0; }
    const char* caption() const { return isNew() ? "New preset" : "Edit preset"; }
    const settings::CPresets& working() const { return working_; }

    bool checked(PresetOption option) const;
    bool enabled(PresetOption option) const;
    const std::string& extractToText() const { return extractToText_; }
    bool extractToEnabled() const { return !testOnly(); }

    // A click left the box in state `on`. Test on clears and disables
    // every other option and the extract-to target; Test off enables them
    // again as they are. Repair stays as it is: a test verifies too, without
    // repairing.
    void click(PresetOption option, bool on);

    // The right-click menu, for a history already trimmed; none while the
    // preset only tests, which has no extract-to target to choose.
    std::optional<menus::MenuModel> extractToMenu(const std::vector<std::string>& history) const;
    // Carries out an entry of that menu. Only a folder found by browsing
    // goes into the history.
    void carryOut(const menus::RCM_Item& item, std::vector<std::string>& history, const settings::FolderTest& isFolder,
                  EditorMenuHost& host);

    // Save with the texts of the two edits: the name checks, then the
    // preset is appended or replaces the one edited. None on success.
    NameProblem save(std::vector<settings::CPresets>& presets, const std::string& name,
                     const std::string& extractToText);

private:
    bool testOnly() const { return working_.Test != 0; }
    void chooseFolder(const std::string& folder);
    void chooseSameFolder();

    settings::CPresets working_;
    int position_;
    std::string extractToText_;
    bool keepFolderEnabled_;
};

// The preset field behind a check box.
int32_t settings::CPresets::*FieldOf(PresetOption option);

}
