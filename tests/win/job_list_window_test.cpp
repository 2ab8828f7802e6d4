// The job list in the real program: keys that skip and move rows, rows
// dragged, the header check boxes, a cell's check box, a cell tooltip, and
// the end of a run: the close question answered late, the restricted
// information window shown whole.
#include "quillon_session.h"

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

constexpr int kProcess = 1060;
constexpr int kInfoBox = 1001;
constexpr int kTestColumn = 2;
constexpr int kCleanupColumn = 3;
constexpr const char* kWaiting = "450";
constexpr const char* kSkipped = "454";
const settings::MainWindowLayout kLayout{{230, 43, 65, 80, 70, 230}, 92};

// Fields of a state row.
constexpr std::size_t kState = 0, kStatus = 1, kPath = 2, kTestOnly = 5, kCleanup = 6, kSelected = 7;

std::string Key(char letter)
{
    return "key " + std::to_string(static_cast<int>(letter)) + " 1";
}

// Writes the settings every test here starts from; `change` adjusts them.
void StoreSettings(const std::function<void(settings::SettingsRecord&)>& change = {})
{
    settings::SettingsRecord settings;
    settings::LoadAllSettings(platform::userRegistry(), settings, [](const std::string&) { return false; });
    settings.PresetsStartAtonce = 0;
    settings.CloseOnOk = 0;
    settings.InfoBoxShowLevel = 2;
    settings.ShowTooltips = 1;
    settings.TestForAll = 0;
    settings.CleanupForAll = 0;
    settings.OutputToInput = 1;
    if (change)
        change(settings);
    settings::SaveAllSettings(platform::userRegistry(), settings, kLayout);
}

class JobListWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        StoredSettingsLock settingsOwner;
        MainInstanceLock noInstance;
        StoreSettings();
    }

    // Release folders named as given, each a copy of a small zipped release.
    std::vector<fs::path> releases(const std::vector<std::string>& names)
    {
        std::vector<fs::path> folders;
        for (const std::string& name : names) {
            const fs::path target = dir.path() / fs::path(platform::toWide(name));
            fs::copy(fixturePath("release/Zipped.Release-GRP"), target, fs::copy_options::recursive);
            folders.push_back(target);
        }
        return folders;
    }

    void drop(const QuillonSession& quillon, const std::vector<fs::path>& folders)
    {
        std::string command = "drop ";
        for (const fs::path& folder : folders)
            command += Utf8(folder) + "*";
        ASSERT_TRUE(quillon.send(command));
    }

    // The release names of the rows, top to bottom.
    static std::vector<std::string> order(const ProgramState& state)
    {
        std::vector<std::string> names;
        for (const auto& row : state.rows)
            names.push_back(Utf8(fs::path(platform::toWide(row[kPath])).filename()));
        return names;
    }

    TempDir dir;
};

TEST_F(JobListWindowTest, KeysMoveAndSkipTheSelectedRowsAndADragPutsThemElsewhere)
{
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    drop(quillon, releases({"Alpha-GRP", "Bravo-GRP", "Charlie-GRP", "Delta-GRP"}));
    ASSERT_EQ(quillon.state().rows.size(), 4u);

    ASSERT_TRUE(quillon.send("select 2"));
    ASSERT_TRUE(quillon.send(Key('U')));
    EXPECT_EQ(order(quillon.state()), (std::vector<std::string>{"Alpha-GRP", "Charlie-GRP", "Bravo-GRP", "Delta-GRP"}));
    ASSERT_TRUE(quillon.send(Key('T')));
    EXPECT_EQ(order(quillon.state()), (std::vector<std::string>{"Charlie-GRP", "Alpha-GRP", "Bravo-GRP", "Delta-GRP"}));
    ASSERT_TRUE(quillon.send(Key('B')));
    EXPECT_EQ(order(quillon.state()), (std::vector<std::string>{"Alpha-GRP", "Bravo-GRP", "Delta-GRP", "Charlie-GRP"}));

    ASSERT_TRUE(quillon.send("select 0,1"));
    ASSERT_TRUE(quillon.send(Key('D')));
    ProgramState state = quillon.state();
    EXPECT_EQ(order(state), (std::vector<std::string>{"Delta-GRP", "Alpha-GRP", "Bravo-GRP", "Charlie-GRP"}));
    EXPECT_EQ(state.rows[1][kSelected], "1") << "the selection moves with the rows";
    EXPECT_EQ(state.rows[0][kSelected], "0");

    ASSERT_TRUE(quillon.send(Key('S')));
    state = quillon.state();
    EXPECT_EQ(state.rows[1][kState], kSkipped);
    EXPECT_EQ(state.rows[1][kStatus], "Skip");
    EXPECT_EQ(state.rows[0][kState], kWaiting);

    // Both selected rows dragged from Alpha onto Charlie, below them: after it.
    ASSERT_TRUE(quillon.send("drag 1 3"));
    EXPECT_EQ(order(quillon.state()), (std::vector<std::string>{"Delta-GRP", "Charlie-GRP", "Alpha-GRP", "Bravo-GRP"}));
    // Dragged from Alpha onto Delta, above: before it.
    ASSERT_TRUE(quillon.send("drag 2 0"));
    EXPECT_EQ(order(quillon.state()), (std::vector<std::string>{"Alpha-GRP", "Bravo-GRP", "Delta-GRP", "Charlie-GRP"}));

    ASSERT_TRUE(quillon.send(Key('R')));
    state = quillon.state();
    EXPECT_EQ(state.rows[0][kState], kWaiting) << "reset makes the skipped row wait again";
}

