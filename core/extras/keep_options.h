#pragma once

#include "core/job_list/list_item.h"
#include "settings/settings_record.h"

namespace quillon {

// Whether the row keeps extras of that kind (FileNfo, FileSample, FileCover,
// FileSubtitle): its preset's value when the row has a valid preset,
// otherwise the setting of the same name. False for every other kind.
bool KeepsExtra(const CListItem& row, int fileKind, const settings::SettingsRecord& settings);

}
