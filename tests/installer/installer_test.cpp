// The setup and its uninstaller run for real, silently, in a Wine prefix of
// their own. Each test installs and leaves nothing installed behind it, so
// the tests do not depend on their order.
#include "quillon_session.h"
#include "shell_extension_host.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

#include "platform/registry.h"
#include "platform/text.h"
#include "settings/passwords.h"
#include "settings/presets.h"
#include "settings/reg_store.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

namespace fs = std::filesystem;
using namespace quillon;
using namespace quillon::test;

namespace {

// The macros expand to narrow string literals; the empty wide literal in front makes the joined
// literal wide.
constexpr wchar_t kSetup[] = L"" QUILLON_SETUP;
constexpr wchar_t kOlderSetup[] = L"" QUILLON_OLDER_SETUP;
// The handler keys are compared with this as text, so the setup must register the id in the same
// letter case.
constexpr wchar_t kClassId[] = L"{36149D54-2BCC-4f99-8F57-F3F26F403048}";
constexpr wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quillon";
constexpr wchar_t kApprovedKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved";
constexpr char kAllOk[] = "456";
// Bounds the run of a program, the wait for the uninstaller's copy and the wait for a window.
constexpr DWORD kProgramTimeoutMs = 120000;

const fs::path kProgramFolder = L"" QUILLON_INSTALL_FOLDER;
const std::vector<std::wstring> kInstalledFiles = {L"Quillon.exe", L"mavorn64.dll", L"mavorn.dll",
                                                   L"regmenu64.exe", L"Quillon.chm", L"Uninstall.exe"};

// A value of a local-machine key in one registry view, or nothing.
template <typename Value>
std::optional<Value> MachineValue(const std::wstring& key, const wchar_t* name, DWORD type, REGSAM view)
{
    // The view flag picks the 64-bit or the 32-bit side of the registry, whichever kind of process
    // the test itself is.
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | view, &opened) != ERROR_SUCCESS)
        return std::nullopt;
    BYTE data[2048] = {};
    // One wide character of the zeroed buffer is held back, so a string stored without its ending
    // NUL still ends inside it. A value above 2046 bytes makes the query fail and reads as
    // nothing.
    DWORD size = sizeof(data) - sizeof(wchar_t);
    DWORD stored = 0;
    const LONG result = RegQueryValueExW(opened, name, nullptr, &stored, data, &size);
    RegCloseKey(opened);
    // A value of another registry type counts as absent, so REG_EXPAND_SZ does not pass where
    // REG_SZ is asked for.
    if (result != ERROR_SUCCESS || stored != type)
        return std::nullopt;
    // Decided at compile time, because each branch returns a type that the other kind of Value
    // could not be built from.
    if constexpr (std::is_same_v<Value, DWORD>)
        return *reinterpret_cast<const DWORD*>(data);
    else
        return std::wstring(reinterpret_cast<const wchar_t*>(data));
}

// A null name reads the key's default value.
std::optional<std::wstring> MachineString(const std::wstring& key, const wchar_t* name, REGSAM view = KEY_WOW64_64KEY)
{
    return MachineValue<std::wstring>(key, name, REG_SZ, view);
}

std::optional<DWORD> MachineDword(const std::wstring& key, const wchar_t* name)
{
    return MachineValue<DWORD>(key, name, REG_DWORD, KEY_WOW64_64KEY);
}

// A key that exists but cannot be opened for reading also counts as missing.
bool MachineKeyExists(const std::wstring& key, REGSAM view = KEY_WOW64_64KEY)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | view, &opened) != ERROR_SUCCESS)
        return false;
    RegCloseKey(opened);
    return true;
}

// The default value of this key is the path of the module that COM loads for the class.
std::wstring ClassServerKey()
{
    return std::wstring(L"Software\\Classes\\CLSID\\") + kClassId + L"\\InProcServer32";
}

// The kind is the file class the handler hangs on: "*" for files of every type, "Directory" for
// folders.
std::wstring HandlerKey(const wchar_t* kind)
{
    return std::wstring(L"Software\\Classes\\") + kind + L"\\shellex\\ContextMenuHandlers\\Quillon";
}