TEST_F(JobListWindowTest, HeaderBoxTogglesEveryWaitingRowAndACellBoxLeavesTheSelection)
{
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    drop(quillon, releases({"Echo-GRP", "Foxtrot-GRP", "Golf-GRP"}));
    ASSERT_TRUE(quillon.send("select 1"));
    ASSERT_TRUE(quillon.send(Key('S')));
    ASSERT_TRUE(quillon.send("click 0 " + std::to_string(kCleanupColumn)));
    ProgramState state = quillon.state();
    EXPECT_EQ(state.rows[0][kCleanup], "1");
    EXPECT_EQ(state.rows[0][kSelected], "0") << "a click on the box does not select";
    EXPECT_EQ(state.rows[1][kSelected], "1");

    ASSERT_TRUE(quillon.send("headerclick " + std::to_string(kTestColumn)));
    state = quillon.state();
    for (std::size_t row : {0u, 2u}) {
        EXPECT_EQ(state.rows[row][kTestOnly], "1") << row;
        EXPECT_EQ(state.rows[row][kCleanup], "0") << row;
    }
    EXPECT_EQ(state.rows[1][kTestOnly], "0") << "a skipped row keeps its flags";
    ASSERT_TRUE(quillon.send("paint"));
    EXPECT_TRUE(SaveWindowPicture(quillon.window(), "job-list-header-boxes.bmp"));

    ASSERT_TRUE(quillon.send("headerclick " + std::to_string(kTestColumn)));
    ASSERT_TRUE(quillon.send("headerclick " + std::to_string(kCleanupColumn)));
    state = quillon.state();
    EXPECT_EQ(state.rows[0][kTestOnly], "0");
    EXPECT_EQ(state.rows[0][kCleanup], "1");
    EXPECT_EQ(state.rows[2][kCleanup], "1");
    EXPECT_EQ(state.rows[1][kCleanup], "0");
}

// The box's first pixels lie where the header also starts dragging the
// divider left of it: a single press there still toggles the box, and only a
// double click so near the divider fits the column left of it.
TEST_F(JobListWindowTest, HeaderBoxTogglesAlsoOnThePixelsItSharesWithTheDivider)
{
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    drop(quillon, releases({"Lima-GRP", "Mike-GRP"}));
    const auto testForAll = [](const ProgramState& state) {
        for (const auto& line : state.other) {
            if (line.size() > 1 && line[0] == "header")
                return line[1];
        }
        return std::string();
    };
    ASSERT_EQ(testForAll(quillon.state()), "0");

    ASSERT_TRUE(quillon.send("headerpress " + std::to_string(kTestColumn) + " 0 0"));
    ProgramState state = quillon.state();
    EXPECT_EQ(testForAll(state), "1") << "a press on the box's first pixel";
    EXPECT_EQ(state.rows[0][kTestOnly], "1");

    ASSERT_TRUE(quillon.send("width 1 90"));
    ASSERT_TRUE(quillon.send("headerpress " + std::to_string(kTestColumn) + " 1 1"));
    state = quillon.state();
    EXPECT_EQ(testForAll(state), "1") << "a double click beside the divider does not toggle";
    EXPECT_LT(state.columns.at(1), 90) << "it fits the column left of the divider";

    ASSERT_TRUE(quillon.send("headerpress " + std::to_string(kTestColumn) + " 8 1"));
    EXPECT_EQ(testForAll(quillon.state()), "0") << "a double click in the box away from the divider toggles";
}

