// Loading and saving the whole settings record: a first start, mistyped
// values, the ColumnSize check, LastUpdateCheck, the stored layout of every
// settings key, and a round trip of every value through the registry.
#include "registry_under_test.h"
#include "settings/column_size.h"
#include "settings/crypto.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "support/day_first_locale.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace quillon::settings {
namespace {

using platform::regtype::kDword;
using platform::regtype::kString;

constexpr char kSettings[] = "Software\\Veldmark\\Quillon\\Settings";

// The folder test handed to LoadAllSettings. The text is UTF-8 and goes through u8string, because
// a path built from a plain string would be read in the system's own encoding on Windows. The
// error_code overload turns an unreadable path into false instead of an exception.
bool isFolder(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::path(std::u8string(path.begin(), path.end())), error);
}

// The reverse of the conversion in isFolder, so a folder name survives the way into the settings
// and back.
std::string folderText(const std::filesystem::path& path)
{
    std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

constexpr char kPasswords[] = "Software\\Veldmark\\Quillon\\Passwords";

class SettingsStore : public test::RegistryTest {
protected:
    // Every stored password entry: its label and its enciphered bytes, in order.
    std::vector<std::pair<std::string, std::string>> storedEntries()
    {
        std::vector<std::pair<std::string, std::string>> entries;
        // A missing Size counts as 0, which gives an empty list.
        const uint32_t size = dword(kPasswords, "Size").value_or(0);
        // The stored entries are numbered from 1: Password1, Password2 and so on up to Size.
        for (uint32_t i = 1; i <= size; ++i) {
            const std::string key = std::string(kPasswords) + "\\Password" + std::to_string(i);
            const std::optional<platform::RegValue> password = value(key, "Password");
            // A missing label or password becomes an empty text instead of being skipped, so
            // positions in the result still match the numbers in the registry.
            entries.emplace_back(string(key, "Label").value_or(""), password ? password->data : "");
        }
        return entries;
    }
};

TEST_F(SettingsStore, FirstLoadCreatesTheKeysAndKeepsEveryDefaultButTheUpdateCheck)
{
    SettingsRecord settings;
    // Taken on both sides of the load, since the time that LoadAllSettings puts in can only be
    // bounded, not predicted.
    const OleDateTime before = OleDateTime::now();
    LoadAllSettings(registry(), settings, isFolder);
    const OleDateTime after = OleDateTime::now();

    // The empty section stands for the product key itself.
    for (const char* section : {"", "\\History", "\\Settings", "\\Passwords", "\\Presets"})
        EXPECT_TRUE(keyExists(std::string(kProduct) + section)) << section;
    EXPECT_EQ(settings.LastUpdateCheck.status, OleDateTime::Status::Valid);
    EXPECT_GE(settings.LastUpdateCheck.value, before.value);
    EXPECT_LE(settings.LastUpdateCheck.value, after.value);
    SettingsRecord defaults;
    // The one field that may differ is copied over, so comparing the whole records checks all the
    // others at once.
    defaults.LastUpdateCheck = settings.LastUpdateCheck;
    EXPECT_EQ(settings, defaults);
    EXPECT_FALSE(value(kSettings, "LastUpdateCheck")) << "a load writes no values";
}

TEST_F(SettingsStore, EmptyStoreLoadsTheDefaultOfEveryKey)
{
    SettingsRecord settings;
    const OleDateTime before = OleDateTime::now();
    LoadAllSettings(registry(), settings, isFolder);

    // A key's value is a variant of number, text or date setting, each holding a pointer to its
    // field in SettingsRecord. Walking the table this way brings a newly added key under test
    // without a change here.
    for (const SettingKey& key : SettingKeys()) {
        if (const DwordSetting* number = std::get_if<DwordSetting>(&key.value)) {
            EXPECT_EQ(settings.*number->field, number->byDefault) << key.name;
        } else if (const TextSetting* text = std::get_if<TextSetting>(&key.value)) {
            EXPECT_EQ(settings.*text->field, text->byDefault) << key.name;
        } else {
            // A date has no fixed default. An absent one is replaced by the time of the load, so
            // it must be valid and not earlier than `before`.
            const OleDateTime& date = settings.*std::get<DateSetting>(key.value).field;
            EXPECT_EQ(date.status, OleDateTime::Status::Valid) << key.name;
            EXPECT_GE(date.value, before.value) << key.name;
        }
    }
    // Quick extract has a loader of its own, and its defaults must agree with those of the full
    // load.
    const QuickExtractSettings quick = LoadQuickExtractSettings(registry());
    EXPECT_EQ(quick.DeleteToRecycleBin, settings.DeleteToRecycleBin);
    EXPECT_EQ(quick.ProgressOnTaskbarButton, settings.ProgressOnTaskbarButton);
    EXPECT_EQ(quick.RandomProgressColor, settings.RandomProgressColor);
    EXPECT_EQ(quick.PasswordPassphrase, kDefaultPasswordPassphrase);
}

// What users' registries hold: a save of the defaults writes exactly these
// values, names, types and data, and the settings keys are no more than these.
TEST_F(SettingsStore, DefaultsAreStoredUnderTheirLongStandingNamesAndTypes)
{
    // Spelled out by hand instead of taken from SettingKeys, so that a renamed key or a changed
    // default fails here. Existing registries hold these names, and a renamed key would lose the
    // user's value.
    const std::vector<std::pair<const char*, uint32_t>> dwords = {
        {"CheckUpdates", 1}, {"CloseOnError", 0}, {"CloseOnOk", 0}, {"Covers", 1}, {"IconsInContext", 1},
        {"SubmenuInContext", 0}, {"MainFolder", 1}, {"NFO", 1}, {"OutputToInput", 0}, {"PasswordPrompt", 1},
        {"Restore", 1}, {"Sample", 1}, {"ShowTooltips", 1}, {"Subs", 1}, {"WinIntegration", 1}, {"ColumnCount", 6},
        {"MinimizeToTray", 0}, {"PresetsStartAtonce", 0}, {"PresetsStartMode", 0}, {"SameRarSetShowMessage", 1},
        {"WrongTypesShowMessage", 1}, {"ShowWelcomeMessages", 1}, {"InfoBoxShowLevel", 1}, {"DeleteToRecycleBin", 1},
        {"ShowProcessTime", 0}, {"AlternateRowColor", 0}, {"TestForAll", 0}, {"CleanupForAll", 0},
        {"RandomProgressColor", 0}, {"PresetRunAppliesOnlyToLast", 0}, {"ProgressOnTaskbarButton", 1},
        {"ShowErrorReports", 1}, {"ShowCleanupReports", 1}, {"RemoveAll", 0}, {"ResetAll", 0}, {"InfoBoxHeight", 92},
        {"Repair", 1}, {"Nested", 1}};
    SettingsRecord settings;
    // A fixed date whose month and day are both below 13, so swapping them would give another
    // valid date and be noticed in the stored text.
    settings.LastUpdateCheck = *OleDateTime::fromParts(2023, 7, 4, 10, 20, 30);
    // The layout supplies three of the expected values: six widths give ColumnCount 6 and the
    // ColumnSize text, and the height 86 is stored as 92, which is 6 more.
    SaveAllSettings(registry(), settings, MainWindowLayout{{230, 43, 65, 80, 70, 230}, 86});

    for (const auto& [name, number] : dwords)
        EXPECT_EQ(dword(kSettings, name), number) << name;
    EXPECT_EQ(string(kSettings, "ColumnSize"), "230;43;65;80;70;230;");
    EXPECT_EQ(string(kSettings, "LastUpdateCheck"), "07/04/2023 10:20:30");
    // The two extra keys are ColumnSize and LastUpdateCheck. A key added to the table fails this
    // count until it is listed here too.
    EXPECT_EQ(SettingKeys().size(), dwords.size() + 2);
}

// Each key in turn gets a value of its own, is saved under its name with its
// type, and comes back.
TEST_F(SettingsStore, EveryKeyRoundTripsUnderItsNameAndType)
{
    SettingsRecord saved;
    // Raised before each use, so the numbers start at 101 and no two keys share one. Two fields
    // stored under each other's names would then not go unnoticed.
    int32_t distinct = 100;
    for (const SettingKey& key : SettingKeys()) {
        if (const DwordSetting* number = std::get_if<DwordSetting>(&key.value))
            saved.*number->field = ++distinct;
        else if (const TextSetting* text = std::get_if<TextSetting>(&key.value))
            saved.*text->field = "1;2;";
        else
            saved.*std::get<DateSetting>(key.value).field = *OleDateTime::fromParts(2024, 12, 31, 23, 59, 58);
    }
    // Three values follow the window as it stands at the save.
    SaveAllSettings(registry(), saved, MainWindowLayout{{300, 40}, 100});
    // SaveAllSettings writes the layout back into the record it is given, replacing the numbers
    // and the text assigned above. That is why `saved` can be compared with the stored values
    // below.
    EXPECT_EQ(saved.ColumnCount, 2);
    EXPECT_EQ(saved.ColumnSize, "300;40;");
    EXPECT_EQ(saved.InfoBoxHeight, 106);

    for (const SettingKey& key : SettingKeys()) {
        const std::optional<platform::RegValue> stored = value(kSettings, key.name);
        // Asserted, because `stored` is dereferenced in each branch below.
        ASSERT_TRUE(stored) << key.name;
        if (const DwordSetting* number = std::get_if<DwordSetting>(&key.value)) {
            EXPECT_EQ(stored->type, kDword) << key.name;
            // The fields are signed but a registry number is unsigned, so the cast makes the two
            // comparable.
            EXPECT_EQ(dword(kSettings, key.name), static_cast<uint32_t>(saved.*number->field)) << key.name;
        } else if (const TextSetting* text = std::get_if<TextSetting>(&key.value)) {
            EXPECT_EQ(stored->type, kString) << key.name;
            EXPECT_EQ(string(kSettings, key.name), saved.*text->field) << key.name;
        } else {
            EXPECT_EQ(stored->type, kString) << key.name;
            EXPECT_EQ(string(kSettings, key.name), "12/31/2024 23:59:58") << key.name;
        }
    }
    SettingsRecord loaded;
    LoadAllSettings(registry(), loaded, isFolder);
    // ColumnSize survives the check at load because its two widths agree with the ColumnCount of 2
    // that was saved with it.
    EXPECT_EQ(loaded, saved);
}

TEST_F(SettingsStore, MistypedValueKeepsTheDefault)
{
    // The text could be read as 0, yet CheckUpdates stays 1: a value of the wrong type is ignored,
    // not converted.
    setString(kSettings, "CheckUpdates", "0");
    setString(kSettings, "InfoBoxHeight", "120");
    // A value of the right type between the mistyped ones shows that a bad value does not stop the
    // rest from loading.
    setDword(kSettings, "Restore", 0);
    SettingsRecord settings;
    LoadAllSettings(registry(), settings, isFolder);
    EXPECT_EQ(settings.CheckUpdates, 1);
    EXPECT_EQ(settings.InfoBoxHeight, 92);
    EXPECT_EQ(settings.Restore, 0);
}

struct ColumnSizeCase {
    const char* name;
    std::string stored;
    int32_t columnCount;
    bool kept;
};

class ColumnSizeCheck : public testing::TestWithParam<ColumnSizeCase> {};

// Gives `count` widths, each closed by a semicolon, the form in which SaveAllSettings writes them.
std::string manyWidths(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "50;";
    return text;
}

TEST_P(ColumnSizeCheck, KeepsAGoodTextAndReplacesABadOne)
{
    const ColumnSizeCase& c = GetParam();
    std::string columnSize = c.stored;
    // The text is changed in place: left alone when good, replaced as a whole by the default when
    // any part is bad.
    CheckColumnSize(columnSize, c.columnCount);
    EXPECT_EQ(columnSize, c.kept ? c.stored : std::string(kDefaultColumnSize));
}

// The number of entries must equal the column count, and empty entries are passed over, so
// 230;43;;65;80;70;230 still counts six. Each entry must be a whole 32-bit number: a sign or a
// blank in front is accepted, a blank behind is not, and 2147483648 is one too many. An empty text
// is bad even for 0 columns.
INSTANTIATE_TEST_SUITE_P(Texts, ColumnSizeCheck, testing::Values(
    ColumnSizeCase{"SixGood", "230;43;65;80;70;230;", 6, true},
    ColumnSizeCase{"ThirdEntryALetter", "230;43;x;80;70;230;", 6, false},
    ColumnSizeCase{"FiveGoodForSixColumns", "230;43;65;80;70;", 6, false},
    ColumnSizeCase{"DoubledSeparatorAndNoFinalOne", "230;43;;65;80;70;230", 6, true},
    ColumnSizeCase{"LeadingSeparators", ";;230;43;65;80;70;230;", 6, true},
    ColumnSizeCase{"Empty", "", 0, false},
    ColumnSizeCase{"SignsAndLeadingBlank", "-1;+2; 3;4;5;6;", 6, true},
    ColumnSizeCase{"TrailingBlankInAToken", "1;2;3 ;4;5;6;", 6, false},
    ColumnSizeCase{"LoneSign", "1;2;-;4;5;6;", 6, false},
    ColumnSizeCase{"LargestNumber", "2147483647;-2147483648;3;4;5;6;", 6, true},
    ColumnSizeCase{"Overflow", "2147483648;2;3;4;5;6;", 6, false},
    ColumnSizeCase{"ColumnCountNegative", "1;2;3;4;5;6;", -6, false},
    ColumnSizeCase{"TenThousandTokensForTenThousandColumns", manyWidths(10000), 10000, true},
    ColumnSizeCase{"TenThousandTokensForSixColumns", manyWidths(10000), 6, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The text has five entries for six columns, so it falls back to the default. ColumnCount is
// correct by itself and is not touched.
TEST_F(SettingsStore, BadColumnSizeIsReplacedAtLoadAndColumnCountStays)
{
    setString(kSettings, "ColumnSize", "230;43;65;80;70;");
    setDword(kSettings, "ColumnCount", 6);
    SettingsRecord settings;
    LoadAllSettings(registry(), settings, isFolder);
    EXPECT_EQ(settings.ColumnSize, kDefaultColumnSize);
    EXPECT_EQ(settings.ColumnCount, 6);
}

TEST_F(SettingsStore, UpdateCheckIsReadMonthFirstWhateverTheLocale)
{
    // Month first this is 4 July; read day first it would be 7 April, which is just as valid, so a
    // mistake would raise no error.
    setString(kSettings, "LastUpdateCheck", "07/04/2023 10:20:30");
    SettingsRecord settings;
    {
        // Lives in an inner block so that the locale is in force for the load alone. On a system
        // without such a locale the test is skipped, since it could prove nothing.
        const test::DayFirstLocale locale;
        if (!locale.active())
            GTEST_SKIP() << test::DayFirstLocale::kMissing;
        LoadAllSettings(registry(), settings, isFolder);
    }
    EXPECT_EQ(settings.LastUpdateCheck, *OleDateTime::fromParts(2023, 7, 4, 10, 20, 30));
}

// Joins the registry fixture with WithParamInterface, because TestWithParam would bring in a
// second testing::Test base.
class UpdateCheckReplaced : public test::RegistryTest, public testing::WithParamInterface<const char*> {};

TEST_P(UpdateCheckReplaced, ByTheCurrentTime)
{
    setString(kSettings, "LastUpdateCheck", GetParam());
    SettingsRecord settings;
    const OleDateTime before = OleDateTime::now();
    LoadAllSettings(registry(), settings, isFolder);
    EXPECT_EQ(settings.LastUpdateCheck.status, OleDateTime::Status::Valid);
    EXPECT_GE(settings.LastUpdateCheck.value, before.value);
}

// Two of these texts hold no date at all. The other two are well formed but are the zero point of
// OLE dates and a day before it, and they are replaced as well.
INSTANTIATE_TEST_SUITE_P(Stored, UpdateCheckReplaced,
                         testing::Values("Invalid DateTime", "", "12/30/1899 00:00:00", "06/01/1850 00:00:00"));

// The switches and levels assigned here get values other than their defaults, so one that is lost
// on the way shows up as a difference. The history is passed in because its folders must suit the
// calling test.
SettingsRecord everyValueChanged(const std::vector<std::string>& history)
{
    SettingsRecord s;
    s.OutputToInput = 1;
    s.CheckUpdates = 0;
    s.CloseOnError = 1;
    s.CloseOnOk = 1;
    s.Covers = 0;
    s.WinIntegration = 0;
    s.IconsInContext = 0;
    s.SubmenuInContext = 1;
    s.LastUpdateCheck = *OleDateTime::fromParts(2024, 12, 31, 23, 59, 58);
    s.MainFolder = 0;
    s.NFO = 0;
    s.PasswordPrompt = 0;
    s.Restore = 0;
    s.Sample = 0;
    s.ShowTooltips = 0;
    s.Subs = 0;
    s.MinimizeToTray = 1;
    s.PresetsStartAtonce = 1;
    s.PresetsStartMode = 2;
    s.SameRarSetShowMessage = 0;
    s.WrongTypesShowMessage = 0;
    s.ShowWelcomeMessages = 0;
    s.InfoBoxShowLevel = 2;
    s.DeleteToRecycleBin = 0;
    s.ShowProcessTime = 1;
    s.AlternateRowColor = 1;
    s.TestForAll = 1;
    s.CleanupForAll = 1;
    s.RandomProgressColor = 1;
    s.PresetRunAppliesOnlyToLast = 1;
    s.ProgressOnTaskbarButton = 0;
    s.ShowErrorReports = 0;
    s.ShowCleanupReports = 0;
    s.RemoveAll = 1;
    s.ResetAll = 1;
    s.history = history;
    // One password holds a two-byte UTF-8 character and the other is 300 characters long, so
    // neither plain ASCII nor a short length can be taken for granted when they are enciphered.
    s.passwords = {{"work", "s3cr\xC3\xABt"}, {"films", std::string(300, 'p')}};
    CPresets preset;
    preset.Name = "To NAS";
    preset.OutputPath = "\\\\nas\\films\\";
    preset.NFO = preset.Subs = preset.MainFolder = preset.CleanUp = preset.Sample = preset.Covers = 1;
    preset.Run = preset.ShowInExplorer = 1;
    CPresets testOnly;
    // The second preset sets the two fields that the first leaves alone, so a value carried over
    // from one preset to the next would be noticed.
    testOnly.Name = "Just test";
    testOnly.Test = testOnly.OutputToInput = 1;
    s.presets = {preset, testOnly};
    return s;
}

TEST_F(SettingsStore, SaveThenLoadGivesBackEveryValue)
{
    test::TempDir folders;
    // The history folders are really created, since the load is given isFolder to test folders
    // with.
    std::filesystem::create_directory(folders.path() / "a");
    std::filesystem::create_directory(folders.path() / "b");
    // b comes before a, so a history that was sorted on its way through the registry would not
    // compare equal.
    SettingsRecord saved = everyValueChanged({folderText(folders.path() / "b"), folderText(folders.path() / "a")});
    // Seven widths, one more than the default, show that the number of columns is not fixed.
    SaveAllSettings(registry(), saved, MainWindowLayout{{300, 40, 60, 90, 75, 200, 120}, 100});
    EXPECT_EQ(saved.ColumnCount, 7);
    EXPECT_EQ(saved.ColumnSize, "300;40;60;90;75;200;120;");
    EXPECT_EQ(saved.InfoBoxHeight, 106);

    SettingsRecord loaded;
    LoadAllSettings(registry(), loaded, isFolder);
    EXPECT_EQ(loaded, saved);
}

TEST_F(SettingsStore, SaveWritesTheColumnsAsTheyStand)
{
    SettingsRecord settings;
    settings.LastUpdateCheck = OleDateTime::now();
    SaveAllSettings(registry(), settings, MainWindowLayout{{230, 43, 65, 80, 70, 230}, 86});
    EXPECT_EQ(string(kSettings, "ColumnSize"), "230;43;65;80;70;230;");
    EXPECT_EQ(dword(kSettings, "ColumnCount"), 6u);
    EXPECT_EQ(dword(kSettings, "InfoBoxHeight"), 92u);
    // The passphrase is a setting that is read but left out of the save. A user who wants one puts
    // it into the registry by hand.
    EXPECT_FALSE(value(kSettings, "PasswordPassphrase")) << "the program never writes it";
}

TEST_F(SettingsStore, WithoutAProductKeyLoadKeepsDefaultsAndSaveWritesNothing)
{
    // Windows refuses to create a lasting key under a volatile one, so with this parent the
    // product key cannot be made, and neither load nor save has a place to work in.
    createVolatileKey("Software\\Veldmark");
    SettingsRecord settings;
    LoadAllSettings(registry(), settings, isFolder);
    SettingsRecord defaults;
    defaults.LastUpdateCheck = settings.LastUpdateCheck;
    EXPECT_EQ(settings, defaults);
    // Filled with changed values so that the save has something to write; it must still return
    // quietly without creating the key.
    SettingsRecord changed = everyValueChanged({});
    SaveAllSettings(registry(), changed, MainWindowLayout{{230}, 86});
    EXPECT_FALSE(keyExists(kProduct));
}

TEST_F(SettingsStore, ProgramFolderComesFromDirectoryOrTheProgramPath)
{
#ifdef _WIN32
    const std::string program = "C:\\Apps\\Quillon\\Quillon.exe";
    const std::string programFolder = "C:\\Apps\\Quillon";
#else
    const std::string program = "/opt/quillon/bin/quillon-batch";
    const std::string programFolder = "/opt/quillon/bin";
#endif
    // No Directory value exists yet, so the folder is taken from the program's path.
    EXPECT_EQ(LoadProgramFolder(registry(), program), programFolder);
    // An empty Directory counts as a missing one. Used as it stands, it would give an empty
    // program folder.
    setString(kProduct, "Directory", "");
    EXPECT_EQ(LoadProgramFolder(registry(), program), programFolder);
    setString(kProduct, "Directory", "D:\\Installed");
    EXPECT_EQ(LoadProgramFolder(registry(), program), "D:\\Installed");
}

TEST_F(SettingsStore, QuickExtractReadsItsThreeValuesAndThePasswords)
{
    // The three values that quick extract reads all differ from their defaults here, so a loader
    // that merely returned its defaults would fail.
    SettingsRecord settings = everyValueChanged({});
    SaveAllSettings(registry(), settings, MainWindowLayout{{230}, 86});
    QuickExtractSettings quick = LoadQuickExtractSettings(registry());
    EXPECT_EQ(quick.DeleteToRecycleBin, 0);
    EXPECT_EQ(quick.ProgressOnTaskbarButton, 0);
    EXPECT_EQ(quick.RandomProgressColor, 1);
    EXPECT_EQ(quick.passwords, settings.passwords);
}

TEST_F(SettingsStore, PassphraseSettingKeysThePasswordList)
{
    SettingsRecord settings;
    settings.passwords = {{"work", "hunter2"}};
    // Set in the record alone. The save enciphers with it but does not store it, so the next load
    // finds no passphrase in the registry and uses the built-in one.
    settings.PasswordPassphrase = "site passphrase";
    SaveAllSettings(registry(), settings, MainWindowLayout{{230}, 86});

    SettingsRecord withDefault;
    LoadAllSettings(registry(), withDefault, isFolder);
    EXPECT_TRUE(withDefault.passwords.empty()) << "enciphered under another passphrase";

    // With the passphrase now in the registry, the same stored bytes become readable, for both the
    // full load and the quick one.
    setString(kSettings, "PasswordPassphrase", "site passphrase");
    SettingsRecord withSetting;
    LoadAllSettings(registry(), withSetting, isFolder);
    EXPECT_EQ(withSetting.passwords, settings.passwords);
    EXPECT_EQ(LoadQuickExtractSettings(registry()).passwords, settings.passwords);

    // An empty setting means the built-in passphrase, not an empty one.
    setString(kSettings, "PasswordPassphrase", "");
    SettingsRecord emptySetting;
    LoadAllSettings(registry(), emptySetting, isFolder);
    EXPECT_EQ(emptySetting.PasswordPassphrase, kDefaultPasswordPassphrase);
}

TEST_F(SettingsStore, PasswordsUnderAnotherPassphraseSurviveASaveAndAreReported)
{
    SettingsRecord other;
    other.PasswordPassphrase = "site passphrase";
    other.passwords = {{"work", "hunter2"}, {"home", "letmein"}};
    SaveAllSettings(registry(), other, MainWindowLayout{{230}, 86});
    // A copy of the stored bytes, taken before any load or save under another passphrase, to
    // compare with later.
    const auto stored = storedEntries();

    // Neither the passphrase the entries were enciphered with nor the built-in one, so both
    // attempts at reading fail.
    setString(kSettings, "PasswordPassphrase", "another site passphrase");
    SettingsRecord loaded;
    LoadAllSettings(registry(), loaded, isFolder);
    EXPECT_TRUE(loaded.passwords.empty());
    ASSERT_EQ(loaded.unreadablePasswords.size(), 2u);
    // The label can be read although the password cannot, which lets the user be told which
    // entries are meant.
    EXPECT_EQ(loaded.unreadablePasswords[0].label, "work");
    EXPECT_EQ(UnreadablePasswordsNotice(loaded.unreadablePasswords.size()),
              "2 stored passwords could not be read with the current passphrase (setting PasswordPassphrase). "
              "They are kept unchanged in the registry but not tried until they can be read again.");

    // Saved under the passphrase now in force, so the stored list will hold entries under two
    // different passphrases.
    loaded.passwords.push_back({"new", "typed today"});
    SaveAllSettings(registry(), loaded, MainWindowLayout{{230}, 86});
    const auto after = storedEntries();
    ASSERT_EQ(after.size(), 3u);
    // The readable passwords are written first and the unreadable ones follow in their old order,
    // so an old entry can change its number but not its bytes.
    EXPECT_EQ(after[0].first, "new");
    EXPECT_EQ(std::vector(after.begin() + 1, after.end()), stored) << "kept byte for byte";

    setString(kSettings, "PasswordPassphrase", "site passphrase");
    SettingsRecord again;
    // The first passphrase is back, so the two groups change places: the old entries can be read
    // and the new one is kept as unreadable.
    LoadAllSettings(registry(), again, isFolder);
    EXPECT_EQ(again.passwords, other.passwords) << "readable again under their own passphrase";
    ASSERT_EQ(again.unreadablePasswords.size(), 1u) << "the new entry is under the other passphrase";
    EXPECT_EQ(again.unreadablePasswords[0].label, "new");
}

// Entries that do not open with the configured passphrase are tried with the built-in one. A user
// who sets a passphrase for the first time therefore keeps the list, and the next save moves it to
// the new passphrase.
TEST_F(SettingsStore, ChangedPassphraseEnciphersTheListAnewAtTheNextSave)
{
    SettingsRecord before;
    before.passwords = {{"work", "hunter2"}};
    SaveAllSettings(registry(), before, MainWindowLayout{{230}, 86});

    setString(kSettings, "PasswordPassphrase", "site passphrase");
    SettingsRecord changed;
    LoadAllSettings(registry(), changed, isFolder);
    EXPECT_EQ(changed.passwords, before.passwords) << "read with the built-in passphrase";
    EXPECT_TRUE(changed.unreadablePasswords.empty());
    SaveAllSettings(registry(), changed, MainWindowLayout{{230}, 86});

    // Reads the section directly with the new passphrase, past LoadAllSettings.
    CRegStore store(registry(), CRegStore::Mode::Read);
    store.SetSection("Passwords");
    std::vector<PWandLabel> underNew;
    std::vector<StoredPassword> unreadable;
    LoadPasswords(store, "site passphrase", underNew, unreadable);
    EXPECT_EQ(underNew, before.passwords);
    std::string clear;
    // The load above has shown that built-in entries can still be read under a new passphrase, so
    // reading the list back does not settle which key was used. The stored bytes are therefore
    // tried with the built-in key itself.
    CCrypto builtIn;
    ASSERT_TRUE(builtIn.DeriveKey(kDefaultPasswordPassphrase));
    const std::optional<platform::RegValue> password = value(std::string(kPasswords) + "\\Password1", "Password");
    ASSERT_TRUE(password);
    // Registry data comes as a string, while DecryptString takes bytes.
    const std::vector<uint8_t> bytes(password->data.begin(), password->data.end());
    // Deciphering with the wrong key may still report success and yield nonsense, so the test
    // fails only if the original text comes out.
    EXPECT_FALSE(builtIn.DecryptString(bytes, clear) && clear == "hunter2")
        << "stored under the new passphrase, not the built-in one";
}

// Zero gives an empty text, so there is nothing to show. One has its own wording, because the
// noun, the verbs and the pronoun all change against the plural.
TEST(UnreadablePasswords, NoticeIsEmptyWithoutAnyAndNamesOne)
{
    EXPECT_EQ(UnreadablePasswordsNotice(0), "");
    EXPECT_EQ(UnreadablePasswordsNotice(1),
              "1 stored password could not be read with the current passphrase (setting PasswordPassphrase). "
              "It is kept unchanged in the registry but not tried until it can be read again.");
}

}
}
