/*
 * Decides from the row's preset what to show and what to run, then carries it out, the selection
 * first.
 */
#include "core/run_list/after_row_ok.h"

#include "core/run_list/file_manager.h"
#include "settings/presets.h"

namespace quillon {

AfterRowOkActions ResultActions(const CListItem& row, int rowIndex, const std::string& firstOutput,
                                const settings::SettingsRecord& settings)
{
    const settings::CPresets* preset = settings::PresetAt(settings.presets, row.presetIndex);
    if (!preset || preset->Test)
        return {};
    AfterRowOkActions actions;
    if (preset->ShowInExplorer)
        actions.select = firstOutput;
    // With PresetRunAppliesOnlyToLast on, the row at index 0 runs its file and the row at index 2
    // does not.
    if (preset->Run && !row.runFiles.empty() && (!settings.PresetRunAppliesOnlyToLast || rowIndex == 0))
        actions.run = row.runFiles.front();
    return actions;
}

void AfterRowOk(const CListItem& row, int rowIndex, const std::string& firstOutput,
                const settings::SettingsRecord& settings)
{
    const AfterRowOkActions actions = ResultActions(row, rowIndex, firstOutput, settings);
    SelectInFileManager(actions.select, false);
    // RunFile passes an empty path on, unlike SelectInFileManager, so the test is made here.
    if (!actions.run.empty())
        RunFile(actions.run);
}

}