// The list is taller than its template once the window has grown: a drag
// just below it still scrolls. Another window taking the mouse ends the
// drag: the scrolling stops, and a later release drops nothing.
TEST_F(JobListWindowTest, DragScrollsByTheListsSizeNowAndEndsWhenTheMouseIsTaken)
{
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    // More rows than the grown list shows on any screen the tests run on.
    std::vector<std::string> names;
    for (int row = 1; row <= 60; ++row)
        names.push_back("Row." + std::to_string(100 + row) + "-GRP");
    drop(quillon, releases(names));
    ASSERT_EQ(quillon.state().rows.size(), names.size());
    const std::vector<std::string> before = order(quillon.state());

    RECT frame{};
    GetWindowRect(quillon.window(), &frame);
    SetWindowPos(quillon.window(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top + 160,
                 SWP_NOMOVE | SWP_NOZORDER);
    HWND list = GetDlgItem(quillon.window(), 1000);
    RECT client{};
    GetClientRect(list, &client);
    ASSERT_GT(client.bottom, 0);
    ASSERT_LT(static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0)), static_cast<int>(names.size()))
        << "the rows must not all fit";

    ASSERT_TRUE(quillon.send("select 0"));
    ASSERT_TRUE(quillon.send("dragbegin 0"));
    ASSERT_TRUE(quillon.send("dragmove 40 " + std::to_string(client.bottom + 8)));
    ProgramState state = quillon.state();
    EXPECT_TRUE(state.drag.dragging);
    EXPECT_EQ(state.drag.zoneTimers, 2u) << "the zone just below the list, as it is now";
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return s.drag.topRow > 0; }, 10000))
        << "the list did not scroll down";

    ASSERT_TRUE(quillon.send("takemouse"));
    state = quillon.state();
    EXPECT_FALSE(state.drag.dragging) << "the drag goes on without the mouse";
    EXPECT_EQ(state.drag.zoneTimers, 0u) << "the list keeps scrolling";
    EXPECT_EQ(state.drag.hover, -1);

    const int rowHeight = (client.bottom - 30) / std::max(1, static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0)));
    const LPARAM onARow = MAKELPARAM(40, client.bottom - rowHeight);
    SendMessageW(list, WM_LBUTTONUP, 0, onARow);
    EXPECT_EQ(order(quillon.state()), before) << "a release after the drag ended moved rows";
    // The next start keeps the size the window had before.
    SetWindowPos(quillon.window(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER);
}

TEST_F(JobListWindowTest, TooltipOfANameTooLongForItsColumn)
{
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    const std::string longName = "The.Long.Voyage.Home.Directors.Cut.1986.Remastered.1080p.BluRay.x264-GROUP";
    drop(quillon, releases({"Hotel-GRP", "India.2012.720p-GRP", "Juliett.S01E01-GRP", longName}));
    const std::vector<std::string> names = order(quillon.state());
    ASSERT_EQ(names.size(), 4u);
    const auto rowOf = [&](const std::string& name) {
        return std::to_string(std::find(names.begin(), names.end(), name) - names.begin());
    };
    ASSERT_TRUE(quillon.send("tip " + rowOf("Hotel-GRP") + " 0"));
    EXPECT_EQ(quillon.state().tip, "") << "a name that fits has no tip";
    ASSERT_TRUE(quillon.send("tip " + rowOf("India.2012.720p-GRP") + " " + std::to_string(kTestColumn)));
    EXPECT_EQ(quillon.state().tip, "Test only");
    ASSERT_TRUE(quillon.send("select " + rowOf("Juliett.S01E01-GRP")));
    ASSERT_TRUE(quillon.send("tip " + rowOf(longName) + " 0"));
    EXPECT_EQ(quillon.state().tip, longName);
    ASSERT_TRUE(quillon.send("paint"));
    EXPECT_TRUE(SaveWindowPicture(quillon.window(), "job-list-cell-tooltip.bmp"));
}

TEST_F(JobListWindowTest, DividersKeepTheMinimumWidthsAndADoubleClickFitsTheColumn)
{
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    drop(quillon, releases({"Kilo.2015.2160p.UHD.BluRay-GRP"}));
    ASSERT_TRUE(quillon.send("width " + std::to_string(kTestColumn) + " 5"));
    ASSERT_TRUE(quillon.send("width 0 5"));
    ProgramState state = quillon.state();
    ASSERT_EQ(state.columns.size(), 6u);
    EXPECT_EQ(state.columns[kTestColumn], 30);
    EXPECT_EQ(state.columns[0], 18);

    // Wide enough that the header tells its divider from the item.
    ASSERT_TRUE(quillon.send("width 0 60"));
    ASSERT_TRUE(quillon.send("divider 0"));
    state = quillon.state();
    EXPECT_GT(state.columns[0], 60 + 25) << "as wide as the name and its picture";
    EXPECT_LT(state.columns[0], 230);
}

