// Picking an entry starts Quillon.exe from "Directory" with the command's
// keyword and a list file of the selection; a stand-in program records what
// it was given. Also the command names the shell asks for.
#include "shell_extension_host.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

#include "settings/presets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace quillon::test {
namespace {

constexpr DWORD kLaunchTimeoutMs = 30000;

// The three lines of the launch record, in the order in which recordedLaunch reads them.
struct Launch {
    std::string keyword;
    std::string listFile;
    std::string listContent;
};

// The temporary stream is closed at the end of the statement, so the file is complete and not held
// open when the handler looks at it.
void touch(const std::filesystem::path& path) { std::ofstream(path) << "x"; }

// A snapshot of the text files in the temporary folder. Tests take one before and one after a
// command; being sets, they compare equal whatever order the folder is enumerated in.
std::set<std::filesystem::path> listFilesInTemp()
{
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    std::set<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(temp)) {
        if (entry.path().extension() == ".txt")
            files.insert(entry.path());
    }
    return files;
}

class ShellExtensionLaunch : public ShellExtensionTest {
protected:
    void SetUp() override
    {
        ShellExtensionTest::SetUp();
        // Without this key the handler adds no entries at all, as the SettingsKeyAbsent case of
        // the menu tests shows.
        createKey(kSettings);
        // The recorder takes the name Quillon.exe in a folder of its own, and "Directory" then
        // points the extension to that folder.
        std::filesystem::copy_file(windowsPath(L"" QUILLON_LAUNCH_RECORDER), program_.path() / "Quillon.exe");
        setString("Software\\Veldmark\\Quillon", "Directory", utf8(program_.path()));
        // The folder's name is part of the event name, so tests with different program folders
        // wait on different events.
        const std::wstring eventName = L"Local\\QuillonLaunchRecorded-" + program_.path().filename().wstring();
        // A manual-reset event that starts unsignalled: once set it stays set, so a launch that
        // happens before the wait is not missed.
        recorded_ = CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());
        ASSERT_NE(recorded_, nullptr);
    }
    void TearDown() override
    {
        CloseHandle(recorded_);
        ShellExtensionTest::TearDown();
    }

    // A handler for the paths that has built its menu, as before any pick.
    IContextMenu* menuFor(const std::vector<std::filesystem::path>& paths)
    {
        std::vector<std::wstring> selection;
        for (const auto& path : paths)
            selection.push_back(path.wstring());
        IContextMenu* handler = handlerFor(selection);
        HMENU menu = CreatePopupMenu();
        queryMenu(handler, menu);
        // The menu can go before the pick, because InvokeCommand gets an offset or a verb and not
        // a menu item.
        DestroyMenu(menu);
        return handler;
    }

    // Picks a command by its verb, the way a program does that knows the command's name.
    static HRESULT invoke(IContextMenu* handler, const char* verb)
    {
        CMINVOKECOMMANDINFO info{};
        info.cbSize = sizeof(info);
        info.lpVerb = verb;
        info.nShow = SW_SHOWNORMAL;
        return handler->InvokeCommand(&info);
    }

    // Picks a command by its offset from the first identifier. MAKEINTRESOURCEA puts the number
    // into the low word of the pointer and leaves the rest zero, which is how a handler tells an
    // offset from a verb string. Callers write 0u, since a plain 0 would fit the pointer overload
    // equally well and not compile.
    static HRESULT invoke(IContextMenu* handler, UINT offset)
    {
        return invoke(handler, reinterpret_cast<const char*>(MAKEINTRESOURCEA(offset)));
    }

    Launch recordedLaunch()
    {
        Launch launch;
        // Quillon.exe is a process of its own, so the record is read only after the wait for its
        // event. If the wait times out, the test fails and missing lines stay empty.
        EXPECT_EQ(WaitForSingleObject(recorded_, kLaunchTimeoutMs), WAIT_OBJECT_0) << "Quillon.exe was not started";
        // Binary mode hands over the bytes as they were written, without line-end conversion, so
        // the UTF-8 paths can be compared exactly.
        std::ifstream record(program_.path() / "launch-record.txt", std::ios::binary);
        std::getline(record, launch.keyword);
        std::getline(record, launch.listFile);
        std::getline(record, launch.listContent);
        return launch;
    }

    // The program and the selected files have separate folders, so the recorder and its record
    // never mix with a selection.
    TempDir program_;
    TempDir files_;
    HANDLE recorded_ = nullptr;
};

