/*
 * Derives the folder from the registry file's path, as UTF-8 whatever the locale; an empty path
 * gives an empty string.
 */
#include "platform/settings_folder.h"

#include "platform/posix/file_registry.h"

namespace quillon::platform {

std::string SettingsFolder()
{
    const std::filesystem::path registryFile = posix::defaultRegistryFile();
    if (registryFile.empty())
        return {};
    const std::u8string folder = registryFile.parent_path().u8string();
    return std::string(folder.begin(), folder.end());
}

}
