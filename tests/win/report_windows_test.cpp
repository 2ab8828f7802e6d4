// The main window's big error and cleanup reports in the real program: the
// run's error report opening by itself with the pictures of its lines, a
// double click on a failed row, a cleanup report whose "Delete remaining"
// removes what a run left and whose tooltip follows the setting, and the
// report lists leaving their pictures to the windows that own them.
#include "dialog_state.h"
#include "quillon_session.h"
#include "stored_settings.h"

#include "platform/registry.h"
#include "platform/text.h"
#include "settings/settings_store.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <filesystem>

namespace quillon::test {
namespace {

namespace fs = std::filesystem;

constexpr int kJobList = 1000;
constexpr int kProcess = 1060;
constexpr int kDeleteRemaining = 1061;
constexpr int kClose = 1063;
constexpr const char* kFailed = "453";
constexpr const char* kCleanupFailed = "455";
constexpr const char* kAllOk = "456";
// Pictures of the status image list: an error, a row's header.
constexpr int kErrorPicture = 1;
constexpr int kRowHeaderPicture = 28;
constexpr int kOptionsButton = 1056;
constexpr int kOptionsTree = 1300;
constexpr int kShowTooltips = 1103;
const settings::MainWindowLayout kLayout{{230, 43, 65, 80, 70, 230}, 92};

std::string Utf8(const fs::path& path)
{
    return platform::toUtf8(path.wstring());
}

bool HasLine(const ReportState& report, const std::string& text)
{
    return std::any_of(report.lines.begin(), report.lines.end(),
                       [&](const auto& line) { return line.second == text; });
}

// The control is shown wholly inside the window's client area.
bool Within(HWND window, HWND control)
{
    RECT client{}, rect{};
    GetClientRect(window, &client);
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    return IsWindowVisible(control) && rect.left >= 0 && rect.top >= 0 && rect.right <= client.right &&
           rect.bottom <= client.bottom;
}

// In front of the main window and painted, then saved.
void SavePicture(HWND report, const char* file)
{
    SetWindowPos(report, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    RedrawWindow(report, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    SaveWindowPicture(report, file);
}

// A double click on the row, as the mouse makes it. The row's place comes
// from the list's size and rows per page: the list belongs to another process.
void DoubleClickRow(HWND window, int row)
{
    HWND list = GetDlgItem(window, kJobList);
    RECT header{}, client{};
    GetWindowRect(reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)), &header);
    GetClientRect(list, &client);
    const int headerHeight = header.bottom - header.top;
    const int rowHeight = (client.bottom - headerHeight) /
                          std::max(1, static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0)));
    const LPARAM at = MAKELPARAM(60, headerHeight + rowHeight * row + rowHeight / 2);
    PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(list, WM_LBUTTONUP, 0, at);
    PostMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageW(list, WM_LBUTTONUP, 0, at);
}

class ReportWindowsTest : public testing::Test {
protected:
    // The settings a session starts with; held until its instance has ended.
    void storeSettings(bool showErrorReports, bool cleanup, bool tooltips = true)
    {
        settings::SettingsRecord settings;
        settings::LoadAllSettings(platform::userRegistry(), settings, [](const std::string&) { return false; });
        settings.PresetsStartAtonce = 0;
        settings.CloseOnOk = 0;
        settings.InfoBoxShowLevel = 2;
        settings.OutputToInput = 1;
        settings.ShowErrorReports = showErrorReports ? 1 : 0;
        settings.ShowCleanupReports = 1;
        settings.CleanupForAll = cleanup ? 1 : 0;
        settings.DeleteToRecycleBin = 0;
        settings.ShowTooltips = tooltips ? 1 : 0;
        settings::SaveAllSettings(platform::userRegistry(), settings, kLayout);
    }

    // Two damaged archives and a good release, in that order.
    std::string failingRun()
    {
        fs::create_directories(dir.path() / "In");
        std::string drop;
        for (const char* name : {"Broken.Movie.2019.1080p.BluRay.x264-GRP.rar", "Damaged.Show.S02E05.720p.HDTV-LOL.rar"}) {
            fs::copy_file(fixturePath("rar5/damaged-data.rar"), dir.path() / "In" / name);
            drop += Utf8(dir.path() / "In" / name) + "*";
        }
        return drop + release("Movie.2010.720p-GRP");
    }

    std::string release(const char* name)
    {
        fs::create_directories(dir.path() / "In");
        fs::copy(fixturePath(std::string("release/") + name), dir.path() / "In" / name, fs::copy_options::recursive);
        return Utf8(dir.path() / "In" / name) + "*";
    }

