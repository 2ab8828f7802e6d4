// Stored settings changed for one test and put back afterwards.
#pragma once

#include "platform/registry.h"
#include "settings/settings_store.h"

#include <functional>

namespace quillon::test {

// The column widths and information window height a stored record is saved with.
inline const settings::MainWindowLayout kStoredLayout{{230, 43, 65, 80, 70, 230}, 92};

// The Wine user's settings as `change` makes them, until the object goes.
// Hold a StoredSettingsLock meanwhile.
class StoredSettings {
public:
    explicit StoredSettings(const std::function<void(settings::SettingsRecord&)>& change)
    {
        settings::LoadAllSettings(platform::userRegistry(), saved_, [](const std::string&) { return false; });
        settings::SettingsRecord changed = saved_;
        change(changed);
        settings::SaveAllSettings(platform::userRegistry(), changed, kStoredLayout);
    }
    ~StoredSettings() { settings::SaveAllSettings(platform::userRegistry(), saved_, kStoredLayout); }
    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;

private:
    settings::SettingsRecord saved_;
};

// The settings as stored now.
inline settings::SettingsRecord LoadStoredSettings()
{
    settings::SettingsRecord stored;
    settings::LoadAllSettings(platform::userRegistry(), stored, [](const std::string&) { return false; });
    return stored;
}

}
