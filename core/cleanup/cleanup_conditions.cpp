/*
 * Answers the two questions the cleanup steps ask about a row before they touch its files.
 */
#include "core/cleanup/cleanup_conditions.h"

#include "settings/row_options.h"

namespace quillon {

bool CleanupMayRun(const CListItem& row, const settings::SettingsRecord& settings, bool abortRequested)
{
    const settings::RowOptions options = row.rowOptions();
    return !abortRequested && settings::GetRowOption(settings::rowoption::kCleanUp, &options, settings) != 0 &&
           row.errorReport.empty();
}

bool ExtractedInPlace(CListItem& row)
{
    // The texts must match exactly; a difference in case counts as another folder.
    return row.path == row.EffectiveExtractTo();
}

}
