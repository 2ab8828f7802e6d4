#include "settings/settings_store.h"

#include "settings/column_size.h"
#include "settings/history.h"
#include "settings/passwords.h"
#include "settings/presets.h"
#include "settings/reg_store.h"

namespace quillon::settings {
namespace {

constexpr char kPassphraseValue[] = "PasswordPassphrase";

#ifdef _WIN32
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

// An empty passphrase would quietly re-encipher the list under a key of
// nothing; it keeps the one in place instead.
void readPassphrase(CRegStore& store, std::string& passphrase)
{
    std::string stored;
    if (store.ExchangeString(kPassphraseValue, stored) == 0 && !stored.empty())
        passphrase = stored;
}

}

std::string LoadProgramFolder(platform::Registry& registry, std::string_view programPath)
{
    CRegStore store(registry, CRegStore::Mode::Read);
    std::string folder;
    store.ExchangeString("Directory", folder);
    if (folder.empty()) {
        size_t cut = programPath.rfind(kPathSeparator);
        folder = std::string(programPath.substr(0, cut == std::string_view::npos ? 0 : cut));
    }
    return folder;
}

void LoadAllSettings(platform::Registry& registry, SettingsRecord& settings, const FolderTest& isFolder)
{
    CRegStore store(registry, CRegStore::Mode::Read);
    store.SetSection("History");
    LoadHistory(store, settings.history, isFolder);

    store.SetSection("Settings");
    store.ExchangeDword("OutputToInput", settings.OutputToInput);
    store.ExchangeDword("CheckUpdates", settings.CheckUpdates);
    store.ExchangeDword("CloseOnError", settings.CloseOnError);
    store.ExchangeDword("CloseOnOk", settings.CloseOnOk);
    store.ExchangeDword("Covers", settings.Covers);
    store.ExchangeDword("WinIntegration", settings.WinIntegration);
    store.ExchangeDword("IconsInContext", settings.IconsInContext);
    store.ExchangeDword("SubmenuInContext", settings.SubmenuInContext);
    // A first start counts as checked now: the first automatic check
    // comes a week later.
    if (store.ExchangeDate(settings.LastUpdateCheck) != 0 ||
        settings.LastUpdateCheck.status != OleDateTime::Status::Valid || settings.LastUpdateCheck.value <= 0)
        settings.LastUpdateCheck = OleDateTime::now();
    store.ExchangeDword("MainFolder", settings.MainFolder);
    store.ExchangeDword("NFO", settings.NFO);
    store.ExchangeDword("PasswordPrompt", settings.PasswordPrompt);
    store.ExchangeDword("Restore", settings.Restore);
    store.ExchangeDword("Sample", settings.Sample);
    store.ExchangeDword("ShowTooltips", settings.ShowTooltips);
    store.ExchangeDword("Subs", settings.Subs);
    store.ExchangeDword("ColumnCount", settings.ColumnCount);
    store.ExchangeString("ColumnSize", settings.ColumnSize);
    CheckColumnSize(settings.ColumnSize, settings.ColumnCount);
    store.ExchangeDword("MinimizeToTray", settings.MinimizeToTray);
    store.ExchangeDword("PresetsStartAtonce", settings.PresetsStartAtonce);
    store.ExchangeDword("PresetsStartMode", settings.PresetsStartMode);
    store.ExchangeDword("SameRarSetShowMessage", settings.SameRarSetShowMessage);
    store.ExchangeDword("WrongTypesShowMessage", settings.WrongTypesShowMessage);
    store.ExchangeDword("ShowWelcomeMessages", settings.ShowWelcomeMessages);
    store.ExchangeDword("InfoBoxShowLevel", settings.InfoBoxShowLevel);
    store.ExchangeDword("InfoBoxHeight", settings.InfoBoxHeight);
    store.ExchangeDword("DeleteToRecycleBin", settings.DeleteToRecycleBin);
    store.ExchangeDword("ShowProcessTime", settings.ShowProcessTime);
    store.ExchangeDword("AlternateRowColor", settings.AlternateRowColor);
    store.ExchangeDword("TestForAll", settings.TestForAll);
    store.ExchangeDword("CleanupForAll", settings.CleanupForAll);
    store.ExchangeDword("RandomProgressColor", settings.RandomProgressColor);
    store.ExchangeDword("PresetRunAppliesOnlyToLast", settings.PresetRunAppliesOnlyToLast);
    store.ExchangeDword("ProgressOnTaskbarButton", settings.ProgressOnTaskbarButton);
    store.ExchangeDword("ShowErrorReports", settings.ShowErrorReports);
    store.ExchangeDword("ShowCleanupReports", settings.ShowCleanupReports);
    store.ExchangeDword("RemoveAll", settings.RemoveAll);
    store.ExchangeDword("ResetAll", settings.ResetAll);
    readPassphrase(store, settings.PasswordPassphrase);

    store.SetSection("Passwords");
    LoadPasswords(store, settings.PasswordPassphrase, settings.passwords, settings.unreadablePasswords);
    store.SetSection("Presets");
    LoadPresets(store, settings.presets);
}

void SaveAllSettings(platform::Registry& registry, SettingsRecord& settings, const MainWindowLayout& layout)
{
    {
        CRegStore store(registry, CRegStore::Mode::Write);
        store.SetSection("Settings");
        store.ExchangeDword("CheckUpdates", settings.CheckUpdates);
        store.ExchangeDword("CloseOnError", settings.CloseOnError);
        store.ExchangeDword("CloseOnOk", settings.CloseOnOk);
        store.ExchangeDword("Covers", settings.Covers);
        store.ExchangeDword("IconsInContext", settings.IconsInContext);
        store.ExchangeDword("SubmenuInContext", settings.SubmenuInContext);
        store.ExchangeDate(settings.LastUpdateCheck);
        store.ExchangeDword("MainFolder", settings.MainFolder);
        store.ExchangeDword("NFO", settings.NFO);
        store.ExchangeDword("OutputToInput", settings.OutputToInput);
        store.ExchangeDword("PasswordPrompt", settings.PasswordPrompt);
        store.ExchangeDword("Restore", settings.Restore);
        store.ExchangeDword("Sample", settings.Sample);
        store.ExchangeDword("ShowTooltips", settings.ShowTooltips);
        store.ExchangeDword("Subs", settings.Subs);
        store.ExchangeDword("WinIntegration", settings.WinIntegration);
        settings.ColumnCount = static_cast<int32_t>(layout.columnWidths.size());
        store.ExchangeDword("ColumnCount", settings.ColumnCount);
        settings.ColumnSize = BuildColumnSize(layout.columnWidths);
        store.ExchangeString("ColumnSize", settings.ColumnSize);
        store.ExchangeDword("MinimizeToTray", settings.MinimizeToTray);
        store.ExchangeDword("PresetsStartAtonce", settings.PresetsStartAtonce);
        store.ExchangeDword("PresetsStartMode", settings.PresetsStartMode);
        store.ExchangeDword("SameRarSetShowMessage", settings.SameRarSetShowMessage);
        store.ExchangeDword("WrongTypesShowMessage", settings.WrongTypesShowMessage);
        store.ExchangeDword("ShowWelcomeMessages", settings.ShowWelcomeMessages);
        store.ExchangeDword("InfoBoxShowLevel", settings.InfoBoxShowLevel);
        store.ExchangeDword("DeleteToRecycleBin", settings.DeleteToRecycleBin);
        store.ExchangeDword("ShowProcessTime", settings.ShowProcessTime);
        store.ExchangeDword("AlternateRowColor", settings.AlternateRowColor);
        store.ExchangeDword("TestForAll", settings.TestForAll);
        store.ExchangeDword("CleanupForAll", settings.CleanupForAll);
        store.ExchangeDword("RandomProgressColor", settings.RandomProgressColor);
        store.ExchangeDword("PresetRunAppliesOnlyToLast", settings.PresetRunAppliesOnlyToLast);
        store.ExchangeDword("ProgressOnTaskbarButton", settings.ProgressOnTaskbarButton);
        store.ExchangeDword("ShowErrorReports", settings.ShowErrorReports);
        store.ExchangeDword("ShowCleanupReports", settings.ShowCleanupReports);
        store.ExchangeDword("RemoveAll", settings.RemoveAll);
        store.ExchangeDword("ResetAll", settings.ResetAll);
        settings.InfoBoxHeight = layout.infoBoxClientHeight + 6;
        store.ExchangeDword("InfoBoxHeight", settings.InfoBoxHeight);
        SaveHistory(store, settings.history);
    }
    SavePresets(registry, settings.presets);
    SavePasswords(registry, settings.PasswordPassphrase, settings.passwords, settings.unreadablePasswords);
}

QuickExtractSettings LoadQuickExtractSettings(platform::Registry& registry)
{
    QuickExtractSettings settings;
    CRegStore store(registry, CRegStore::Mode::Read);
    store.SetSection("Settings");
    store.ExchangeDword("DeleteToRecycleBin", settings.DeleteToRecycleBin);
    store.ExchangeDword("ProgressOnTaskbarButton", settings.ProgressOnTaskbarButton);
    store.ExchangeDword("RandomProgressColor", settings.RandomProgressColor);
    readPassphrase(store, settings.PasswordPassphrase);
    store.SetSection("Passwords");
    LoadPasswords(store, settings.PasswordPassphrase, settings.passwords);
    return settings;
}

}