// Looks in the Programs folder shared by all users. The shell allocates the returned path, so it
// is freed once the shortcut's path has been built from it.
fs::path StartMenuShortcut()
{
    wchar_t* folder = nullptr;
    SHGetKnownFolderPath(FOLDERID_CommonPrograms, 0, nullptr, &folder);
    const fs::path shortcut = fs::path(folder) / L"Quillon.lnk";
    CoTaskMemFree(folder);
    return shortcut;
}

// Runs a program to its end; its exit code, or a failure after the bound.
DWORD RunToEnd(const std::wstring& program, const std::wstring& arguments)
{
    // The program is quoted so that a path with blanks stays one argument. The line is a local,
    // writable string because CreateProcessW may change the buffer it is given.
    std::wstring line = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        ADD_FAILURE() << "could not start " << platform::toUtf8(line);
        return 1;
    }
    // Stays 1 when the wait runs out, so a caller that expects 0 or 2 fails too.
    DWORD code = 1;
    if (WaitForSingleObject(process.hProcess, kProgramTimeoutMs) != WAIT_OBJECT_0)
        ADD_FAILURE() << platform::toUtf8(line) << " did not end within " << kProgramTimeoutMs / 1000 << " s";
    else
        GetExitCodeProcess(process.hProcess, &code);
    // Both handles belong to this function and are closed on the timeout path as well.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// The uninstaller's copy of itself: Un.exe (Un_A.exe in some versions) in a
// folder of the temporary folder.
bool UninstallerCopyRunning()
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W process{};
    // Process32FirstW fails unless the structure's size is filled in beforehand.
    process.dwSize = sizeof(process);
    bool running = false;
    // Stops at the first match. Letter case is ignored, and the second name is compared by its
    // first three characters only, so that Un_A.exe and its variants match.
    for (BOOL more = Process32FirstW(snapshot, &process); more && !running; more = Process32NextW(snapshot, &process))
        running = _wcsicmp(process.szExeFile, L"Un.exe") == 0 || _wcsnicmp(process.szExeFile, L"Un_", 3) == 0;
    CloseHandle(snapshot);
    return running;
}

// Holds the steps the tests share: running the setup and the uninstaller silently, and storing a
// preset and a password that a later step reads back.
class InstallerTest : public RegistryTest {
protected:
    // Runs after a failed assertion too, so a test that stops halfway does not leave its
    // installation to the next one. The settings go as well, or a stored preset would show up in
    // another test. Uninstall.exe serves as the sign that something is installed.
    ~InstallerTest() override
    {
        if (fs::exists(kProgramFolder / L"Uninstall.exe"))
            uninstall(L"/RemoveSettings");
    }

    // A failed assertion here returns from this method only; the calling test records the failure
    // and goes on.
    static void install(const wchar_t* setup = kSetup)
    {
        ASSERT_EQ(RunToEnd(setup, L"/S"), 0u);
    }

    // The uninstaller copies itself to the temporary folder, starts the copy
    // and returns at once; the work is done when the copy has ended.
    static void uninstall(const std::wstring& options = L"")
    {
        ASSERT_EQ(RunToEnd((kProgramFolder / L"Uninstall.exe").wstring(), L"/S " + options), 0u);
        // Counts the sleeps of 100 ms, so the wait fails after 1200 of them. Without it a test
        // would look at files and keys while the copy is still deleting them.
        for (DWORD waited = 0; UninstallerCopyRunning(); waited += 100) {
            ASSERT_LT(waited, kProgramTimeoutMs) << "the uninstaller did not finish";
            Sleep(100);
        }
    }

    // expectPresetAndPasswordStored looks for these same values, so the two methods must be
    // changed together.
    void storePresetAndPassword()
    {
        settings::CPresets preset;
        preset.Name = "Movies to archive";
        preset.OutputPath = "D:\\Movies";
        preset.CleanUp = 1;
        settings::SavePresets(registry(), {preset});
        settings::SavePasswords(registry(), settings::kDefaultPasswordPassphrase, {{"scene", "s3cr3t pass"}});
    }

