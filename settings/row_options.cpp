/*
 * Answers what one option is for a job-list row, and detaches rows from a preset that is about to
 * go. The lookup tries the preset first; only when PresetAt yields none does the row's own flag or
 * the global setting count. Clearing works by position, so it has to happen before the remaining
 * presets move up.
 */
#include "settings/row_options.h"

namespace quillon::settings {

int GetRowOption(int kind, const RowOptions* row, const SettingsRecord& settings)
{
    if (!row)
        return 0;
    // A found preset decides alone: a kind it does not list gives 0 here and never reaches the
    // second switch. With presetIndex -1 and kind 9, the row's sameFolder, true by default, gives
    // 1.
    if (const CPresets* preset = PresetAt(settings.presets, row->presetIndex)) {
        switch (kind) {
        case rowoption::kTest: return preset->Test;
        case rowoption::kKeepFolder: return preset->MainFolder;
        case rowoption::kKeepSample: return preset->Sample;
        case rowoption::kKeepCovers: return preset->Covers;
        case rowoption::kKeepNfo: return preset->NFO;
        case rowoption::kKeepSubtitles: return preset->Subs;
        case rowoption::kCleanUp: return preset->CleanUp;
        case rowoption::kSameFolder: return preset->OutputToInput;
        case rowoption::kRepair: return preset->Repair;
        case rowoption::kNested: return preset->Nested;
        default: return 0;
        }
    }
    switch (kind) {
    case rowoption::kTest: return row->testOnly;
    case rowoption::kKeepFolder: return settings.MainFolder;
    case rowoption::kKeepSample: return settings.Sample;
    case rowoption::kKeepCovers: return settings.Covers;
    case rowoption::kKeepNfo: return settings.NFO;
    case rowoption::kKeepSubtitles: return settings.Subs;
    case rowoption::kCleanUp: return row->cleanup;
    case rowoption::kSameFolder: return row->sameFolder;
    case rowoption::kRepair: return settings.Repair;
    case rowoption::kNested: return settings.Nested;
    default: return 0;
    }
}

void ClearPresetReferences(PresetReferences& rows, int position)
{
    for (int row = 0; row < rows.rowCount(); ++row)
        if (rows.presetIndexOf(row) == position)
            rows.clearPreset(row);
    rows.redrawList();
}

}
