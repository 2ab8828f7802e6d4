/*
 * Maps the buttons and keys to list edits and derives the taskbar badge from the counts those
 * edits return.
 */
#include "core/job_list/list_commands.h"

#include "core/job_list/job_list.h"
#include "settings/settings_record.h"

namespace quillon {

RowsChanged RunListCommand(ListCommand command, JobList& list)
{
    // The empty result counts no changed rows, so OverlayAfterEdit leaves the badge alone after a
    // refused command.
    if (!list.idle())
        return {};
    const settings::SettingsRecord& settings = list.settings();
    switch (command) {
    case ListCommand::RemoveButton: return settings.RemoveAll ? RemoveEveryRow(list) : RemoveSelected(list);
    case ListCommand::DeleteKey: return RemoveSelected(list);
    case ListCommand::ResetButton: return settings.ResetAll ? ResetEveryRow(list) : ResetSelected(list);
    case ListCommand::ResetKey: return ResetSelected(list);
    }
    return {};
}

std::optional<TaskbarOverlay> OverlayAfterEdit(const RowsChanged& changed, bool idle)
{
    // Both counts matter, since a command either removes rows or resets them.
    if (changed.removed == 0 && changed.reset == 0)
        return std::nullopt;
    return idle ? TaskbarOverlay::Clear : TaskbarOverlay::PendingCount;
}

}
