#pragma once

#include "settings/settings_record.h"

#include <string_view>

namespace quillon {

// Deletes one file through the shell's file operation, into the recycle bin
// while `DeleteToRecycleBin` is on. 0 on success (also for an empty path),
// otherwise the shell's error code.
int DeletePath(std::string_view path, const settings::SettingsRecord& settings);

}