// The question stays open while the run ends; Yes then closes at once
// instead of at the end of the next run.
TEST_F(JobListWindowTest, YesToTheCloseQuestionAfterTheRunEndedClosesAtOnce)
{
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    const fs::path archive = dir.path() / "large.rar";
    fs::copy_file(fixturePath("rar5/large.rar"), archive);
    ASSERT_TRUE(quillon.send("answer hold"));
    ASSERT_TRUE(quillon.send("drop " + Utf8(archive) + "*"));
    ASSERT_TRUE(quillon.send("press " + std::to_string(kProcess)));
    ASSERT_TRUE(quillon.send("close"));
    ASSERT_TRUE(quillon.waitUntilIdle()) << "the run goes on under the question";
    const ProgramState state = quillon.state();
    ASSERT_EQ(state.messages.size(), 1u) << "the close came after the run: nothing was asked";
    EXPECT_NE(state.messages[0].second.find("Are you sure you want to exit?"), std::string::npos);
    ASSERT_TRUE(quillon.send("answer yes"));
    EXPECT_EQ(quillon.waitForExit(10000), 0);
}

// Lines written one after another on the window thread, as a cleanup
// writes them, scroll the information window; each is painted at once, so
// no scroll moves the pixels of a row that was never painted.
TEST_F(JobListWindowTest, InformationWindowPaintsEachLineAsItScrolls)
{
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    ASSERT_TRUE(quillon.send("infolines 40"));
    const ProgramState state = quillon.state();
    EXPECT_TRUE(state.hasInfo(209, "Line 40 of a burst"));
    bool unpainted = true;
    for (const auto& line : state.other) {
        if (line.size() > 1 && line[0] == "infounpainted")
            unpainted = line[1] == "1";
    }
    EXPECT_FALSE(unpainted) << "part of the information window waits to be painted";
    HWND infoBox = GetDlgItem(quillon.window(), kInfoBox);
    const int top = static_cast<int>(SendMessageW(infoBox, LVM_GETTOPINDEX, 0, 0));
    const int perPage = static_cast<int>(SendMessageW(infoBox, LVM_GETCOUNTPERPAGE, 0, 0));
    EXPECT_GE(top + perPage, static_cast<int>(state.info.size())) << "the last line is shown";
    EXPECT_TRUE(SaveWindowPicture(infoBox, "info-box-lines.bmp"));
}

// Under the Smart level a row of many small files shows only its summary
// lines; when the run ends the window lists every line and shows the last.
TEST_F(JobListWindowTest, AfterARestrictedRunTheInformationWindowShowsEveryLine)
{
    StoredSettingsLock settingsOwner;
    {
        MainInstanceLock noInstance;
        StoreSettings([](settings::SettingsRecord& settings) { settings.InfoBoxShowLevel = 1; });
    }
    int shown = 0, top = 0, perPage = 0;
    ProgramState state;
    {
        QuillonSession quillon;
        ASSERT_NE(quillon.window(), nullptr);
        const fs::path archive = dir.path() / "zip64-many.zip";
        fs::copy_file(fixturePath("zip/zip64-many.zip"), archive);
        ASSERT_TRUE(quillon.send("drop " + Utf8(archive) + "*"));
        ASSERT_TRUE(quillon.send("click 0 " + std::to_string(kTestColumn)));
        ASSERT_TRUE(quillon.send("press " + std::to_string(kProcess)));
        ASSERT_TRUE(quillon.waitUntilIdle());
        state = quillon.state();
        HWND infoBox = GetDlgItem(quillon.window(), kInfoBox);
        shown = static_cast<int>(SendMessageW(infoBox, LVM_GETITEMCOUNT, 0, 0));
        top = static_cast<int>(SendMessageW(infoBox, LVM_GETTOPINDEX, 0, 0));
        perPage = static_cast<int>(SendMessageW(infoBox, LVM_GETCOUNTPERPAGE, 0, 0));
    }
    {
        MainInstanceLock noInstance;
        StoreSettings();
    }
    ASSERT_TRUE(state.hasInfo(214, "")) << "the row's output was restricted";
    EXPECT_EQ(shown, static_cast<int>(state.info.size()));
    EXPECT_GE(top + perPage, shown) << "scrolled to the last line";
    EXPECT_GT(top, 0);
}

}
}
