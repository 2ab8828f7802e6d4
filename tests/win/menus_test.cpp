// The extract-to menu of the Extract to button and the row menu of a right
// click, opened in the real program and driven by messages posted to the
// menu windows: an entry is picked and the rows, the history and the
// stored settings follow.
#include "quillon_session.h"

#include "platform/registry.h"
#include "platform/text.h"
#include "settings/settings_store.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <filesystem>

namespace quillon::test {
namespace {

namespace fs = std::filesystem;

constexpr int kExtractTo = 1052;
constexpr int kJobList = 1000;
constexpr int kProcess = 1060;
constexpr const char* kWaiting = "450";
constexpr const char* kFailed = "453";
const settings::MainWindowLayout kLayout{{230, 43, 65, 80, 70, 230}, 92};

std::string Utf8(const fs::path& path)
{
    return platform::toUtf8(path.wstring());
}

// Stores the settings a session starts with; no instance runs meanwhile.
void StoreSettings(const std::vector<std::string>& history)
{
    StoredSettingsLock settingsOwner;
    MainInstanceLock noInstance;
    settings::SettingsRecord settings;
    settings::LoadAllSettings(platform::userRegistry(), settings, [](const std::string&) { return false; });
    settings.PresetsStartAtonce = 0;
    settings.CloseOnOk = 0;
    settings.InfoBoxShowLevel = 2;
    settings.OutputToInput = 1;
    settings.history = history;
    settings::SaveAllSettings(platform::userRegistry(), settings, kLayout);
}

std::vector<std::string> StoredHistory()
{
    settings::SettingsRecord settings;
    settings::LoadAllSettings(platform::userRegistry(), settings, [](const std::string&) { return true; });
    return settings.history;
}

// A point of an entry of an open menu, in the menu window's client area.
LPARAM EntryPoint(const OpenMenu::Item& item)
{
    return MAKELPARAM(30, item.top + 8);
}

// The pointer rests on the entry (sent, so it has been taken when this returns).
void Hover(const OpenMenu& menu, const OpenMenu::Item& item)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutW(menu.window, WM_MOUSEMOVE, 0, EntryPoint(item), SMTO_BLOCK, 5000, &result);
    RedrawWindow(menu.window, nullptr, nullptr, RDW_UPDATENOW);
}

void Choose(const OpenMenu& menu, const OpenMenu::Item& item)
{
    Hover(menu, item);
    PostMessageW(menu.window, WM_LBUTTONUP, 0, EntryPoint(item));
}

std::vector<std::string> Texts(const OpenMenu& menu)
{
    std::vector<std::string> texts;
    for (const OpenMenu::Item& item : menu.items)
        texts.push_back(item.text.substr(0, item.text.find("  ")));
    return texts;
}

class MenusTest : public testing::Test {
protected:
    // Three release folders as rows.
    void addReleases(const QuillonSession& quillon)
    {
        std::string drop;
        for (const char* name : {"Movie.2010.720p-GRP", "Old.Show.S01E01-GRP", "Zipped.Release-GRP"}) {
            fs::copy(fixturePath(std::string("release/") + name), dir.path() / "In" / name, fs::copy_options::recursive);
            drop += Utf8(dir.path() / "In" / name) + "*";
        }
        ASSERT_TRUE(quillon.send("drop " + drop));
    }
    fs::path folder(const std::string& name)
    {
        fs::create_directories(dir.path() / name);
        return dir.path() / name;
    }
    // A point inside the main window's job list, on the screen.
    static POINT InsideTheList(HWND window, int x, int y)
    {
        POINT point{x, y};
        ClientToScreen(GetDlgItem(window, kJobList), &point);
        return point;
    }