    void expectPresetAndPasswordStored()
    {
        // A store opened anew for reading, so the values compared come from the registry and not
        // from objects the test still holds. Each load needs its own section set first, and each
        // size is asserted before element 0 is read.
        settings::CRegStore store(registry(), settings::CRegStore::Mode::Read);
        std::vector<settings::CPresets> presets;
        store.SetSection("Presets");
        settings::LoadPresets(store, presets);
        ASSERT_EQ(presets.size(), 1u);
        EXPECT_EQ(presets[0].Name, "Movies to archive");
        std::vector<settings::PWandLabel> passwords;
        store.SetSection("Passwords");
        settings::LoadPasswords(store, settings::kDefaultPasswordPassphrase, passwords);
        ASSERT_EQ(passwords.size(), 1u);
        EXPECT_EQ(passwords[0].label, "scene");
        EXPECT_TRUE(passwords[0].password == "s3cr3t pass") << "the stored password does not decrypt to what was saved";
    }
};

TEST_F(InstallerTest, SilentInstallPutsEveryFileAndKeyInPlace)
{
    install();
    for (const std::wstring& file : kInstalledFiles)
        EXPECT_TRUE(fs::is_regular_file(kProgramFolder / file)) << platform::toUtf8(file);
    EXPECT_TRUE(fs::is_regular_file(StartMenuShortcut()));
    EXPECT_EQ(string(kProduct, "Directory"), platform::toUtf8(kProgramFolder.wstring()));

    // The 64-bit class written by regmenu64, the 32-bit one by the setup.
    EXPECT_EQ(MachineString(ClassServerKey(), nullptr), (kProgramFolder / L"mavorn64.dll").wstring());
    // With this model COM creates the handler directly on a shell thread that runs as a
    // single-threaded apartment, which fits a class whose calls all come on that thread.
    EXPECT_EQ(MachineString(ClassServerKey(), L"ThreadingModel"), L"Apartment");
    // The 32-bit view must name the other module, since a 32-bit process cannot load a 64-bit one.
    EXPECT_EQ(MachineString(ClassServerKey(), nullptr, KEY_WOW64_32KEY), (kProgramFolder / L"mavorn.dll").wstring());
    EXPECT_EQ(MachineString(ClassServerKey(), L"ThreadingModel", KEY_WOW64_32KEY), L"Apartment");

    EXPECT_EQ(MachineString(HandlerKey(L"*"), nullptr), kClassId);
    EXPECT_EQ(MachineString(HandlerKey(L"Directory"), nullptr), kClassId);
    // Only the presence of the value matters here: its name is the class id, and its text is not
    // compared.
    EXPECT_TRUE(MachineString(kApprovedKey, kClassId).has_value());

    EXPECT_EQ(MachineString(kUninstallKey, L"DisplayName"), L"Quillon");
    EXPECT_EQ(MachineString(kUninstallKey, L"DisplayVersion"), L"" QUILLON_VERSION);
    EXPECT_EQ(MachineString(kUninstallKey, L"Publisher"), L"Veldmark");
    EXPECT_EQ(MachineString(kUninstallKey, L"InstallLocation"), kProgramFolder.wstring());
    // The quotes are part of the stored value, so a program folder with blanks still reads as one
    // path.
    EXPECT_EQ(MachineString(kUninstallKey, L"UninstallString"), L"\"" + (kProgramFolder / L"Uninstall.exe").wstring() + L"\"");
    // The ",0" selects the first icon in the program file.
    EXPECT_EQ(MachineString(kUninstallKey, L"DisplayIcon"), (kProgramFolder / L"Quillon.exe").wstring() + L",0");
    // A missing value reads as 0 and so fails the comparison.
    EXPECT_GT(MachineDword(kUninstallKey, L"EstimatedSize").value_or(0), 1000u) << "size in KiB";
}

TEST_F(InstallerTest, InstalledProgramProcessesAReleaseFolder)
{
    install();
    TempDir dir;
    const fs::path release = dir.path() / "Movie.2010.720p-GRP";
    // Works on a copy, because the run extracts the film into the release folder itself.
    fs::copy(fixturePath("release/Movie.2010.720p-GRP"), release, fs::copy_options::recursive);

    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    ASSERT_TRUE(quillon.send("drop " + Utf8(release) + "*"));
    ASSERT_TRUE(quillon.send("press 1060"));
    // The state is read only once the program is idle; before that the row could still be in
    // progress.
    ASSERT_TRUE(quillon.waitUntilIdle()) << quillon.state().describe();
    const ProgramState state = quillon.state();
    // Asserted, not just expected, because the next lines read row 0.
    ASSERT_EQ(state.rows.size(), 1u);
    EXPECT_EQ(state.rows[0][0], kAllOk) << state.rows[0][1];
    EXPECT_TRUE(fs::exists(release / "Movie.2010.720p-GRP.mkv"));
}