TEST_F(ShellExtensionLaunch, AddToQuillonOnAFolderWritesItIntoANewListFileInTheTemporaryFolder)
{
    const std::filesystem::path release = files_.path() / "Release";
    std::filesystem::create_directory(release);
    IContextMenu* handler = menuFor({release});

    // Offset 0 is "Add to Quillon", the single command for a plain folder.
    EXPECT_EQ(invoke(handler, 0u), S_OK);

    const Launch launch = recordedLaunch();
    EXPECT_EQ(launch.keyword, "?AddToQN?");
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    const std::filesystem::path listFile = std::filesystem::path(launch.listFile);
    // GetTempPathW ends its result with a backslash; parent_path removes it, so both sides have
    // the same form.
    EXPECT_EQ(listFile.parent_path(), std::filesystem::path(temp).parent_path());
    // The name has to be a GUID in capitals without braces, followed by ".txt".
    EXPECT_TRUE(std::regex_match(listFile.filename().string(),
                                 std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.txt")))
        << listFile;
    // An asterisk ends each path in the list, the last one included. It cannot occur in a Windows
    // file name.
    EXPECT_EQ(launch.listContent, utf8(release) + "*");
}

// A verb handed to InvokeCommand and the keyword that Quillon.exe must receive for it.
struct VerbCase {
    const char* name;
    const char* verb;
    const char* keyword;
};

class ShellExtensionVerb : public ShellExtensionLaunch, public testing::WithParamInterface<VerbCase> {};

TEST_P(ShellExtensionVerb, StartsQuillonWithTheKeyword)
{
    settings::CPresets checkOnly;
    checkOnly.Name = "Check only";
    checkOnly.Test = checkOnly.OutputToInput = 1;
    // Stored twice so that a second preset exists for the "Preset2" case.
    settings::SavePresets(registry(), {checkOnly, checkOnly});
    const std::filesystem::path archive = files_.path() / "Movie.2010.part01.rar";
    touch(archive);
    IContextMenu* handler = menuFor({archive});

    EXPECT_EQ(invoke(handler, GetParam().verb), S_OK);

    const Launch launch = recordedLaunch();
    EXPECT_EQ(launch.keyword, GetParam().keyword);
    EXPECT_EQ(launch.listContent, utf8(archive) + "*");
}

// "EXTRACTTO" and "Preset2" differ from the handler's own lower-case names, so verbs must be
// matched without regard to case. The lambda supplies the test names, for which GoogleTest wants
// letters and digits, hence the separate name field.
INSTANTIATE_TEST_SUITE_P(Verbs, ShellExtensionVerb, testing::Values(
    VerbCase{"AddToQuillon", "addtoquillon", "?AddToQN?"},
    VerbCase{"ExtractHere", "extracthere", "?QuickExtractHere?"},
    VerbCase{"ExtractHereWithCleanup", "extracthere_wc", "?QuickExtractHereWC?"},
    VerbCase{"ExtractToInCapitals", "EXTRACTTO", "?QuickExtractTo?"},
    VerbCase{"SecondPresetMixedCase", "Preset2", "?Preset2?"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellExtensionLaunch, WideVerbOfTheExtendedStructureWinsOverTheNarrowOne)
{
    const std::filesystem::path archive = files_.path() / "a.zip";
    touch(archive);
    IContextMenu* handler = menuFor({archive});
    CMINVOKECOMMANDINFOEX info{};
    // The size of the extended structure, together with the Unicode mask, tells the handler that
    // lpVerbW is present. The two verbs name different commands, so the keyword shows which one
    // was used.
    info.cbSize = sizeof(info);
    info.fMask = CMIC_MASK_UNICODE;
    info.lpVerb = "addtoquillon";
    info.lpVerbW = L"extractto";

    EXPECT_EQ(handler->InvokeCommand(reinterpret_cast<CMINVOKECOMMANDINFO*>(&info)), S_OK);

    EXPECT_EQ(recordedLaunch().keyword, "?QuickExtractTo?");
}

TEST_F(ShellExtensionLaunch, PresetAfterADeletedPresetKeyStartsWithItsOwnNumber)
{
    settings::CPresets here;
    here.Name = "Here";
    here.OutputToInput = 1;
    settings::SavePresets(registry(), {here, here, here});
    // Leaves a gap between presets 1 and 3 after all three were stored.
    ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Veldmark\\Quillon\\Presets\\Preset2"), ERROR_SUCCESS);
    const std::filesystem::path archive = files_.path() / "a.rar";
    touch(archive);
    IContextMenu* handler = menuFor({archive, files_.path() / "b.rar"});

    // Offsets 0 to 3 belong to the fixed commands, so preset n has offset n + 3 and offset 6 is
    // preset 3. Neither the gap nor the quick entries that two archives do not get may shift it.
    EXPECT_EQ(invoke(handler, 6u), S_OK);

    EXPECT_EQ(recordedLaunch().keyword, "?Preset3?");
}

TEST_F(ShellExtensionLaunch, ListFileKeepsTheShellsOrderInUtf8AndLeavesOutWhatIsGone)
{
    const std::filesystem::path cyrillic = files_.path() / L"\u0424\u0438\u043B\u044C\u043C.2010.part1.rar";
    const std::filesystem::path cjk = files_.path() / L"\u6620\u753B.zip";
    const std::filesystem::path gone = files_.path() / "Gone";
    touch(cyrillic);
    touch(cjk);
    std::filesystem::create_directory(gone);
    IContextMenu* handler = menuFor({cyrillic, gone, cjk});
    // Removed after the menu was built, so the path is part of the selection and has to be left
    // out when the list is written.
    std::filesystem::remove(gone);

    EXPECT_EQ(invoke(handler, "addtoquillon"), S_OK);

    EXPECT_EQ(recordedLaunch().listContent, utf8(cyrillic) + "*" + utf8(cjk) + "*");
}

TEST_F(ShellExtensionLaunch, FailedStartLeavesNoListFileBehind)
{
    ASSERT_EQ(RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Veldmark\\Quillon", L"Directory"), ERROR_SUCCESS);
    const std::filesystem::path archive = files_.path() / "a.rar";
    touch(archive);
    IContextMenu* handler = menuFor({archive});
    // Taken after the menu was built, so a difference can only come from the time of the command.
    const auto before = listFilesInTemp();

    // The handler reports success to the shell even though no program could be started.
    EXPECT_EQ(invoke(handler, "addtoquillon"), S_OK);

    EXPECT_EQ(listFilesInTemp(), before);
    // A zero timeout just polls the event. The cast is there because WAIT_TIMEOUT is a signed
    // constant and the result is a DWORD.
    EXPECT_EQ(WaitForSingleObject(recorded_, 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST_F(ShellExtensionLaunch, NothingLeftToLaunchStartsNothing)
{
    const std::filesystem::path gone = files_.path() / "Gone";
    std::filesystem::create_directory(gone);
    IContextMenu* handler = menuFor({gone});
    std::filesystem::remove(gone);
    const auto before = listFilesInTemp();

    // With the only selected path gone the command still succeeds, but it must not leave an empty
    // list behind.
    EXPECT_EQ(invoke(handler, 0u), S_OK);

    EXPECT_EQ(listFilesInTemp(), before);
}

TEST_F(ShellExtensionLaunch, RefusesBadRequestsAndStartsNothingForThem)
{
    const std::filesystem::path first = files_.path() / "a.rar";
    touch(first);
    // Two archives: "Add to Quillon" alone, listed and inserted: counter 2.
    IContextMenu* handler = menuFor({first, files_.path() / "b.rar"});
    const auto before = listFilesInTemp();

    EXPECT_EQ(invoke(handler, 3u), E_INVALIDARG);
    EXPECT_EQ(invoke(handler, "unpack"), E_INVALIDARG);
    CMINVOKECOMMANDINFO small{};
    // One byte less than the smallest valid structure. The verb is the valid offset 0, so the size
    // alone is the reason for the refusal.
    small.cbSize = sizeof(small) - 1;
    small.lpVerb = MAKEINTRESOURCEA(0);
    EXPECT_EQ(handler->InvokeCommand(&small), E_INVALIDARG);

    EXPECT_EQ(listFilesInTemp(), before);
    // A valid request afterwards shows that the refusals left the handler usable.
    EXPECT_EQ(invoke(handler, 0u), S_OK);
    EXPECT_EQ(recordedLaunch().keyword, "?AddToQN?");
}

TEST_F(ShellExtensionLaunch, NamesEveryCommandForTheShell)
{
    // The menu is deliberately not built here: the names must be available without it.
    IContextMenu* handler = handlerFor({(files_.path() / "a.rar").wstring()});
    const char* verbs[] = {"addtoquillon", "extracthere", "extracthere_wc", "extractto"};
    // 24 commands are 4 fixed ones and 20 presets: offset 4 is "preset1" and offset 23 is
    // "preset20".
    for (UINT offset = 0; offset < 24; ++offset) {
        wchar_t verb[101] = {};
        ASSERT_EQ(handler->GetCommandString(offset, GCS_VERBW, nullptr, reinterpret_cast<char*>(verb), 101), S_OK);
        const std::string expected = offset < 4 ? verbs[offset] : "preset" + std::to_string(offset - 3);
        EXPECT_EQ(utf8(verb), expected);
        // Starts with an 'x', so the check below proves that the handler wrote an empty text and
        // did not just leave the buffer alone.
        wchar_t help[64] = {L'x'};
        EXPECT_EQ(handler->GetCommandString(offset, GCS_HELPTEXTW, nullptr, reinterpret_cast<char*>(help), 64), S_OK);
        EXPECT_EQ(help[0], L'\0');
    }
    // Room for three characters and the terminator: the name is cut to "add" and the call still
    // succeeds.
    wchar_t small[4] = {};
    EXPECT_EQ(handler->GetCommandString(0, GCS_VERBW, nullptr, reinterpret_cast<char*>(small), 4), S_OK);
    EXPECT_EQ(std::wstring(small), L"add");
    char narrow[101] = {};
    EXPECT_EQ(handler->GetCommandString(0, GCS_VERBA, nullptr, narrow, 101), E_INVALIDARG);
    EXPECT_EQ(handler->GetCommandString(0, GCS_HELPTEXTA, nullptr, narrow, 101), E_INVALIDARG);
    // 24 is the first offset after the last preset. The 101 bytes hold the 50 wide characters
    // announced.
    EXPECT_EQ(handler->GetCommandString(24, GCS_VERBW, nullptr, narrow, 50), E_INVALIDARG);
    // Validation succeeds for an offset that names no command, and needs no buffer.
    EXPECT_EQ(handler->GetCommandString(999, GCS_VALIDATEW, nullptr, nullptr, 0), S_OK);
}

}
}
