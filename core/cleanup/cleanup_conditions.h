#pragma once

#include "core/job_list/list_item.h"
#include "settings/settings_record.h"

namespace quillon {

// Cleanup touches nothing after an abort, when the row's effective cleanup
// flag is off, or while the row has any error report entry: a release whose
// extraction went wrong stays complete.
bool CleanupMayRun(const CListItem& row, const settings::SettingsRecord& settings, bool abortRequested);

// The row extracts into its own folder (a folder row extracted into itself).
bool ExtractedInPlace(CListItem& row);

}
