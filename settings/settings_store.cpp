/*
 * Moves the settings record between memory and the registry. The mode of a CRegStore decides the
 * direction, so the same exchangeKey serves loading and saving, driven by the table behind
 * SettingKeys. The store remembers its current section, which must be set before the values in it
 * are exchanged. The passphrase has to be read before the password list it deciphers.
 */
#include "settings/settings_store.h"

#include "platform/paths.h"
#include "protocol/registry_names.h"
#include "settings/column_size.h"
#include "settings/history.h"
#include "settings/passwords.h"
#include "settings/presets.h"
#include "settings/reg_store.h"
#include "settings/settings_keys.h"

#include <utility>

namespace quillon::settings {
namespace {

// Not an entry of SettingKeys, so the save loop never writes it.
constexpr char kPassphraseValue[] = "PasswordPassphrase";

// The values the quick-extract window reads.
constexpr int32_t SettingsRecord::*kQuickExtractFields[] = {
    &SettingsRecord::DeleteToRecycleBin, &SettingsRecord::ProgressOnTaskbarButton, &SettingsRecord::RandomProgressColor,
    &SettingsRecord::Nested};

// An empty passphrase would quietly re-encipher the list under a key of
// nothing; it keeps the one in place instead.
void readPassphrase(CRegStore& store, std::string& passphrase)
{
    // ExchangeString reports success for a value of another type but leaves the text alone, so
    // testing this local for empty also catches a mistyped passphrase.
    std::string stored;
    if (store.ExchangeString(kPassphraseValue, stored) == 0 && !stored.empty())
        passphrase = stored;
}

// Reads or writes one value, as the store's mode says.
long exchangeKey(CRegStore& store, const SettingKey& key, SettingsRecord& settings)
{
    if (const DwordSetting* dword = std::get_if<DwordSetting>(&key.value))
        return store.ExchangeDword(key.name, settings.*dword->field);
    if (const TextSetting* text = std::get_if<TextSetting>(&key.value))
        return store.ExchangeString(key.name, settings.*text->field);
    // The last alternative is taken with std::get, which throws if a new kind of setting is added
    // without a branch here.
    return store.ExchangeDate(settings.*std::get<DateSetting>(key.value).field);
}

// A missing or mistyped value keeps the record's value. A date that is
// missing, unreadable or not after the epoch becomes now: a first start
// counts as checked, so the first automatic check comes a week later.
void readKey(CRegStore& store, const SettingKey& key, SettingsRecord& settings)
{
    const long result = exchangeKey(store, key, settings);
    if (const DateSetting* date = std::get_if<DateSetting>(&key.value)) {
        OleDateTime& value = settings.*date->field;
        // A failed read leaves the record's earlier date, which may be valid, so the result is
        // tested as well as the date.
        if (result != 0 || value.status != OleDateTime::Status::Valid || value.value <= 0)
            value = OleDateTime::now();
    }
}

}

std::string LoadProgramFolder(platform::Registry& registry, std::string_view programPath)
{
    // No section is set, so the read goes to the product key itself.
    CRegStore store(registry, CRegStore::Mode::Read);
    std::string folder;
    store.ExchangeString(protocol::kProgramFolderValue, folder);
    if (folder.empty()) {
        // With a backslash as separator, C:\Apps\Q\q.exe gives C:\Apps\Q; a bare file name gives
        // an empty folder.
        size_t cut = programPath.rfind(platform::kPathSeparator);
        folder = std::string(programPath.substr(0, cut == std::string_view::npos ? 0 : cut));
    }
    return folder;
}

void LoadAllSettings(platform::Registry& registry, SettingsRecord& settings, const FolderTest& isFolder)
{
    CRegStore store(registry, CRegStore::Mode::Read);
    store.SetSection("History");
    LoadHistory(store, settings.history, isFolder);

    store.SetSection(protocol::kSettingsSection);
    for (const SettingKey& key : SettingKeys())
        readKey(store, key, settings);
    // Runs after the loop because it needs both the loaded widths and the loaded count.
    CheckColumnSize(settings.ColumnSize, settings.ColumnCount);
    readPassphrase(store, settings.PasswordPassphrase);

    store.SetSection("Passwords");
    LoadPasswords(store, settings.PasswordPassphrase, settings.passwords, settings.unreadablePasswords);
    store.SetSection(protocol::kPresetsSection);
    LoadPresets(store, settings.presets);
}

void SaveAllSettings(platform::Registry& registry, SettingsRecord& settings, const MainWindowLayout& layout)
{
    settings.ColumnCount = static_cast<int32_t>(layout.columnWidths.size());
    settings.ColumnSize = BuildColumnSize(layout.columnWidths);
    // A client height of 86 is stored as 92.
    settings.InfoBoxHeight = layout.infoBoxClientHeight + 6;
    {
        // The scope ends this pass, and so flushes it, before SavePresets and SavePasswords work
        // on the registry themselves.
        CRegStore store(registry, CRegStore::Mode::Write);
        store.SetSection(protocol::kSettingsSection);
        for (const SettingKey& key : SettingKeys())
            exchangeKey(store, key, settings);
        SaveHistory(store, settings.history);
    }
    SavePresets(registry, settings.presets);
    SavePasswords(registry, settings.PasswordPassphrase, settings.passwords, settings.unreadablePasswords);
}

QuickExtractSettings LoadQuickExtractSettings(platform::Registry& registry)
{
    SettingsRecord record;
    CRegStore store(registry, CRegStore::Mode::Read);
    store.SetSection(protocol::kSettingsSection);
    for (int32_t SettingsRecord::*field : kQuickExtractFields)
        readKey(store, SettingKeyOf(field), record);
    readPassphrase(store, record.PasswordPassphrase);
    store.SetSection("Passwords");
    LoadPasswords(store, record.PasswordPassphrase, record.passwords);
    // The order must follow the members of QuickExtractSettings: the first four are all int32_t,
    // so swapping two would still compile.
    return {record.DeleteToRecycleBin, record.ProgressOnTaskbarButton, record.RandomProgressColor, record.Nested,
            std::move(record.PasswordPassphrase), std::move(record.passwords)};
}

}
