#pragma once

#include "settings/settings_record.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace quillon::settings {

// A REG_DWORD value.
struct DwordSetting {
    int32_t SettingsRecord::*field;
    int32_t byDefault;
};

// A REG_SZ value.
struct TextSetting {
    std::string SettingsRecord::*field;
    std::string_view byDefault;
};

// `LastUpdateCheck`: REG_SZ "%m/%d/%Y %H:%M:%S". Its default is the time of
// the load that finds no usable date.
struct DateSetting {
    OleDateTime SettingsRecord::*field;
};

using SettingValue = std::variant<DwordSetting, TextSetting, DateSetting>;

// One value of the `Settings` key and the record field that holds it.
struct SettingKey {
    std::string_view name;
    SettingValue value;
};

// Every value of `Settings` the program reads and writes, in the order a
// save writes them. Loads, saves, the record's defaults and the tests all
// follow this one table; the value names, types and defaults are what users'
// registries already hold, so they never change.
std::span<const SettingKey> SettingKeys();

// The key that holds `field`; every int32_t field of the record but the
// passphrase has one.
const SettingKey& SettingKeyOf(int32_t SettingsRecord::*field);

}
