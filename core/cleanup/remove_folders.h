#pragma once

#include "core/job_list/list_item.h"
#include "core/rows/working_lists.h"
#include "settings/settings_record.h"

namespace quillon {

// Removes the emptied folders of removeFolders, subfolders before their
// parents, except those in keepFolders. Only empty folders go, never a link
// or junction and nothing reached through one. A folder that stays gets an
// entry in the row's cleanupReport, unless the row is extracted in place and
// the folder is one meant to stay: a sample, cover or subtitle folder whose
// kind the row keeps, or the row's own folder. Runs only when CleanupMayRun
// allows it.
void RemoveFolders(CListItem& row, WorkingLists& lists, const settings::SettingsRecord& settings,
                   bool abortRequested);

}
