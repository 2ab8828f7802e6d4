/*
 * Gathers the texts a job list column is measured on, and turns the widest measurement into a
 * column width. Measuring itself is left to the caller, between ColumnFitTexts and
 * FittedColumnWidth, so the widths here are plain arithmetic on pixel counts.
 */
#include "core/display/column_fitting.h"

#include "core/job_list/job_list.h"
#include "settings/presets.h"

namespace quillon {

std::vector<std::string> ColumnFitTexts(JobList& list, ColumnRole role)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list.rowCount(); ++i) {
        CListItem& row = *list.rowAt(i);
        switch (role) {
        case ColumnRole::Name: texts.push_back(row.displayName); break;
        case ColumnRole::Preset:
            // A row without a preset adds no text, so a list that uses none gives an empty result
            // and the column falls back to its title.
            if (const settings::CPresets* preset = settings::PresetAt(list.settings().presets, row.presetIndex))
                texts.push_back(preset->Name);
            break;
        case ColumnRole::Status: texts.push_back(row.StatusDisplay()); break;
        case ColumnRole::ExtractTo: texts.push_back(row.EffectiveExtractTo()); break;
        case ColumnRole::Test:
        case ColumnRole::Cleanup: break;
        }
    }
    return texts;
}

int FittedColumnWidth(ColumnRole role, int widestText, const HeaderMeasure& header)
{
    const bool any = widestText > 0;
    switch (role) {
    case ColumnRole::Name: return any ? widestText + 25 : 233;
    case ColumnRole::Preset:
        // A widest text of 60 gives 68. With no text, a title of 40 and a margin of 3 give 51, and
        // an unreadable title gives 43.
        if (any)
            return widestText + 8;
        return header.titleWidth ? *header.titleWidth + header.margin + 8 : 43;
    // The check-box columns have no cell text, so only the title counts here.
    case ColumnRole::Test: return header.titleWidth ? *header.titleWidth + header.margin + 34 : 33;
    case ColumnRole::Cleanup: return header.titleWidth ? *header.titleWidth + header.margin + 34 : 51;
    case ColumnRole::Status: return any ? widestText + 8 : 70;
    case ColumnRole::ExtractTo: return any ? widestText + 8 : 233;
    }
    return 0;
}

int MinimumColumnWidth(ColumnRole role, bool oldThemedHeader)
{
    if (role == ColumnRole::Test || role == ColumnRole::Cleanup)
        return oldThemedHeader ? 36 : 30;
    return 18;
}

}