    static void process(const QuillonSession& quillon)
    {
        ASSERT_TRUE(quillon.send("press " + std::to_string(kProcess)));
        ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return s.busy; }, 10000)) << "the run never started";
        ASSERT_TRUE(quillon.waitUntilIdle()) << quillon.state().describe();
    }

    TempDir dir;
};

// Each list of the program's windows shares the image list its window owns:
// after the list is gone the pictures are still there for their one owner
// to destroy, once (a list that destroyed them too freed them twice).
TEST(ReportLists, ListsLeaveTheirPicturesToTheWindowThatOwnsThem)
{
    // The main window's template names its class: made here for a moment,
    // while no instance runs that a test might look for by that class.
    MainInstanceLock noInstance;
    HMODULE program = LoadLibraryExW(L"" QUILLON_PROGRAM, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(program, nullptr);
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSW mainClass{};
    mainClass.style = CS_GLOBALCLASS;
    mainClass.lpfnWndProc = DefDlgProcW;
    mainClass.cbWndExtra = DLGWINDOWEXTRA;
    mainClass.hInstance = GetModuleHandleW(nullptr);
    mainClass.lpszClassName = L"Quillon_IOTRESTY21946QW67_SINGLE_INSTANCE_APP";
    ASSERT_NE(RegisterClassW(&mainClass), 0);
    struct Window {
        int dialog;
        int list;
        const char* name;
    } windows[] = {
        {138, 1064, "error report"},         {137, 1062, "cleanup report"},
        {142, 1076, "compact error report"}, {141, 1075, "compact cleanup report"},
        {102, 1000, "job list"},             {102, 1001, "information window"},
    };
    for (const Window& window : windows) {
        HWND dialog = CreateDialogParamW(program, MAKEINTRESOURCEW(window.dialog), nullptr,
                                         [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
        ASSERT_NE(dialog, nullptr) << window.name;
        HIMAGELIST pictures = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 0);
        SendMessageW(GetDlgItem(dialog, window.list), LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(pictures));
        DestroyWindow(dialog);
        int width = 0, height = 0;
        EXPECT_TRUE(ImageList_GetIconSize(pictures, &width, &height)) << window.name << ": the list destroyed its pictures";
        EXPECT_TRUE(ImageList_Destroy(pictures)) << window.name;
    }
    UnregisterClassW(mainClass.lpszClassName, mainClass.hInstance);
    FreeLibrary(program);
}

TEST_F(ReportWindowsTest, FailingRowsOpenTheRunsErrorReportWhenTheSettingSaysSo)
{
    StoredSettingsLock settingsOwner;
    MainInstanceLock noOtherInstance;
    storeSettings(true, false);
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    ASSERT_TRUE(quillon.send("drop " + failingRun()));
    process(quillon);

    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) {
        return s.errorReport.shown && HasLine(s.errorReport, " Extraction failed in: Damaged.Show.S02E05.720p.HDTV-LOL.rar");
    }, 10000)) << "the error report did not show both failed rows";
    ProgramState state = quillon.state();
    EXPECT_EQ(state.rows[0][0], kFailed);
    EXPECT_EQ(state.rows[1][0], kFailed);
    EXPECT_EQ(state.errorReport.filter, -1);
    ASSERT_FALSE(state.errorReport.lines.empty());
    EXPECT_EQ(state.errorReport.lines.front(),
              (std::pair<int, std::string>{kRowHeaderPicture, " Extraction failed in: Broken.Movie.2019.1080p.BluRay.x264-GRP.rar"}));
    EXPECT_FALSE(HasLine(state.errorReport, " Extraction failed in: Movie.2010.720p-GRP")) << "an All OK row has no header";
    ASSERT_GE(state.errorReport.lines.size(), 2u);
    EXPECT_EQ(state.errorReport.lines[1].first, kErrorPicture) << state.errorReport.lines[1].second;
    EXPECT_TRUE(IsWindowVisible(state.errorReport.window));
    SavePicture(state.errorReport.window, "error_report_run.bmp");

    // Closing hides it and clears its flag; the window stays for next time.
    PostMessageW(state.errorReport.window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return !s.errorReport.shown; }, 10000));
    EXPECT_FALSE(IsWindowVisible(state.errorReport.window));
    EXPECT_TRUE(IsWindow(state.errorReport.window));

    ASSERT_TRUE(quillon.send("close"));
    ASSERT_EQ(quillon.waitForExit(), 0);
}