    TempDir dir;
};

TEST_F(MenusTest, ExtractToMenuPicksAHistoryFolderForTheSelectedRows)
{
    const fs::path films = folder("Archive.Films"), series = folder("Archive.Series");
    const fs::path gone = folder("Archive.Deleted");
    StoreSettings({Utf8(films), Utf8(gone), Utf8(series)});
    fs::remove(gone);
    fs::create_directories(dir.path() / "In");
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    addReleases(quillon);
    ASSERT_TRUE(quillon.send("select 0 2"));

    const POINT at = InsideTheList(quillon.window(), 140, 30);
    SetCursorPos(at.x, at.y);
    PostMessageW(quillon.window(), WM_COMMAND, MAKEWPARAM(kExtractTo, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(quillon.window(), kExtractTo)));
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return s.menus.size() == 1; }, 10000))
        << "no menu opened";
    ProgramState state = quillon.state();
    const OpenMenu& menu = state.menus.front();
    EXPECT_EQ(Texts(menu), (std::vector<std::string>{"Select folder to extract to", "", "Browse...",
                                                     "Extract to same folder", "", "History:", Utf8(films),
                                                     Utf8(series), "Clear history"}))
        << "the deleted folder is pruned from the history";
    const OpenMenu::Item* pick = menu.find(Utf8(series));
    ASSERT_NE(pick, nullptr);
    Hover(menu, *pick);
    EXPECT_TRUE(SaveWindowPicture(quillon.window(), "extract-to-menu.bmp"));

    Choose(menu, *pick);
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return s.menus.empty(); }, 10000)) << "the menu stays";
    state = quillon.state();
    ASSERT_EQ(state.rows.size(), 3u);
    EXPECT_EQ(state.rows[0][3].rfind(Utf8(series), 0), 0u) << state.rows[0][3];
    EXPECT_EQ(state.rows[1][3], " -- Extract to same folder --") << "not selected";
    EXPECT_EQ(state.rows[2][3].rfind(Utf8(series), 0), 0u) << state.rows[2][3];

    ASSERT_TRUE(quillon.send("close"));
    ASSERT_EQ(quillon.waitForExit(), 0);
    EXPECT_EQ(StoredHistory(), (std::vector<std::string>{Utf8(series), Utf8(films)}))
        << "the folder picked comes first";
}

TEST_F(MenusTest, RowMenuOnAFailedRowResetsIt)
{
    StoreSettings({});
    fs::create_directories(dir.path() / "In");
    const fs::path damaged = dir.path() / "In" / "Broken.Movie.2019.1080p-GRP.rar";
    fs::copy_file(fixturePath("rar5/damaged-data.rar"), damaged);
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    ASSERT_TRUE(quillon.send("drop " + Utf8(damaged) + "*"));
    addReleases(quillon);
    ASSERT_TRUE(quillon.send("press " + std::to_string(kProcess)));
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return !s.busy && !s.rows.empty() && s.rows[0][0] != kWaiting; }))
        << quillon.state().describe();
    ASSERT_TRUE(quillon.waitUntilIdle());
    ASSERT_EQ(quillon.state().rows[0][0], kFailed) << quillon.state().describe();

    // A right click on the first row, just below the header.
    HWND list = GetDlgItem(quillon.window(), kJobList);
    RECT header{};
    GetWindowRect(reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)), &header);
    const LPARAM onFirstRow = MAKELPARAM(60, header.bottom - header.top + 4);
    PostMessageW(list, WM_RBUTTONDOWN, MK_RBUTTON, onFirstRow);
    PostMessageW(list, WM_RBUTTONUP, 0, onFirstRow);
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return s.menus.size() == 1; }, 10000))
        << "no menu opened";
    ProgramState state = quillon.state();
    EXPECT_EQ(Texts(state.menus.front()),
              (std::vector<std::string>{"Extract To", "Set Preset", "Remove successful", "Show error report", "Open source folder",
                                        "Open target folder", "Reset", "Select all", "Remove"}));

    // Its Extract To submenu opened by a click, for the picture.
    const OpenMenu::Item* extractTo = state.menus.front().find("Extract To");
    ASSERT_NE(extractTo, nullptr);
    Hover(state.menus.front(), *extractTo);
    PostMessageW(state.menus.front().window, WM_LBUTTONDOWN, MK_LBUTTON, EntryPoint(*extractTo));
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return s.menus.size() == 2; }, 10000))
        << "no submenu opened";
    state = quillon.state();
    EXPECT_EQ(Texts(state.menus[1]), (std::vector<std::string>{"Browse...", "Extract to same folder"}));
    Hover(state.menus[1], state.menus[1].items[0]);
    EXPECT_TRUE(SaveWindowPicture(quillon.window(), "row-menu.bmp"));

    // Back on the top level the submenu closes; Reset is chosen.
    const OpenMenu::Item* reset = state.menus.front().find("Reset");
    ASSERT_NE(reset, nullptr);
    Choose(state.menus.front(), *reset);
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return s.menus.empty(); }, 10000)) << "the menu stays";
    state = quillon.state();
    EXPECT_EQ(state.rows[0][0], kWaiting) << state.describe();
    for (std::size_t row = 1; row < state.rows.size(); ++row)
        EXPECT_NE(state.rows[row][0], kWaiting) << "only the clicked row is selected";
}

}
}
