// The right-click menu the extension builds from Quillon's settings and
// presets, read back from a real menu after a COM client's request, as
// Explorer makes it.
#include "shell_extension_host.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

#include "settings/presets.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quillon::test {
namespace {

using Texts = std::vector<std::wstring>;

// Creates the missing parent folders first, because opening a stream does not create them.
void touch(const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

// Sets the four fields that these tests vary; the others keep the defaults of CPresets.
settings::CPresets preset(const std::string& name, int test, int toArchiveFolder, const std::string& outputPath)
{
    settings::CPresets preset;
    preset.Name = name;
    preset.Test = test;
    preset.OutputToInput = toArchiveFolder;
    preset.OutputPath = outputPath;
    return preset;
}

class ShellExtensionMenu : public ShellExtensionTest {
protected:
    void SetUp() override
    {
        ShellExtensionTest::SetUp();
        // The handler needs this key to offer anything; ShellExtensionNoEntries deletes it again
        // for one case.
        createKey(kSettings);
        movie_ = folder_.path() / "dl" / "Movie.2010.part01.rar";
        touch(movie_);
        menu_ = CreatePopupMenu();
    }
    void TearDown() override
    {
        // DestroyMenu also destroys submenus attached to the menu, so the submenu test needs no
        // cleanup of its own.
        DestroyMenu(menu_);
        ShellExtensionTest::TearDown();
    }

    // Three presets written by the program's own preset store.
    void storeThreePresets()
    {
        settings::SavePresets(registry(), {preset("Films", 0, 0, utf8(folder_.path())), preset("Check only", 1, 1, ""),
                                 preset("Next to it", 0, 1, " -- Extract to same folder --")});
    }

    TempDir folder_;
    std::filesystem::path movie_;
    HMENU menu_ = nullptr;
};

TEST_F(ShellExtensionMenu, OneArchiveWithThreePresetsFillsTheMenuAndReserves18Identifiers)
{
    storeThreePresets();
    AppendMenuW(menu_, MF_STRING, 1, L"Open");
    AppendMenuW(menu_, MF_STRING, 2, L"Properties");
    IContextMenu* handler = handlerFor({movie_.wstring()});
    ASSERT_EQ(initializeResult(), S_OK);

    // Index 1 places the entries between "Open" and "Properties", with a separator of the
    // extension's own on either side.
    const HRESULT result = queryMenu(handler, menu_, 1);

    EXPECT_TRUE(SUCCEEDED(result));
    // The code of the result is the number of identifiers the handler reserves. It is 18 here,
    // while the seven entries use offsets 0 to 6.
    EXPECT_EQ(HRESULT_CODE(result), 18);
    EXPECT_EQ(menuTexts(menu_), (Texts{L"Open", L"-", L"Add to Quillon", L"Quick extract here",
                                       L"Quick extract here with cleanup", L"Quick extract to \"Movie.2010\\\"",
                                       L"Films", L"Check only", L"Next to it", L"-", L"Properties"}));
    std::vector<UINT> ids;
    for (const ReadMenuItem& item : readMenu(menu_)) {
        if (!item.separator)
            ids.push_back(item.id);
    }
    // 1 and 2 are the items added above; 100 to 106 are kFirstId plus the offsets. The separators
    // are left out because they are no commands.
    EXPECT_EQ(ids, (std::vector<UINT>{1, 100, 101, 102, 103, 104, 105, 106, 2}));
}

// One selection and the menu it must lead to. Files and folders are created first; the selection
// then names them by relative path, in the order of delivery.
struct SelectionCase {
    const char* name;
    std::vector<std::string> files;    // made below the test folder
    std::vector<std::string> folders;  // made below the test folder
    std::vector<std::string> selected;
    Texts expected;  // empty: Initialize refuses the selection
};

class ShellExtensionSelection : public ShellExtensionMenu, public testing::WithParamInterface<SelectionCase> {};

// The menu expected for exactly one archive without presets. The name is what remains of the
// archive's name as a target folder, shown with a trailing backslash in quotes.
const Texts kQuickEntriesFor(const std::wstring& name)
{
    return {L"-", L"Add to Quillon", L"Quick extract here", L"Quick extract here with cleanup",
            L"Quick extract to \"" + name + L"\\\"", L"-"};
}

TEST_P(ShellExtensionSelection, OffersTheEntriesForTheSelection)
{
    const SelectionCase& c = GetParam();
    for (const std::string& file : c.files)
        touch(folder_.path() / file);
    for (const std::string& folder : c.folders)
        std::filesystem::create_directories(folder_.path() / folder);
    std::vector<std::wstring> selection;
    for (const std::string& path : c.selected)
        selection.push_back((folder_.path() / path).wstring());

    IContextMenu* handler = handlerFor(selection);
    // A refused selection ends the test here, as there is no menu to ask for. ASSERT_EQ below
    // likewise stops before a menu is read from a handler that refused.
    if (c.expected.empty()) {
        EXPECT_EQ(initializeResult(), E_FAIL);
        return;
    }
    ASSERT_EQ(initializeResult(), S_OK);
    EXPECT_TRUE(SUCCEEDED(queryMenu(handler, menu_)));
    EXPECT_EQ(menuTexts(menu_), c.expected);
}

// The quick entries appear when exactly one archive remains: two different archives lose them,
// while the same path delivered twice counts once and a refused text file beside an archive is
// dropped. The name alone decides what an archive is, so the folder "X.rar" gets them too, and
// "a.RAR" shows that case does not matter. A plain folder gets "Add to Quillon" alone.
INSTANTIATE_TEST_SUITE_P(Selections, ShellExtensionSelection, testing::Values(
    SelectionCase{"TwoArchives", {"a.RAR", "b.r07"}, {}, {"a.RAR", "b.r07"}, {L"-", L"Add to Quillon", L"-"}},
    SelectionCase{"OneFolder", {}, {"Release"}, {"Release"}, {L"-", L"Add to Quillon", L"-"}},
    SelectionCase{"FolderNamedLikeAnArchive", {}, {"X.rar"}, {"X.rar"}, kQuickEntriesFor(L"X")},
    SelectionCase{"NotesAlone", {"notes.txt"}, {}, {"notes.txt"}, {}},
    SelectionCase{"NameWithoutExtension", {"README"}, {}, {"README"}, {}},
    SelectionCase{"TailOfAListedExtension", {"x.ar"}, {}, {"x.ar"}, kQuickEntriesFor(L"x")},
    SelectionCase{"SameArchiveDeliveredTwice", {"a.zip"}, {}, {"a.zip", "a.zip"}, kQuickEntriesFor(L"a")},
    SelectionCase{"ArchiveAmongRefusedFiles", {"notes.txt", "film.r05"}, {}, {"notes.txt", "film.r05"},
                  kQuickEntriesFor(L"film")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellExtensionMenu, SubmenuHoldsTheEntriesBehindOneQuillonItem)
{
    // Settings are written before queryMenu, since the handler has to see them when it builds the
    // menu.
    setDword(kSettings, "SubmenuInContext", 1);
    storeThreePresets();
    IContextMenu* handler = handlerFor({movie_.wstring()});

    // The same number as for the flat menu: moving the entries into a submenu does not change what
    // is reserved.
    EXPECT_EQ(HRESULT_CODE(queryMenu(handler, menu_)), 18);

    const std::vector<ReadMenuItem> items = readMenu(menu_);
    ASSERT_EQ(menuTexts(menu_), (Texts{L"-", L"Quillon", L"-"}));
    EXPECT_EQ(items[1].id, kFirstId);
    // Stops here if there is no submenu, because the next check reads its items.
    ASSERT_NE(items[1].submenu, nullptr);
    EXPECT_EQ(menuTexts(items[1].submenu),
              (Texts{L"Add to Quillon", L"Quick extract here", L"Quick extract here with cleanup",
                     L"Quick extract to \"Movie.2010\\\"", L"Films", L"Check only", L"Next to it"}));
}

// A reason for adding nothing: missing settings, integration switched off, or a request that
// leaves no room or wants no extra entries.
struct NoEntriesCase {
    const char* name;
    bool settingsKey;
    int winIntegration;  // -1: not stored
    UINT flags;
    UINT lastId;
};

class ShellExtensionNoEntries : public ShellExtensionMenu, public testing::WithParamInterface<NoEntriesCase> {};

TEST_P(ShellExtensionNoEntries, AddNothing)
{
    const NoEntriesCase& c = GetParam();
    if (!c.settingsKey) {
        ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Veldmark\\Quillon\\Settings"), ERROR_SUCCESS);
    }
    // With -1 the value stays absent, which is a different case from a stored 0.
    if (c.winIntegration >= 0)
        setDword(kSettings, "WinIntegration", static_cast<uint32_t>(c.winIntegration));
    IContextMenu* handler = handlerFor({movie_.wstring()});

    // Calls the handler directly, because queryMenu always passes kLastId and one case needs
    // another end of the range.
    const HRESULT result = handler->QueryContextMenu(menu_, 0, kFirstId, c.lastId, c.flags);

    // Plain S_OK has the code 0, so the shell learns that no identifiers were used.
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(GetMenuItemCount(menu_), 0);
}

// The last case ends the range at 99, one below kFirstId, so it holds no identifier at all.
INSTANTIATE_TEST_SUITE_P(Requests, ShellExtensionNoEntries, testing::Values(
    NoEntriesCase{"SettingsKeyAbsent", false, -1, CMF_NORMAL, kLastId},
    NoEntriesCase{"IntegrationSwitchedOff", true, 0, CMF_NORMAL, kLastId},
    NoEntriesCase{"DefaultOnlyRequest", true, 1, CMF_DEFAULTONLY, kLastId},
    NoEntriesCase{"VerbsOnlyRequest", true, 1, CMF_VERBSONLY, kLastId},
    NoEntriesCase{"NoIdentifiersLeft", true, 1, CMF_NORMAL, kFirstId - 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellExtensionMenu, MissingPresetKeyKeepsTheOffsetsOfTheOthers)
{
    storeThreePresets();
    ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Veldmark\\Quillon\\Presets\\Preset2"), ERROR_SUCCESS);
    // The two archives are never created: their names are enough for the menu. Being two, they
    // also leave out the quick entries.
    IContextMenu* handler = handlerFor({(folder_.path() / "a.r00").wstring(), (folder_.path() / "b.zip").wstring()});

    queryMenu(handler, menu_);

    const std::vector<ReadMenuItem> items = readMenu(menu_);
    ASSERT_EQ(menuTexts(menu_), (Texts{L"-", L"Add to Quillon", L"Films", L"Next to it", L"-"}));
    // The presets keep offsets 4 and 6, and offset 5 stays unused. If the entries closed up, "Next
    // to it" would start preset 2.
    EXPECT_EQ(items[2].id, kFirstId + 4);
    EXPECT_EQ(items[3].id, kFirstId + 6);
}

TEST_F(ShellExtensionMenu, PresetCountOutsideTheTwentyCommandsIsKeptWithinThem)
{
    // 21 presets, one more than there are commands, so that the missing last entry is due to the
    // limit and not to a missing key.
    std::vector<settings::CPresets> presets(21, preset("p", 1, 1, ""));
    settings::SavePresets(registry(), presets);
    const std::wstring release = (folder_.path() / "Release").wstring();
    std::filesystem::create_directory(release);

    // Written after SavePresets, so the stored count no longer agrees with the presets saved.
    setDword(kPresets, "Size", 25);
    queryMenu(handlerFor({release}), menu_);
    // A separator, "Add to Quillon", 20 presets and a separator make 23 items.
    EXPECT_EQ(GetMenuItemCount(menu_), 1 + 1 + 20 + 1) << "no entry for a preset no command names";

    // Stored as the unsigned 4294967291, which the handler has to take as a negative number.
    setDword(kPresets, "Size", static_cast<uint32_t>(-5));
    // A fresh menu, because the first one still holds the 23 items.
    HMENU second = CreatePopupMenu();
    // "Add to Quillon", listed and inserted: a negative count must not take
    // the reserved identifiers below that.
    EXPECT_EQ(HRESULT_CODE(queryMenu(handlerFor({release}), second)), 3);
    EXPECT_EQ(menuTexts(second), (Texts{L"-", L"Add to Quillon", L"-"}));
    DestroyMenu(second);
}

TEST_F(ShellExtensionMenu, PresetWithoutANameOrTargetIsStillOfferedEnabled)
{
    settings::SavePresets(registry(), {preset("Gone target", 0, 0, utf8(folder_.path() / "gone")), preset("x", 0, 1, "")});
    // Removes the name but leaves the key, so the preset still counts and needs some label.
    ASSERT_EQ(RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Veldmark\\Quillon\\Presets\\Preset2", L"Name"),
              ERROR_SUCCESS);
    IContextMenu* handler = handlerFor({movie_.wstring()});

    queryMenu(handler, menu_);

    const std::vector<ReadMenuItem> items = readMenu(menu_);
    // Two separators, four fixed entries and two presets. The presets are therefore items 5 and 6.
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items[5].text, L"Gone target");
    EXPECT_EQ(items[6].text, L"Errorcode: 2");
    // Neither a target folder that does not exist nor a missing name may grey out an entry.
    EXPECT_FALSE(items[5].disabled);
    EXPECT_FALSE(items[6].disabled);
}

TEST_F(ShellExtensionMenu, PresetLabelsAreTheirOwnNamesAndLongOnesEndInDots)
{
    const std::string hundred(100, 'h');
    const std::string seventy(70, 's');
    const std::string longer(200, 'l');
    settings::SavePresets(registry(), {preset(hundred, 1, 1, ""), preset(seventy, 1, 1, ""), preset(longer, 1, 1, "")});
    IContextMenu* handler = handlerFor({movie_.wstring()});

    queryMenu(handler, menu_);

    const Texts texts = menuTexts(menu_);
    ASSERT_EQ(texts.size(), 9u);
    // Names of 100 and 70 characters appear uncut. The 200 characters of the third become 124 and
    // three dots, 127 in all, which readMenu's buffer holds in full.
    EXPECT_EQ(texts[5], std::wstring(100, L'h'));
    EXPECT_EQ(texts[6], std::wstring(70, L's'));
    EXPECT_EQ(texts[7], std::wstring(124, L'l') + L"...");
}

TEST_F(ShellExtensionMenu, FixedEntriesAndPresetsCarryTheirOwnPictureUnlessSwitchedOff)
{
    storeThreePresets();
    IContextMenu* withPictures = handlerFor({movie_.wstring()});
    queryMenu(withPictures, menu_);
    const std::vector<ReadMenuItem> items = readMenu(menu_);
    ASSERT_EQ(items.size(), 9u);
    // Item 0 is a separator, items 1 to 4 are the fixed entries and items 5 to 7 the presets; one
    // picture of each group serves as the reference for the rest.
    const HBITMAP fixed = items[1].picture;
    const HBITMAP presets = items[5].picture;
    // Both must exist before they are compared, otherwise entries without pictures would pass the
    // loops below.
    ASSERT_NE(fixed, nullptr);
    ASSERT_NE(presets, nullptr);
    EXPECT_NE(fixed, presets);
    for (size_t i = 1; i <= 4; ++i)
        EXPECT_EQ(items[i].picture, fixed) << i;
    for (size_t i = 5; i <= 7; ++i)
        EXPECT_EQ(items[i].picture, presets) << i;

    setDword(kSettings, "IconsInContext", 0);
    HMENU plain = CreatePopupMenu();
    // A new handler and a new menu, so that no picture from the first request can be carried over.
    queryMenu(handlerFor({movie_.wstring()}), plain);
    for (const ReadMenuItem& item : readMenu(plain))
        EXPECT_EQ(item.picture, nullptr) << std::string(item.text.begin(), item.text.end());
    DestroyMenu(plain);
}

TEST_F(ShellExtensionMenu, SecondRequestToTheSameHandlerListsEveryEntryOnce)
{
    storeThreePresets();
    IContextMenu* handler = handlerFor({movie_.wstring()});
    queryMenu(handler, menu_);
    HMENU second = CreatePopupMenu();

    // The same handler has to start its list afresh for each request. Entries kept from the first
    // one would appear twice in the second menu.
    queryMenu(handler, second);

    EXPECT_EQ(menuTexts(second), menuTexts(menu_));
    DestroyMenu(second);
}

}
}