// Created through COM from the registration, as the shell does, so the
// module that answers is the installed one.
TEST_F(InstallerTest, InstalledExtensionBuildsItsMenuFromTheStoredSettings)
{
    install();
    storePresetAndPassword();
    TempDir dir;
    const fs::path archive = dir.path() / "Movie.part01.rar";
    fs::copy_file(fixturePath("rar5/large.rar"), archive);

    // A single-threaded apartment, matching the registered threading model, so the object is made
    // on this thread and its menu calls need no proxy.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    {
        CLSID classId{};
        CLSIDFromString(kClassId, &classId);
        IShellExtInit* init = nullptr;
        ASSERT_EQ(CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IShellExtInit, reinterpret_cast<void**>(&init)),
                  S_OK);
        // Asks the loaded module for its own path; a copy from another folder could answer just as
        // well and hide a wrong registration.
        wchar_t loaded[MAX_PATH] = L"";
        GetModuleFileNameW(GetModuleHandleW(L"mavorn64.dll"), loaded, MAX_PATH);
        EXPECT_EQ(fs::path(loaded), kProgramFolder / L"mavorn64.dll");

        // The selection must be handed over before the menu is asked for, the same order in which
        // the shell calls a handler.
        IDataObject* data = newDropDataObject({archive.wstring()});
        EXPECT_EQ(init->Initialize(nullptr, data, nullptr), S_OK);
        IContextMenu* menu = nullptr;
        ASSERT_EQ(init->QueryInterface(IID_IContextMenu, reinterpret_cast<void**>(&menu)), S_OK);
        HMENU popup = CreatePopupMenu();
        // On success the result carries the number of ids taken in its low word, so it is usually
        // not S_OK; hence the test with SUCCEEDED.
        const HRESULT queried = menu->QueryContextMenu(popup, 0, kFirstId, kLastId, CMF_NORMAL);
        EXPECT_TRUE(SUCCEEDED(queried)) << std::hex << queried;
        EXPECT_GT(GetMenuItemCount(popup), 0);
        std::vector<std::wstring> texts;
        // Flattens the menu and one level of submenus into one list, so an entry is found whether
        // it stands at the top or inside a submenu.
        for (const ReadMenuItem& item : readMenu(popup)) {
            texts.push_back(item.text);
            if (item.submenu)
                for (const std::wstring& text : menuTexts(item.submenu))
                    texts.push_back(text);
        }
        const auto has = [&](const std::wstring& text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
        // Joins the texts for the failure message, which then shows what the menu did offer.
        std::string shown;
        for (const std::wstring& text : texts)
            shown += platform::toUtf8(text) + " | ";
        EXPECT_TRUE(has(L"Add to Quillon")) << shown;
        EXPECT_TRUE(has(L"Movies to archive")) << "the stored preset is offered";
        DestroyMenu(popup);
        menu->Release();
        data->Release();
        init->Release();
    }
    // Comes after the block that releases the interfaces, because COM may unload the module their
    // code lives in.
    CoUninitialize();
}

