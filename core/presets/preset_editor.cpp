/*
 * Edits a working copy of one preset and writes it to the preset list only on a successful save.
 * Clicks and menu choices change the copy at once, while the shown target text and the keep-folder
 * state are held beside it. Test governs the rest: while it is on, just Test and Repair are
 * enabled and there is no extract-to menu.
 */
#include "core/presets/preset_editor.h"

#include "core/menus/extract_to_menu.h"

namespace quillon::presets {

using settings::CPresets;

// Gives a pointer to member, so that checked() and click() can reach any option's field through
// one expression. The return after the switch serves values outside the enumeration.
int32_t CPresets::*FieldOf(PresetOption option)
{
    switch (option) {
    case PresetOption::KeepFolder: return &CPresets::MainFolder;
    case PresetOption::KeepSubtitles: return &CPresets::Subs;
    case PresetOption::KeepCovers: return &CPresets::Covers;
    case PresetOption::KeepSample: return &CPresets::Sample;
    case PresetOption::KeepNfo: return &CPresets::NFO;
    case PresetOption::Test: return &CPresets::Test;
    case PresetOption::CleanUp: return &CPresets::CleanUp;
    case PresetOption::Run: return &CPresets::Run;
    case PresetOption::ShowInExplorer: return &CPresets::ShowInExplorer;
    case PresetOption::Repair: return &CPresets::Repair;
    case PresetOption::Nested: return &CPresets::Nested;
    }
    return &CPresets::Test;
}

// The later initialisers read working_, not the parameter, which has been moved from by then; this
// relies on working_ being declared first in the class.
PresetEditor::PresetEditor(CPresets working, int position)
    : working_(std::move(working)),
      position_(position),
      extractToText_(working_.OutputToInput ? kSameFolderText : working_.OutputPath),
      keepFolderEnabled_(working_.OutputToInput == 0)
{
}

bool PresetEditor::checked(PresetOption option) const
{
    return working_.*FieldOf(option) != 0;
}

bool PresetEditor::enabled(PresetOption option) const
{
    if (option == PresetOption::Test || option == PresetOption::Repair)
        return true;
    if (testOnly())
        return false;
    // Only the keep-folder box has a further condition, which the choice of target folder changes.
    return option != PresetOption::KeepFolder || keepFolderEnabled_;
}

void PresetEditor::click(PresetOption option, bool on)
{
    working_.*FieldOf(option) = on ? 1 : 0;
    if (option != PresetOption::Test)
        return;
    if (on) {
        // The other options are cleared, not just disabled, and their old values are not
        // remembered: turning Test off leaves them unchecked.
        for (PresetOption other : kPresetOptions) {
            if (other != PresetOption::Test && other != PresetOption::Repair)
                working_.*FieldOf(other) = 0;
        }
        working_.OutputPath.clear();
        working_.OutputToInput = 1;
        extractToText_.clear();
    }
    keepFolderEnabled_ = true;
}

std::optional<menus::MenuModel> PresetEditor::extractToMenu(const std::vector<std::string>& history) const
{
    if (testOnly())
        return std::nullopt;
    menus::MenuModel model;
    menus::MenuModel::addLabel(model.entries, "Extract To:", menus::MenuIcon::Resource(480));
    menus::AddFolderChoices(model, model.entries, history);
    return model;
}

void PresetEditor::carryOut(const menus::RCM_Item& item, std::vector<std::string>& history,
                            const settings::FolderTest& isFolder, EditorMenuHost& host)
{
    switch (item.action) {
    case menus::action::kBrowse:
        // The picker starts at the first history folder, or gets an empty path when there is none.
        // Cancel or an empty result changes neither the history nor the preset.
        if (const std::optional<std::string> folder = host.pickFolder(history.empty() ? std::string() : history.front());
            folder && !folder->empty()) {
            settings::AddToHistory(history, *folder, isFolder);
            chooseFolder(*folder);
        }
        break;
    case menus::action::kSameFolder: chooseSameFolder(); break;
    case menus::action::kHistoryFolder:
        if (!item.text.empty())
            chooseFolder(item.text);
        break;
    case menus::action::kClearHistory: settings::ClearHistory(history); break;
    default: break;
    }
}

void PresetEditor::chooseFolder(const std::string& folder)
{
    extractToText_ = folder;
    working_.OutputToInput = 0;
    working_.OutputPath = folder;
    keepFolderEnabled_ = true;
}

void PresetEditor::chooseSameFolder()
{
    extractToText_ = kSameFolderText;
    // The flag marks the choice; OutputPath keeps whatever folder it held.
    working_.OutputToInput = 1;
    keepFolderEnabled_ = false;
}

NameProblem PresetEditor::save(std::vector<CPresets>& presets, const std::string& name,
                               const std::string& extractToText)
{
    // The check comes before any change, so a refused name leaves both the working copy and the
    // list as they were.
    const NameProblem problem = CheckPresetName(presets, name, position_);
    if (problem != NameProblem::None)
        return problem;
    if (!extractToText.empty())
        working_.OutputPath = extractToText;
    else
        working_.OutputToInput = 1;
    working_.Name = name;
    if (isNew())
        settings::AppendPreset(presets, working_);
    else
        settings::ReplacePreset(presets, position_, working_);
    return NameProblem::None;
}

}