TEST_F(ReportWindowsTest, DoubleClickOnAFailedRowShowsOnlyThatRowsErrors)
{
    StoredSettingsLock settingsOwner;
    MainInstanceLock noOtherInstance;
    storeSettings(false, false);
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    ASSERT_TRUE(quillon.send("drop " + failingRun()));
    process(quillon);
    ProgramState state = quillon.state();
    ASSERT_EQ(state.rows[1][0], kFailed) << state.describe();
    EXPECT_FALSE(state.errorReport.shown) << "the setting is off";

    DoubleClickRow(quillon.window(), 1);
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return s.errorReport.shown; }, 10000))
        << "a double click on a failed row opened no report";
    state = quillon.state();
    EXPECT_EQ(state.errorReport.filter, 1);
    ASSERT_FALSE(state.errorReport.lines.empty());
    EXPECT_EQ(state.errorReport.lines.front().second, " Extraction failed in: Damaged.Show.S02E05.720p.HDTV-LOL.rar");
    EXPECT_FALSE(HasLine(state.errorReport, " Extraction failed in: Broken.Movie.2019.1080p.BluRay.x264-GRP.rar"));
    SavePicture(state.errorReport.window, "error_report_row.bmp");

    ASSERT_TRUE(quillon.send("close"));
    ASSERT_EQ(quillon.waitForExit(), 0);
}

TEST_F(ReportWindowsTest, DeleteRemainingRemovesWhatCleanupLeftAndHidesTheReport)
{
    StoredSettingsLock settingsOwner;
    MainInstanceLock noOtherInstance;
    // The options turn tooltips off and save that: put back afterwards.
    StoredSettings restored([](settings::SettingsRecord&) {});
    storeSettings(false, true);
    const std::string drop = release("Old.Show.S01E01-GRP");
    const fs::path folder = dir.path() / "In" / "Old.Show.S01E01-GRP";
    const std::vector<fs::path> held{folder / "old.show.s01e01-grp.r00", folder / "old.show.s01e01-grp.r01"};
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    ASSERT_TRUE(quillon.send("drop " + drop));
    {
        // Held open without delete sharing while the run cleans up.
        std::vector<HANDLE> volumes;
        for (const fs::path& volume : held) {
            volumes.push_back(CreateFileW(volume.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_NE(volumes.back(), INVALID_HANDLE_VALUE) << volume;
        }
        process(quillon);
        for (HANDLE volume : volumes)
            CloseHandle(volume);
    }
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return s.cleanupReport.shown; }, 10000))
        << "the run's cleanup report did not open\n" << quillon.state().describe();
    ProgramState state = quillon.state();
    ASSERT_EQ(state.rows[0][0], kCleanupFailed) << state.describe();
    EXPECT_EQ(state.cleanupReport.filter, -1);
    EXPECT_TRUE(HasLine(state.cleanupReport, " Unable to delete the following files:"));
    EXPECT_EQ(state.cleanupReport.lines.size(), 3u) << "a header and the two volumes";

    EXPECT_TRUE(state.cleanupReport.tooltips) << "ShowTooltips is on";

    // Closed; tooltips turned off in the options; then opened for the row by a double click.
    PostMessageW(state.cleanupReport.window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return !s.cleanupReport.shown; }, 10000));
    ASSERT_TRUE(quillon.send("post " + std::to_string(kOptionsButton)));
    ASSERT_NE(WaitForDialog(quillon, "Options"), nullptr) << "the Options button opened no sheet";
    ASSERT_TRUE(quillon.send("dlgselect " + std::to_string(kOptionsTree) + " 0"));
    ASSERT_TRUE(quillon.send("dlgclick " + std::to_string(kShowTooltips)));
    ASSERT_TRUE(quillon.send("dlgclick " + std::to_string(IDOK)));
    ASSERT_TRUE(WaitForNoDialog(quillon)) << "OK did not close the sheet";
    DoubleClickRow(quillon.window(), 0);
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return s.cleanupReport.shown; }, 10000))
        << "a double click on a cleanup-failed row opened no report";
    state = quillon.state();
    EXPECT_EQ(state.cleanupReport.filter, 0);
    EXPECT_FALSE(state.cleanupReport.tooltips) << "the tooltip stays as it was when the window was made";
    for (int button : {kDeleteRemaining, kClose})
        EXPECT_TRUE(Within(state.cleanupReport.window, GetDlgItem(state.cleanupReport.window, button))) << button;
    SavePicture(state.cleanupReport.window, "cleanup_report.bmp");

    HWND button = GetDlgItem(state.cleanupReport.window, kDeleteRemaining);
    PostMessageW(state.cleanupReport.window, WM_COMMAND, MAKEWPARAM(kDeleteRemaining, BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) {
        return !s.rows.empty() && s.rows[0][0] == kAllOk && !s.cleanupReport.shown;
    }, 10000)) << quillon.state().describe();
    for (const fs::path& volume : held)
        EXPECT_FALSE(fs::exists(volume)) << volume;
    EXPECT_FALSE(IsWindowVisible(state.cleanupReport.window));

    ASSERT_TRUE(quillon.send("close"));
    ASSERT_EQ(quillon.waitForExit(), 0);
}

}
}