TEST_F(InstallerTest, SilentUninstallRemovesEverythingOfOursButTheSettings)
{
    install();
    storePresetAndPassword();
    uninstall();

    // The message is built only when the expectation fails, so the lambda never lists a folder
    // that is already gone.
    EXPECT_FALSE(fs::exists(kProgramFolder)) << "left: " << [] {
        std::string left;
        for (const auto& entry : fs::directory_iterator(kProgramFolder))
            left += Utf8(entry.path().filename()) + " ";
        return left;
    }();
    EXPECT_FALSE(fs::exists(StartMenuShortcut()));
    EXPECT_FALSE(MachineKeyExists(ClassServerKey()));
    // Here the class key itself is checked, not its InProcServer32 subkey, so an emptied key left
    // behind would be noticed.
    EXPECT_FALSE(MachineKeyExists(std::wstring(L"Software\\Classes\\CLSID\\") + kClassId, KEY_WOW64_32KEY));
    EXPECT_FALSE(MachineKeyExists(HandlerKey(L"*")));
    EXPECT_FALSE(MachineKeyExists(HandlerKey(L"Directory")));
    EXPECT_FALSE(MachineString(kApprovedKey, kClassId).has_value());
    EXPECT_FALSE(MachineKeyExists(kUninstallKey));
    // The install folder is the one value under the product key that has to go, while the preset
    // and the password beside it stay.
    EXPECT_FALSE(string(kProduct, "Directory").has_value());
    expectPresetAndPasswordStored();
}

TEST_F(InstallerTest, UninstallAskedToRemoveTheSettingsLeavesNoKeyOfOurs)
{
    install();
    storePresetAndPassword();
    uninstall(L"/RemoveSettings");
    // Checks the parent key, so an empty key left above the removed settings fails the test too.
    EXPECT_FALSE(keyExists("Software\\Veldmark"));
    EXPECT_FALSE(fs::exists(kProgramFolder));
}

TEST_F(InstallerTest, UpgradeOverAnOlderBuildKeepsPresetsAndPasswords)
{
    install(kOlderSetup);
    // Makes sure the older build is really in place; otherwise the second install would be no
    // upgrade and the test would prove nothing.
    ASSERT_EQ(MachineString(kUninstallKey, L"DisplayVersion"), L"" QUILLON_OLDER_VERSION);
    // Stored between the two installs, so the second setup finds existing settings that it has to
    // leave alone.
    storePresetAndPassword();

    install();
    EXPECT_EQ(MachineString(kUninstallKey, L"DisplayVersion"), L"" QUILLON_VERSION);
    for (const std::wstring& file : kInstalledFiles)
        EXPECT_TRUE(fs::is_regular_file(kProgramFolder / file)) << platform::toUtf8(file);
    expectPresetAndPasswordStored();
}

TEST_F(InstallerTest, RunningQuillonStopsASilentSetupAndChangesNothing)
{
    install();
    // Noted before the refused runs, to be compared with the time after them.
    const auto installedAt = fs::last_write_time(kProgramFolder / L"Quillon.exe");
    {
        // The session is limited to this block so that it is over before the fixture's destructor
        // runs the uninstaller, which refuses to work while Quillon runs.
        QuillonSession quillon;
        ASSERT_NE(quillon.window(), nullptr);
        EXPECT_EQ(RunToEnd(kSetup, L"/S"), 2u) << "a silent setup ends with 2 while Quillon runs";
        // The _?= option makes the uninstaller work in place instead of from a temporary copy, so
        // its own exit code comes back. It has to be the last option and takes the folder without
        // quotes, even one with blanks.
        EXPECT_EQ(RunToEnd((kProgramFolder / L"Uninstall.exe").wstring(), L"/S _?=" + kProgramFolder.wstring()), 2u);
    }
    EXPECT_EQ(fs::last_write_time(kProgramFolder / L"Quillon.exe"), installedAt);
    EXPECT_TRUE(MachineKeyExists(ClassServerKey()));
}

