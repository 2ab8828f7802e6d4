// Quillon.exe as a user meets it: one instance taking the commands of later
// starts, rows added from a list file, a drop and the command line, a run
// through the buttons, and a preset start that processes and closes.
#include "quillon_session.h"

#include "platform/registry.h"
#include "platform/text.h"
#include "settings/settings_store.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace quillon::test {
namespace {

namespace fs = std::filesystem;

constexpr int kProcess = 1060;
constexpr int kAbort = 1058;
constexpr int kPause = 1059;
constexpr int kAddFiles = 1050;
// The text in a row's first cell once it has finished without a problem; the tests compare it with
// rows[n][0].
constexpr const char* kAllOk = "456";
// Passed to every save in this file, so each stored state carries the same window layout.
const settings::MainWindowLayout kLayout{{230, 43, 65, 80, 70, 230}, 92};

std::wstring Wide(const fs::path& path)
{
    return path.wstring();
}

// A release folder of the fixtures, copied where the test may change it.
fs::path CopyRelease(const TempDir& dir, const std::string& name, const std::string& as)
{
    const fs::path target = dir.path() / fs::path(platform::toWide(as));
    fs::copy(fixturePath("release/" + name), target, fs::copy_options::recursive);
    return target;
}

// A list file as the context-menu extension writes it: UTF-8, every path followed by "*".
fs::path WriteListFile(const TempDir& dir, const std::vector<fs::path>& paths)
{
    const fs::path list = dir.path() / "list.txt";
    std::ofstream out(list, std::ios::binary);
    for (const fs::path& path : paths)
        out << Utf8(path) << '*';
    return list;
}

class MainWindowTest : public testing::Test {
protected:
    // Runs once before the first test, and PresetStartProcessesAndClosesByItself calls it again to
    // put the plain settings back. It loads the stored record first and changes three fields, so
    // the others are written back as they were loaded.
    static void SetUpTestSuite()
    {
        // A fresh start never restores a placement or a preset run of another test.
        // Settings change only while no other test's instance runs.
        StoredSettingsLock settingsOwner;
        // The settings lock comes before the instance lock here, and the tests below that take
        // both keep the same order.
        MainInstanceLock noInstance;
        settings::SettingsRecord settings;
        settings::LoadAllSettings(platform::userRegistry(), settings, [](const std::string&) { return false; });
        settings.PresetsStartAtonce = 0;
        settings.CloseOnOk = 0;
        settings.InfoBoxShowLevel = 2;
        settings::SaveAllSettings(platform::userRegistry(), settings, kLayout);
    }

    // A row of a 9 MB archive, and Process pressed: a run the next command meets under way.
    void startLargeArchive(const QuillonSession& quillon)
    {
        const fs::path archive = dir.path() / "large.rar";
        fs::copy_file(fixturePath("rar5/large.rar"), archive);
        // The drop command takes its paths as a list file does, each followed by "*". A failing
        // ASSERT ends only this helper, not the test that called it.
        ASSERT_TRUE(quillon.send("drop " + Utf8(archive) + "*"));
        ASSERT_TRUE(quillon.send("press " + std::to_string(kProcess)));
    }

