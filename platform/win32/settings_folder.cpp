/*
 * Names the Quillon folder below the user's local application data, without creating it; the
 * result is empty if Windows cannot supply the parent folder.
 */
#include "platform/settings_folder.h"

#include "platform/text.h"

#include <windows.h>
#include <shlobj.h>

namespace quillon::platform {

std::string SettingsFolder()
{
    PWSTR folder = nullptr;
    std::string path;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &folder)))
        path = toUtf8(folder) + "\\Quillon";
    CoTaskMemFree(folder);
    return path;
}

}