TEST_F(InstallerTest, ExtensionLoadedByAFileManagerIsRemovedAtTheNextRestart)
{
    install();
    // A file manager holds the module loaded, as Explorer does after a right click.
    HMODULE loaded = LoadLibraryW((kProgramFolder / L"mavorn64.dll").c_str());
    ASSERT_NE(loaded, nullptr);
    uninstall();

    EXPECT_FALSE(fs::exists(kProgramFolder / L"mavorn64.dll"));
    EXPECT_FALSE(fs::exists(kProgramFolder / L"Quillon.exe"));
    const std::optional<std::wstring> pending = [] {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Control\\Session Manager", 0, KEY_READ, &key) !=
            ERROR_SUCCESS)
            return std::optional<std::wstring>();
        wchar_t data[4096] = {};
        // Two wide characters of the zeroed buffer are held back, which leaves room for 4094. A
        // longer list makes the query fail and reads as nothing.
        DWORD size = sizeof(data) - 2 * sizeof(wchar_t);
        const LONG result = RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, nullptr,
                                             reinterpret_cast<BYTE*>(data), &size);
        RegCloseKey(key);
        if (result != ERROR_SUCCESS)
            return std::optional<std::wstring>();
        // Pairs of NUL-ended names: the file, then an empty name for "delete".
        std::wstring joined(data, size / sizeof(wchar_t));
        // The list is full of NULs, so the string is built by length and the NULs become bars that
        // can be searched for and printed: a file to delete reads as its path followed by "||".
        std::replace(joined.begin(), joined.end(), L'\0', L'|');
        return std::optional<std::wstring>(joined);
    }();
    // Freed only after the uninstall and the reading of the list, so the module was in use
    // throughout, and before remove_all, which could not delete a loaded file.
    FreeLibrary(loaded);
    // When the folder is already gone nothing waits for a restart, and there is nothing more to
    // check.
    if (fs::exists(kProgramFolder)) {
        // The module could not be deleted while loaded: moved aside and
        // named for deletion at the next restart, with the folder.
        ASSERT_TRUE(pending.has_value());
        // Each path is searched for as a part of the list, because the entries there carry a
        // prefix in front of the drive letter.
        for (const auto& entry : fs::directory_iterator(kProgramFolder))
            EXPECT_NE(pending->find(entry.path().wstring()), std::wstring::npos)
                << Utf8(entry.path()) << " is not named for deletion: " << platform::toUtf8(*pending);
        // The backslash right before the bar marks the entry for the folder itself; entries for
        // files inside it have a name after the backslash.
        EXPECT_NE(pending->find(kProgramFolder.wstring() + L"\\|"), std::wstring::npos) << platform::toUtf8(*pending);
        // What the restart would do, so the next test starts clean.
        fs::remove_all(kProgramFolder);
    }
}

// A top-level window of the given title, waited for within the bound.
HWND WaitForWindow(const wchar_t* title)
{
    // Looks up to 1200 times, 100 ms apart. A window that exists but is not yet visible counts as
    // absent, since a picture of it would be of no use.
    for (DWORD waited = 0; waited < kProgramTimeoutMs; waited += 100) {
        if (HWND window = FindWindowW(nullptr, title); window && IsWindowVisible(window))
            return window;
        Sleep(100);
    }
    ADD_FAILURE() << platform::toUtf8(title) << " did not appear";
    return nullptr;
}

// Presses the wizard's Next button and lets the next page paint.
void PressNext(HWND wizard)
{
    // The Next button carries the id IDOK. SendMessageW returns once the click has been handled,
    // but painting may come later, hence the pause.
    SendMessageW(GetDlgItem(wizard, IDOK), BM_CLICK, 0, 0);
    Sleep(1000);
}

// Pictures of the setup's pages as a user sees them; the setup is ended on
// a page before any work.
TEST_F(InstallerTest, SetupPagesForPeopleToLookAt)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION setup{};
    // Started without /S so that the pages appear. RunToEnd would not do here, as it waits for the
    // end of a setup that is itself waiting for a user.
    std::wstring line = L"\"" + std::wstring(kSetup) + L"\"";
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &setup));
    HWND wizard = WaitForWindow(L"Quillon " QUILLON_VERSION L" Setup");
    // If no window came, WaitForWindow has already recorded the failure, and the process is still
    // ended below.
    if (wizard) {
        Sleep(1000);
        EXPECT_TRUE(SaveWindowPicture(wizard, "setup-welcome.bmp"));
        PressNext(wizard);
        EXPECT_TRUE(SaveWindowPicture(wizard, "setup-folder.bmp"));
    }
    TerminateProcess(setup.hProcess, 1);
    // Termination is only requested by the call before; waiting for it means the setup can no
    // longer write when the folder is checked.
    WaitForSingleObject(setup.hProcess, kProgramTimeoutMs);
    CloseHandle(setup.hThread);
    CloseHandle(setup.hProcess);

    EXPECT_FALSE(fs::exists(kProgramFolder)) << "the setup ended on a page installed nothing";
}

}
