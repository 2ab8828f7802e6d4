#pragma once

#include "core/info_lines.h"
#include "core/job_list/list_item.h"
#include "core/rows/working_lists.h"
#include "settings/settings_record.h"

namespace quillon {

// Deletes the entries of the row's cleanupList that are due: archives and
// check files always, an extra unless the row is extracted in place and keeps
// that kind. A file another program holds open, or one that cannot be deleted,
// stays listed and gets an entry in the row's cleanupReport; so does a file
// reached through a link or lying outside the row's folder, which is never
// deleted. Runs only when CleanupMayRun allows it.
void CleanupFiles(CListItem& row, WorkingLists& lists, const settings::SettingsRecord& settings, InfoLines& info,
                  bool abortRequested);

}
