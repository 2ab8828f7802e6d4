// The preset editor without its window: what the controls show, the Test
// cascade, the extract-to menu and what Save writes.
#include "core/presets/preset_editor.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace quillon::presets {
namespace {

using settings::CPresets;

// Test and Repair are left out because they follow other rules: Test stays enabled in a test
// preset, and Repair keeps both its value and its enabled state when Test is clicked.
constexpr PresetOption kOthers[] = {PresetOption::KeepFolder, PresetOption::KeepSubtitles, PresetOption::KeepCovers,
                                    PresetOption::KeepSample, PresetOption::KeepNfo,       PresetOption::CleanUp,
                                    PresetOption::Run,        PresetOption::ShowInExplorer, PresetOption::Nested};

// A preset with the flags given set to 1.
CPresets Preset(std::initializer_list<int32_t CPresets::*> flags, std::string name = {}, std::string path = {})
{
    // Starts from the defaults, so a member not listed in flags keeps its default and is not
    // necessarily 0. Nested and Repair are on without being named.
    CPresets preset;
    // Each flag is a pointer to a member, so preset.*flag writes that field of this preset.
    for (int32_t CPresets::*flag : flags)
        preset.*flag = 1;
    preset.Name = std::move(name);
    preset.OutputPath = std::move(path);
    return preset;
}

CPresets AllOn()
{
    // Nested is not listed but comes out on through its default, which the check over kOthers
    // relies on. OutputToInput and Test stay off, so the folder is shown and the boxes are
    // enabled.
    return Preset({&CPresets::NFO, &CPresets::Subs, &CPresets::MainFolder, &CPresets::CleanUp, &CPresets::Sample,
                   &CPresets::Covers, &CPresets::Run, &CPresets::ShowInExplorer},
                  "Movies", "D:\\Movies");
}

TEST(PresetEditorControls, ShowTheWorkingCopy)
{
    // The second argument is the preset's position in the list. Any real position makes this an
    // edit; -1 stands for a new preset and changes the caption.
    const PresetEditor editor(AllOn(), 2);
    EXPECT_STREQ(editor.caption(), "Edit preset");
    EXPECT_EQ(editor.extractToText(), "D:\\Movies");
    EXPECT_TRUE(editor.extractToEnabled());
    for (PresetOption option : kOthers) {
        EXPECT_TRUE(editor.checked(option));
        EXPECT_TRUE(editor.enabled(option));
    }
    EXPECT_FALSE(editor.checked(PresetOption::Test));
    EXPECT_STREQ(PresetEditor(CPresets{}, -1).caption(), "New preset");
}

TEST(PresetEditorControls, SameFolderShowsItsTextAndDisablesKeepFolder)
{
    CPresets preset = AllOn();
    // OutputPath still holds "D:\Movies", so the fixed text must win over the path while this flag
    // is set.
    preset.OutputToInput = 1;
    const PresetEditor editor(preset, 0);
    EXPECT_EQ(editor.extractToText(), " -- Extract to same folder --");
    EXPECT_FALSE(editor.enabled(PresetOption::KeepFolder));
    EXPECT_TRUE(editor.enabled(PresetOption::KeepSample));
}

TEST(PresetEditorControls, ATestPresetDisablesEverythingButTest)
{
    const PresetEditor editor(Preset({&CPresets::OutputToInput, &CPresets::Test}, "Check"), 0);
    EXPECT_TRUE(editor.checked(PresetOption::Test));
    EXPECT_TRUE(editor.enabled(PresetOption::Test));
    EXPECT_FALSE(editor.extractToEnabled());
    for (PresetOption option : kOthers)
        EXPECT_FALSE(editor.enabled(option));
}

TEST(PresetEditorClick, StoresEachBoxAtOnce)
{
    PresetEditor editor(CPresets{}, -1);
    // One field for each box. Test is not among them because clicking it changes many fields at
    // once and has tests of its own.
    const std::map<PresetOption, int32_t CPresets::*> fields = {
        {PresetOption::KeepFolder, &CPresets::MainFolder}, {PresetOption::KeepSubtitles, &CPresets::Subs},
        {PresetOption::KeepCovers, &CPresets::Covers},     {PresetOption::KeepSample, &CPresets::Sample},
        {PresetOption::KeepNfo, &CPresets::NFO},           {PresetOption::CleanUp, &CPresets::CleanUp},
        {PresetOption::Run, &CPresets::Run},               {PresetOption::ShowInExplorer, &CPresets::ShowInExplorer},
        {PresetOption::Repair, &CPresets::Repair},         {PresetOption::Nested, &CPresets::Nested}};
    for (const auto& [option, field] : fields) {
        // Both directions are needed: Nested and Repair are on in a new preset, so switching on
        // alone would prove nothing for them.
        editor.click(option, true);
        EXPECT_EQ(editor.working().*field, 1);
        EXPECT_TRUE(editor.checked(option));
        editor.click(option, false);
        EXPECT_EQ(editor.working().*field, 0);
    }
}

TEST(PresetEditorClick, TestOnClearsEverythingAndTestOffRestoresNothing)
{
    PresetEditor editor(AllOn(), 0);
    editor.click(PresetOption::Test, true);
    // What is left of AllOn after the click: the name stays, the path and the keep and action
    // flags go, and OutputToInput is set. Repair holds its default on both sides.
    CPresets tested = Preset({&CPresets::OutputToInput, &CPresets::Test}, "Movies");
    tested.Nested = 0;  // a test writes nothing to look into
    EXPECT_EQ(editor.working(), tested);
    EXPECT_EQ(editor.extractToText(), "");
    EXPECT_FALSE(editor.extractToEnabled());
    for (PresetOption option : kOthers) {
        EXPECT_FALSE(editor.checked(option));
        EXPECT_FALSE(editor.enabled(option));
    }

    editor.click(PresetOption::Test, false);
    // Clearing Test removes that flag and nothing more. The boxes stay unchecked, OutputToInput
    // stays 1, and the target text stays empty instead of returning to "D:\Movies".
    CPresets untested = Preset({&CPresets::OutputToInput}, "Movies");
    untested.Nested = 0;
    EXPECT_EQ(editor.working(), untested);
    EXPECT_EQ(editor.extractToText(), "");
    EXPECT_TRUE(editor.extractToEnabled());
    for (PresetOption option : kOthers) {
        EXPECT_FALSE(editor.checked(option));
        EXPECT_TRUE(editor.enabled(option)) << "every box enabled again, Keep folder too";
    }
}

// A test verifies with the check files too (without repairing), so Test
// leaves the box as it is and enabled, either way.
TEST(PresetEditorClick, TestLeavesRepairAsItIs)
{
    for (const int32_t repair : {0, 1}) {
        CPresets preset = AllOn();
        preset.Repair = repair;
        PresetEditor editor(preset, 0);
        // The same editor goes through on and then off, so the second pass also shows that Repair
        // survives the full round trip.
        for (const bool test : {true, false}) {
            editor.click(PresetOption::Test, test);
            EXPECT_EQ(editor.working().Repair, repair);
            EXPECT_EQ(editor.checked(PresetOption::Repair), repair != 0);
            EXPECT_TRUE(editor.enabled(PresetOption::Repair));
        }
    }
    EXPECT_TRUE(PresetEditor(CPresets{}, -1).checked(PresetOption::Repair)) << "a new preset verifies";
}

class FolderChooser : public EditorMenuHost {
public:
    // Notes each start folder before answering, so a cancelled pick is recorded as well. While
    // answer has no value the call acts as a cancelled dialog.
    std::optional<std::string> pickFolder(const std::string& start) override
    {
        starts.push_back(start);
        return answer;
    }
    std::optional<std::string> answer;
    std::vector<std::string> starts;
};

std::vector<std::string> Texts(const menus::MenuModel& model)
{
    std::vector<std::string> texts;
    for (const menus::MenuEntry& entry : model.entries)
        texts.push_back(entry.flags & menus::flag::kSeparator ? "-" : entry.text);
    return texts;
}

// Finds the entry by its exact text and turns its value into the item that carryOut takes. The
// result may refer into the model, so the model has to outlive its use.
const menus::RCM_Item& ItemNamed(const menus::MenuModel& model, const std::string& text)
{
    for (const menus::MenuEntry& entry : model.entries) {
        if (entry.text == text)
            return model.itemFor(entry.value);
    }
    // Falls back to the first item when no text matches, because a reference must refer to
    // something. This needs a model with at least one item; a mistyped name then shows up as a
    // failed expectation in the test.
    return model.items.front();
}

struct EditorMenuFixture : testing::Test {
    // Creates the folder for real, since isFolder asks the file system, and returns its path as
    // UTF-8 in a plain char string.
    std::string folder(const std::string& name)
    {
        std::filesystem::create_directories(dir.path() / name);
        const std::u8string text = (dir.path() / name).u8string();
        return std::string(text.begin(), text.end());
    }
    // Goes through a u8string so the bytes are read as UTF-8 on each platform. With the error_code
    // overload, a path that cannot be examined counts as no folder instead of throwing.
    settings::FolderTest isFolder = [](const std::string& path) {
        std::error_code error;
        return std::filesystem::is_directory(std::filesystem::path(std::u8string(path.begin(), path.end())), error);
    };
    test::TempDir dir;
    FolderChooser host;
};

TEST_F(EditorMenuFixture, ListsTheChoicesAndTheHistoryOnlyWhenThereIsOne)
{
    const PresetEditor editor(CPresets{}, -1);
    // An empty history leaves out the separator, the "History:" heading and "Clear history"
    // together, not just the folders.
    EXPECT_EQ(Texts(*editor.extractToMenu({})), (std::vector<std::string>{"Extract To:", "Browse...", "Extract to same folder"}));
    const std::string films = folder("Films");
    const menus::MenuModel model = *editor.extractToMenu({films});
    EXPECT_EQ(Texts(model), (std::vector<std::string>{"Extract To:", "Browse...", "Extract to same folder", "-",
                                                      "History:", films, "Clear history"}));
    EXPECT_EQ(model.entries[0].flags, menus::flag::kNotSelectable + menus::flag::kBold);
    EXPECT_EQ(model.entries[0].icon, menus::MenuIcon::Resource(480));
    EXPECT_FALSE(PresetEditor(Preset({&CPresets::Test}), -1).extractToMenu({films})) << "a test preset has no target";
}

TEST_F(EditorMenuFixture, SameFolderThenAHistoryFolder)
{
    const std::string films = folder("Films"), series = folder("Series");
    std::vector<std::string> history{films, series};
    PresetEditor editor(CPresets{}, -1);
    // Built once and used for both picks below; it is not rebuilt after the first choice changes
    // the editor.
    const menus::MenuModel model = *editor.extractToMenu(history);

    editor.carryOut(ItemNamed(model, "Extract to same folder"), history, isFolder, host);
    EXPECT_EQ(editor.extractToText(), " -- Extract to same folder --");
    EXPECT_EQ(editor.working().OutputToInput, 1);
    EXPECT_FALSE(editor.enabled(PresetOption::KeepFolder));

    // Picking a folder has to undo the earlier choice in full: the flag goes back to 0, the path
    // is set, and Keep folder can be used again.
    editor.carryOut(ItemNamed(model, series), history, isFolder, host);
    EXPECT_EQ(editor.extractToText(), series);
    EXPECT_EQ(editor.working().OutputToInput, 0);
    EXPECT_EQ(editor.working().OutputPath, series);
    EXPECT_TRUE(editor.enabled(PresetOption::KeepFolder));
    EXPECT_EQ(history, (std::vector<std::string>{films, series})) << "a history pick leaves the history alone";
    // Neither choice may open the folder dialog, so no start folder was recorded.
    EXPECT_TRUE(host.starts.empty());
}

TEST_F(EditorMenuFixture, BrowseStartsAtTheLatestFolderAndAddsItsChoice)
{
    const std::string films = folder("Films"), fresh = folder("Fresh");
    std::vector<std::string> history{films};
    // Beginning with the same-folder choice gives the cancelled dialog a visible state to leave
    // alone.
    PresetEditor editor(Preset({&CPresets::OutputToInput}), -1);
    const menus::MenuModel model = *editor.extractToMenu(history);

    // host.answer has no value yet, so this pick is cancelled. Its start folder is still recorded,
    // which is why two entries are expected after the second pick.
    editor.carryOut(ItemNamed(model, "Browse..."), history, isFolder, host);
    EXPECT_EQ(editor.extractToText(), " -- Extract to same folder --") << "cancelled: nothing changes";
    EXPECT_EQ(history, (std::vector<std::string>{films}));

    host.answer = fresh;
    editor.carryOut(ItemNamed(model, "Browse..."), history, isFolder, host);
    EXPECT_EQ(host.starts, (std::vector<std::string>{films, films}));
    EXPECT_EQ(editor.extractToText(), fresh);
    EXPECT_EQ(editor.working().OutputToInput, 0);
    EXPECT_TRUE(editor.enabled(PresetOption::KeepFolder));
    // The new folder goes to the front. The front is the latest folder, where the next browse
    // would start.
    EXPECT_EQ(history, (std::vector<std::string>{fresh, films}));

    editor.carryOut(ItemNamed(model, "Clear history"), history, isFolder, host);
    EXPECT_TRUE(history.empty());
}

struct SaveCase {
    const char* what;
    CPresets working;
    // The text passed to save, as it stands in the edit; the two members after it are what the
    // stored preset must hold.
    std::string extractToText;
    int32_t outputToInput;
    std::string outputPath;
};

class PresetEditorSave : public testing::TestWithParam<SaveCase> {};

TEST_P(PresetEditorSave, WritesTheTargetAsTheEditShowsIt)
{
    const SaveCase& c = GetParam();
    // One preset is there already, so saving at position -1 must append: the result is at index 1
    // and "Series" keeps index 0.
    std::vector<CPresets> presets{Preset({}, "Series")};
    PresetEditor editor(c.working, -1);
    // The name comes from this argument, not from the working copy, whose name is empty in these
    // cases.
    ASSERT_EQ(editor.save(presets, "Movies", c.extractToText), NameProblem::None);
    // Guards the presets[1] accesses below, which would be out of range if nothing had been
    // appended.
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[1].Name, "Movies") << c.what;
    EXPECT_EQ(presets[1].OutputToInput, c.outputToInput) << c.what;
    EXPECT_EQ(presets[1].OutputPath, c.outputPath) << c.what;
}

