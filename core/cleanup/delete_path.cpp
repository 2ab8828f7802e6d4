/*
 * Passes a single path to the shell, the settings choosing between recycle bin and removal.
 */
#include "core/cleanup/delete_path.h"

#include "platform/shell.h"

namespace quillon {

int DeletePath(std::string_view path, const settings::SettingsRecord& settings)
{
    if (path.empty())
        return 0;
    return platform::DeleteThroughShell(path, settings.DeleteToRecycleBin != 0);
}

}
