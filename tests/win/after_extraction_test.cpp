// What only Windows shows of cleanup and kept extras: deletion into the
// recycle bin through the shell, a volume another program holds open, and
// the 260-character limit of folder paths.
#include "core/cleanup/cleanup_entries.h"
#include "core/cleanup/cleanup_files.h"
#include "core/cleanup/delete_path.h"
#include "core/cleanup/remove_folders.h"
#include "core/extras/create_folder.h"
#include "platform/file_access.h"
#include "platform/text.h"

#include "../unit/release_folder_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

namespace quillon::test {
namespace {

using testing::ElementsAre;

// The display names of the items in the recycle bin.
std::vector<std::wstring> RecycleBinItems()
{
    std::vector<std::wstring> names;
    IShellFolder* desktop = nullptr;
    PIDLIST_ABSOLUTE bin = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop)))
        return names;
    IShellFolder* folder = nullptr;
    IEnumIDList* items = nullptr;
    // The conditions run from left to right, so a later call uses a pointer only after the earlier
    // call has filled it. EnumObjects is compared with S_OK because S_FALSE also counts as success
    // but leaves no enumerator to use.
    if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_BITBUCKET, &bin)) &&
        SUCCEEDED(desktop->BindToObject(bin, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder))) &&
        folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items) == S_OK) {
        PITEMID_CHILD item = nullptr;
        // One item is asked for at a time, which is what allows the null count argument; another
        // result than S_OK ends the list.
        while (items->Next(1, &item, nullptr) == S_OK) {
            STRRET name{};
            wchar_t* text = nullptr;
            // A STRRET can hold its text in several forms. StrRetToStrW turns it into a plain
            // string that the caller must free, as must be done with the item's identifier.
            if (SUCCEEDED(folder->GetDisplayNameOf(item, SHGDN_INFOLDER, &name)) &&
                SUCCEEDED(StrRetToStrW(&name, item, &text))) {
                names.push_back(text);
                CoTaskMemFree(text);
            }
            CoTaskMemFree(item);
        }
        items->Release();
    }
    // Released outside the block above, because binding may have succeeded although the
    // enumeration failed.
    if (folder)
        folder->Release();
    CoTaskMemFree(bin);
    desktop->Release();
    return names;
}

// Wine's recycle bin is the freedesktop trash of the user running the tests;
// what a test put there is taken out again. Windows has no WINEHOMEDIR.
void RemoveFromWineTrash(const std::wstring& name)
{
    wchar_t home[1024] = {};
    const std::wstring_view prefix = L"\\??\\";
    if (!GetEnvironmentVariableW(L"WINEHOMEDIR", home, 1024) || !std::wstring_view(home).starts_with(prefix))
        return;
    const std::wstring trash = std::wstring(home + prefix.size()) + L"\\.local\\share\\Trash\\";
    // The trash keeps an item in two parts, the file and a .trashinfo record under the same name,
    // so both have to go.
    DeleteFileW((trash + L"files\\" + name).c_str());
    DeleteFileW((trash + L"info\\" + name + L".trashinfo").c_str());
}

TEST(AfterExtractionOnWindows, DeletePathGoesIntoTheRecycleBin)
{
    // The shell interfaces used here need COM on this thread; it is closed again after their last
    // use.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    TempDir temp;
    // The temporary folder's name becomes part of the file name, so an item left in the bin by
    // another run is not taken for this one.
    const std::wstring name = L"recycled-" + temp.path().filename().wstring() + L".rar";
    WriteFile(temp.path() / name, "volume");
    settings::SettingsRecord settings;
    settings.DeleteToRecycleBin = 1;

    EXPECT_EQ(DeletePath(utf8(temp.path() / name), settings), 0);

    EXPECT_FALSE(std::filesystem::exists(temp.path() / name));
    const std::vector<std::wstring> items = RecycleBinItems();
    // The file being gone is not enough, as a permanent deletion would also pass that check; its
    // name must turn up in the bin.
    EXPECT_NE(std::find(items.begin(), items.end(), name), items.end());
    RemoveFromWineTrash(name);
    CoUninitialize();
}

TEST(AfterExtractionOnWindows, DeletePathWithoutTheRecycleBinDeletesForGood)
{
    TempDir temp;
    WriteFile(temp.path() / "movie.rar");
    settings::SettingsRecord settings;
    settings.DeleteToRecycleBin = 0;

    EXPECT_EQ(DeletePath(utf8(temp.path() / "movie.rar"), settings), 0);
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "movie.rar"));
    // The second call finds nothing to delete and must report that with a value other than 0.
    EXPECT_NE(DeletePath(utf8(temp.path() / "movie.rar"), settings), 0);
}

TEST(AfterExtractionOnWindows, VolumeHeldOpenStaysAndKeepsItsFolder)
{
    ReleaseFolder release(false);
    const std::string volume = release.Path("movie.r00");
    // The handle shares reading but not deletion, so Windows refuses to delete the file with a
    // sharing violation for as long as it is open.
    HANDLE held = CreateFileW(platform::toWide(volume).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    CleanupFiles(release.row(), release.lists, release.settings, release.info, false);
    // Runs after the files, as the folder can go only when empty. The held volume is still in it,
    // so this step fails in turn with "directory not empty".
    RemoveFolders(release.row(), release.lists, release.settings, false);
    // Closed after both steps, so that the volume is held during the whole cleanup, and before the
    // checks, so that a failed one does not leave it open.
    CloseHandle(held);

    EXPECT_EQ(release.Remaining(), (std::vector<std::string>{"movie.r00"}));
    const std::string folder = utf8(release.release);
    // Compared in order: the volume's entry comes first, then the folder's, each with the system's
    // text for its own error code.
    EXPECT_THAT(release.row().cleanupReport, ElementsAre(
        ReportInfo{volume, volume + ": " + platform::SystemErrorText(ERROR_SHARING_VIOLATION), {}, CleanupFileFailed},
        ReportInfo{folder, folder + ": " + platform::SystemErrorText(ERROR_DIR_NOT_EMPTY), {}, CleanupFolderFailed}));
}

TEST(AfterExtractionOnWindows, FolderPathBeyond260CharactersIsRefused)
{
    TempDir temp;
    std::string folder = utf8(temp.path()) + "\\";
    // Pads the path to exactly 261 characters, one over the limit: a start of 61 gets 200 more.
    // The temporary path has to be shorter than 261, or the unsigned subtraction would wrap
    // around.
    folder += std::string(261 - folder.size(), 'x');
    std::vector<ReportInfo> errors;

    EXPECT_EQ(CreateFolder(folder, [&](const ReportInfo& e) { errors.push_back(e); }), CreateFolderFailed);

    EXPECT_THAT(errors, ElementsAre(ReportInfo{folder, "Unable to create folder '" + folder + "'",
                                               "Total path length must not exceed 260 characters", 0}));
    // The refusal must come before anything is created, so the path must still be missing.
    EXPECT_EQ(platform::KindOfPath(folder), platform::PathKind::Missing);
}

}
}