// An empty edit is saved as the same-folder choice with flag 1, even though none was made. With
// the same-folder text, that text itself goes into OutputPath beside the flag.
INSTANTIATE_TEST_SUITE_P(
    Cases, PresetEditorSave,
    testing::Values(SaveCase{"no choice", CPresets{}, "", 1, ""},
                    SaveCase{"a folder", Preset({}, "", "D:\\Movies"), "D:\\Movies", 0, "D:\\Movies"},
                    SaveCase{"same folder keeps the shown text", Preset({&CPresets::OutputToInput}),
                             " -- Extract to same folder --", 1, " -- Extract to same folder --"}));

TEST(PresetEditorSave, ReplacesTheEditedPresetInPlace)
{
    std::vector<CPresets> presets{Preset({}, "Movies"), Preset({}, "Series")};
    PresetEditor editor(presets[1], 1);
    editor.click(PresetOption::CleanUp, true);
    // "SERIES" equals the old name of the edited preset except for case. It is accepted because a
    // preset is not counted as a duplicate of itself; for a new preset "movies" beside "Movies" is
    // refused.
    EXPECT_EQ(editor.save(presets, "SERIES", ""), NameProblem::None);
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[1].Name, "SERIES");
    EXPECT_EQ(presets[1].CleanUp, 1);
}

TEST(PresetEditorSave, ARefusedNameChangesNothing)
{
    std::vector<CPresets> presets{Preset({}, "Movies")};
    PresetEditor editor(CPresets{}, -1);
    // Each call breaks a different name rule, and the same editor is used throughout, so a refusal
    // also must not spoil the attempts after it.
    EXPECT_EQ(editor.save(presets, "movies", "D:\\x"), NameProblem::Duplicate);
    EXPECT_EQ(editor.save(presets, "a:b", ""), NameProblem::ForbiddenCharacter);
    EXPECT_EQ(editor.save(presets, "", ""), NameProblem::Empty);
    EXPECT_EQ(presets.size(), 1u);
    EXPECT_EQ(editor.working(), CPresets{}) << "the working copy is untouched until a Save succeeds";
}

}
}