    // Each test gets a folder of its own, as gtest builds a new fixture object per test. Being a
    // member, it outlives the sessions, which are locals of the test bodies.
    TempDir dir;
};

// The second process has to end with 0 and leave no trace in the first: no row, no message, and
// the same main window is still the one found.
TEST_F(MainWindowTest, SecondStartWithoutArgumentsLeavesTheFirstAndEnds)
{
    QuillonSession first;
    ASSERT_NE(first.window(), nullptr);
    EXPECT_EQ(RunQuillonToEnd({}), 0);
    const ProgramState state = first.state();
    EXPECT_TRUE(state.rows.empty());
    EXPECT_TRUE(state.messages.empty());
    EXPECT_EQ(FindMainWindow(), first.window());
}

TEST_F(MainWindowTest, ListFileHandedToTheRunningInstanceAddsRowsAndIsDeleted)
{
    QuillonSession first;
    ASSERT_NE(first.window(), nullptr);
    const fs::path release = CopyRelease(dir, "Movie.2010.720p-GRP", "Фильм.Release-GRP");
    const fs::path archive = dir.path() / fs::path(platform::toWide("映画.zip"));
    fs::copy_file(fixturePath("unicode/映画.zip"), archive);
    const fs::path list = WriteListFile(dir, {release, archive});

    // Returns when the second process has ended. The state is read right after it without waiting,
    // so the rows must have been handed over by then.
    EXPECT_EQ(RunQuillonToEnd({L"?AddToQN?", Wide(list)}), 0);

    const ProgramState state = first.state();
    ASSERT_EQ(state.rows.size(), 2u);
    // Cell 2 of a row holds its source path. Both lists are sorted before they are compared, so
    // the order in which the rows were added does not matter.
    std::vector<std::string> added{state.rows[0][2], state.rows[1][2]};
    std::sort(added.begin(), added.end());
    std::vector<std::string> expected{Utf8(release), Utf8(archive)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(added, expected);
    EXPECT_FALSE(fs::exists(list));
}

// The start names the middle volume .r02, yet the single row must show the .rar that opens the
// set.
TEST_F(MainWindowTest, FreshStartWithOneVolumeAddsItsSetOnce)
{
    const fs::path release = CopyRelease(dir, "Old.Show.S01E01-GRP", "Old.Show.S01E01-GRP");
    QuillonSession first({Wide(release / "old.show.s01e01-grp.r02")});
    ASSERT_NE(first.window(), nullptr);
    const ProgramState state = first.state();
    ASSERT_EQ(state.rows.size(), 1u);
    EXPECT_EQ(state.rows[0][2], Utf8(release / "old.show.s01e01-grp.rar"));
}

TEST_F(MainWindowTest, MissingListFileIsReportedByTheIdleInstance)
{
    QuillonSession first;
    ASSERT_NE(first.window(), nullptr);
    const fs::path missing = dir.path() / "gone.TXT";
    RunQuillonToEnd({L"?AddToQN?", Wide(missing)});
    const ProgramState state = first.state();
    ASSERT_EQ(state.messages.size(), 1u);
    // rfind with position 0 tests for a prefix: only the text up to the full stop after the path
    // is compared, and whatever the message says after it is left open.
    EXPECT_EQ(state.messages[0].second.rfind("Unable to open needed temporary file: " + Utf8(missing) + ".", 0), 0u);
    EXPECT_TRUE(state.rows.empty());
}

TEST_F(MainWindowTest, ProcessExtractsDroppedRowsAndTheButtonsFollowTheRun)
{
    QuillonSession first;
    ASSERT_NE(first.window(), nullptr);
    const fs::path release = CopyRelease(dir, "Movie.2010.720p-GRP", "Movie.2010.720p-GRP");
    const fs::path unicode = CopyRelease(dir, "Zipped.Release-GRP", "Ünïcode.Релиз-GRP");
    const fs::path large = dir.path() / "large.rar";
    fs::copy_file(fixturePath("rar5/large.rar"), large);
    // One command with three paths, so the rows are in place together before Process is pressed.
    ASSERT_TRUE(first.send("drop " + Utf8(release) + "*" + Utf8(unicode) + "*" + Utf8(large) + "*"));
    ProgramState state = first.state();
    ASSERT_EQ(state.rows.size(), 3u);
    EXPECT_FALSE(state.buttonEnabled(kAbort));
    EXPECT_FALSE(state.buttonEnabled(kPause));

    ASSERT_TRUE(first.send("press " + std::to_string(kProcess)));
    // A picture of the window at work, for people to look at.
    const auto firstRowDone = [](const ProgramState& s) { return !s.busy || (!s.rows.empty() && s.rows[0][0] == kAllOk); };
    EXPECT_TRUE(first.waitUntil(firstRowDone)) << first.state().describe();
    EXPECT_TRUE(SaveWindowPicture(first.window(), "main-window-at-work.bmp"));
    ASSERT_TRUE(first.waitUntilIdle());

    state = first.state();
    ASSERT_EQ(state.rows.size(), 3u);
    // Cell 1 is the row's status text and is printed with the path when a row did not end well.
    for (const auto& row : state.rows)
        EXPECT_EQ(row[0], kAllOk) << row[2] << ": " << row[1];
    EXPECT_TRUE(fs::exists(release / "Movie.2010.720p-GRP.mkv"));
    EXPECT_TRUE(fs::exists(unicode / "setup.exe"));
    // The window shows the lines of the last row run.
    EXPECT_TRUE(state.hasInfo(205, "setup.exe"));
    EXPECT_TRUE(state.hasInfo(200, ""));
    EXPECT_FALSE(state.hasInfo(209, "Welcome"));
    EXPECT_TRUE(state.buttonEnabled(kAddFiles));
    EXPECT_FALSE(state.buttonEnabled(kAbort));
}

// The large archive keeps the run going long enough for Abort to meet it under way. The row must
// not end as all OK, and the line about the stop must appear exactly once.
TEST_F(MainWindowTest, AbortStopsTheRowAndSaysSo)
{
    QuillonSession first;
    ASSERT_NE(first.window(), nullptr);
    startLargeArchive(first);
    ASSERT_TRUE(first.send("press " + std::to_string(kAbort)));
    ASSERT_TRUE(first.waitUntilIdle());
    const ProgramState state = first.state();
    ASSERT_EQ(state.rows.size(), 1u);
    EXPECT_NE(state.rows[0][0], kAllOk);
    // The text is compared whole, including its leading blank.
    const auto stopped = std::count_if(state.info.begin(), state.info.end(),
                                       [](const auto& line) { return line.second == " Stopped by user"; });
    EXPECT_EQ(stopped, 1) << state.describe();
}

// Pause lets a row that has started finish; whether the first row had
// started when the click came is up to the two processes' timing.
TEST_F(MainWindowTest, PauseEndsTheRunBeforeTheNextRow)
{
    QuillonSession first;
    ASSERT_NE(first.window(), nullptr);
    const fs::path one = CopyRelease(dir, "Zipped.Release-GRP", "One-GRP");
    const fs::path two = CopyRelease(dir, "Zipped.Release-GRP", "Two-GRP");
    // The order in the command is the order of the rows, so One is row 0 and Two is row 1.
    ASSERT_TRUE(first.send("drop " + Utf8(one) + "*" + Utf8(two) + "*"));
    ASSERT_TRUE(first.send("press " + std::to_string(kProcess)));
    ASSERT_TRUE(first.send("press " + std::to_string(kPause)));
    ASSERT_TRUE(first.waitUntilIdle());
    const ProgramState state = first.state();
    ASSERT_EQ(state.rows.size(), 2u);
    // Either result is right for the first row: 450 if Pause came before it started, 456 if it had
    // started and was allowed to finish. The second row must still be at 450 in both cases.
    EXPECT_TRUE(state.rows[0][0] == "450" || state.rows[0][0] == kAllOk) << state.describe();
    EXPECT_EQ(state.rows[1][0], "450");
    EXPECT_TRUE(state.buttonEnabled(kProcess));
    EXPECT_FALSE(state.buttonEnabled(kPause));
}

TEST_F(MainWindowTest, ClosingWhileBusyAsksAndNoLetsTheRunFinish)
{
    QuillonSession first;
    ASSERT_NE(first.window(), nullptr);
    // The answer is set before the run starts, so it is ready when the close command makes the
    // program ask.
    ASSERT_TRUE(first.send("answer no"));
    startLargeArchive(first);
    ASSERT_TRUE(first.send("close"));
    ASSERT_TRUE(first.waitUntilIdle());
    const ProgramState state = first.state();
    EXPECT_EQ(state.rows[0][0], kAllOk);
    // A wait of 0 ms only asks: WAIT_TIMEOUT means the process is still running, so the refused
    // close did not take effect later, after the run.
    EXPECT_EQ(WaitForSingleObject(first.process(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

// The counterpart of the test above. The state is not read after the close, as the program is
// expected to be gone; its exit code of 0 is the result.
TEST_F(MainWindowTest, ClosingWhileBusyAndYesStopsTheRunAndEnds)
{
    QuillonSession first;
    ASSERT_NE(first.window(), nullptr);
    ASSERT_TRUE(first.send("answer yes"));
    startLargeArchive(first);
    ASSERT_TRUE(first.send("close"));
    EXPECT_EQ(first.waitForExit(), 0);
}

TEST_F(MainWindowTest, PlacementIsKeptFromOneRunToTheNext)
{
    RECT placed{};
    {
        // This scope ends the first session before the second begins; with the first still open,
        // the second start would hand over to it and end instead of opening a window.
        QuillonSession first;
        ASSERT_NE(first.window(), nullptr);
        SetWindowPos(first.window(), nullptr, 60, 70, 900, 480, SWP_NOZORDER | SWP_NOACTIVATE);
        // The rectangle is read back instead of taken from the numbers above, so the comparison
        // holds even if the window adjusted the size it was given.
        GetWindowRect(first.window(), &placed);
        ASSERT_TRUE(first.send("close"));
        ASSERT_EQ(first.waitForExit(), 0);
    }
    QuillonSession second;
    ASSERT_NE(second.window(), nullptr);
    RECT restored{};
    GetWindowRect(second.window(), &restored);
    EXPECT_EQ(restored.left, placed.left);
    EXPECT_EQ(restored.top, placed.top);
    EXPECT_EQ(restored.right, placed.right);
    EXPECT_EQ(restored.bottom, placed.bottom);
}

TEST_F(MainWindowTest, PresetStartProcessesAndClosesByItself)
{
    StoredSettingsLock settingsOwner;
    MainInstanceLock presetSettings;
    settings::SettingsRecord settings;
    settings::LoadAllSettings(platform::userRegistry(), settings, [](const std::string&) { return false; });
    // With the list emptied and one preset added, "?Preset1?" can mean no other preset.
    settings.presets.clear();
    settings::CPresets preset;
    preset.Name = "Clean";
    preset.CleanUp = 1;
    preset.OutputToInput = 1;
    settings.presets.push_back(preset);
    // These two settings make the run need no clicks: the first starts it at once, the second
    // closes the program when the rows are OK.
    settings.PresetsStartAtonce = 1;
    settings.CloseOnOk = 1;
    settings.DeleteToRecycleBin = 1;
    settings::SaveAllSettings(platform::userRegistry(), settings, kLayout);

    const fs::path release = CopyRelease(dir, "Old.Show.S01E01-GRP", "Old.Show.S01E01-GRP");
    const fs::path list = WriteListFile(dir, {release});
    QuillonSession run({L"?Preset1?", Wide(list)});
    const int code = run.waitForExit(20000);
    // Taken before anything is checked, so that a program still open after 20 seconds can be
    // described in the failure message.
    const ProgramState seen = run.state();
    // Puts the plain settings back before the first check on the run, as a failing ASSERT leaves
    // the test and would skip it.
    SetUpTestSuite();

    ASSERT_EQ(code, 0) << "still open, row: " << (seen.rows.empty() ? "none" : seen.rows[0][1]);
    // The clean-up must remove the volumes, the first as well as a later one, while the extracted
    // file stays beside them in the same folder.
    EXPECT_FALSE(fs::exists(release / "old.show.s01e01-grp.rar"));
    EXPECT_FALSE(fs::exists(release / "old.show.s01e01-grp.r03"));
    EXPECT_TRUE(fs::exists(release / "Old.Show.S01E01-GRP.mkv"));
    EXPECT_EQ(FindMainWindow(), nullptr);
}

TEST_F(MainWindowTest, StoredPasswordsThatDoNotDecipherAreToldOnceAndSurviveTheSaveAtExit)
{
    StoredSettingsLock settingsOwner;
    MainInstanceLock storedList;
    settings::SettingsRecord settings;
    settings::LoadAllSettings(platform::userRegistry(), settings, [](const std::string&) { return false; });
    // One entry that goes into the store as already unreadable, with a name and 16 bytes of
    // content, so its way through a load and a save can be compared byte for byte.
    const std::vector<settings::StoredPassword> unreadable{{"other key", std::vector<uint8_t>(16, 0x5a)}};
    // Kept aside to be stored again at the end, as the list is emptied for the run.
    const std::vector<settings::PWandLabel> stored = settings.passwords;
    settings.passwords.clear();
    settings.unreadablePasswords = unreadable;
    settings::SaveAllSettings(platform::userRegistry(), settings, kLayout);

    // Declared outside the scope below, because the checks use it after the session has ended.
    ProgramState seen;
    {
        QuillonSession first;
        ASSERT_NE(first.window(), nullptr);
        // The notice is posted once the window is up.
        const DWORD deadline = GetTickCount() + 10000;
        // The state is fetched before each test of the condition, so seen holds the latest one. If
        // no message comes within 10 seconds it stays without one, and the count check further
        // down fails.
        while ((seen = first.state()).messages.empty() && GetTickCount() < deadline)
            Sleep(50);
        ASSERT_TRUE(first.send("close"));
        ASSERT_EQ(first.waitForExit(), 0);
    }
    settings::SettingsRecord after;
    // What the program saved at exit has to be read before the save below overwrites it. The
    // checks follow only after that save, so their failure cannot skip it.
    settings::LoadAllSettings(platform::userRegistry(), after, [](const std::string&) { return false; });
    settings.passwords = stored;
    settings.unreadablePasswords.clear();
    settings::SaveAllSettings(platform::userRegistry(), settings, kLayout);

    ASSERT_EQ(seen.messages.size(), 1u);
    EXPECT_EQ(seen.messages[0].second, settings::UnreadablePasswordsNotice(1));
    EXPECT_EQ(after.unreadablePasswords, unreadable) << "the save at exit kept the entry";
}

}
}
