// The release check in the real main window: a whole release and one with a
// damaged volume, each row held at the end of its check for a picture of the
// job list showing it, then processed to All OK with the damaged volume
// repaired and everything cleaned up.
#include "quillon_session.h"
#include "stored_settings.h"

#include "support/fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace quillon::test {
namespace {

namespace fs = std::filesystem;

constexpr int kProcess = 1060;
constexpr const char* kAllOk = "456";
constexpr std::size_t kState = 0, kStatus = 1, kProgress = 8;

// A copy of the PAR2 release of the fixtures.
fs::path CopyPar2Release(const TempDir& dir, const std::string& as)
{
    const fs::path target = dir.path() / as;
    fs::copy(fixturePath("repair/Par2.Release-GRP"), target, fs::copy_options::recursive);
    return target;
}

void Damage(const fs::path& file)
{
    std::string data;
    {
        std::ifstream in(file, std::ios::binary);
        data.assign(std::istreambuf_iterator<char>(in), {});
    }
    for (std::size_t i = data.size() / 2; i < data.size() / 2 + 5000 && i < data.size(); ++i)
        data[i] = static_cast<char>(~data[i]);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << data;
}

// The row shows the stage with its bar. The end of the check is held, so
// the row stays in its last stage until released.
bool CheckShown(const ProgramState& s, std::size_t row, const std::string& status)
{
    return s.rows.size() > row && s.rows[row][kStatus] == status && s.rows[row][kProgress] != "-1";
}

TEST(ReleaseCheckWindow, DamagedReleaseIsRepairedExtractedAndCleanedUpWhileTheListShowsTheCheck)
{
    StoredSettingsLock settingsOwner;
    StoredSettings stored([](settings::SettingsRecord& s) {
        s.PresetsStartAtonce = 0;
        s.CloseOnOk = 0;
        s.InfoBoxShowLevel = 2;
        s.Repair = 1;
        s.CleanupForAll = 0;
        s.DeleteToRecycleBin = 0;
    });
    TempDir dir;
    const fs::path whole = CopyPar2Release(dir, "Par2.Release-GRP");
    const fs::path damaged = CopyPar2Release(dir, "Par2.Repaired-GRP");
    Damage(damaged / "par2.release-grp.part2.rar");

    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    ASSERT_TRUE(quillon.send("drop " + Utf8(whole) + "*" + Utf8(damaged) + "*"));
    const ProgramState dropped = quillon.state();
    ASSERT_EQ(dropped.rows.size(), 2u);
    // The list sorts the rows (the damaged one last, so the information box
    // ends with its lines); the check stages are waited for in its order.
    const std::size_t damagedRow = dropped.rows[0][2].ends_with("Par2.Repaired-GRP") ? 0 : 1;
    const std::size_t wholeRow = 1 - damagedRow;
    const std::vector<std::pair<std::size_t, std::string>> stages{
        {damagedRow, "Repairing\u2026"}, {wholeRow, "Verifying\u2026"}};
    const std::vector<std::pair<std::size_t, std::string>> inOrder =
        damagedRow == 0 ? stages : std::vector<std::pair<std::size_t, std::string>>{stages[1], stages[0]};
    ASSERT_TRUE(quillon.send("click 0 3"));
    ASSERT_TRUE(quillon.send("click 1 3"));
    ASSERT_TRUE(quillon.send("holdcheck"));
    ASSERT_TRUE(quillon.send("press " + std::to_string(kProcess)));

    for (const auto& [row, status] : inOrder) {
        ASSERT_TRUE(quillon.waitUntil([&](const ProgramState& s) { return CheckShown(s, row, status); }))
            << status << "\n" << quillon.state().describe();
        EXPECT_TRUE(SaveWindowPicture(quillon.window(),
            row == damagedRow ? "job-list-repairing.bmp" : "job-list-verifying.bmp"));
        ASSERT_TRUE(quillon.send("releasecheck"));
        if (row == inOrder.front().first) {
            ASSERT_TRUE(quillon.send("holdcheck"));
        }
    }
    ASSERT_TRUE(quillon.waitUntilIdle());

    const ProgramState state = quillon.state();
    ASSERT_EQ(state.rows.size(), 2u);
    for (const auto& row : state.rows)
        EXPECT_EQ(row[kState], kAllOk) << row[2] << ": " << row[kStatus] << "\n" << state.describe();
    EXPECT_TRUE(state.hasInfo(209, "Repaired and verified: ")) << state.describe();
    for (const fs::path& release : {whole, damaged}) {
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(release))
            left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"Par2.Release-GRP.mkv", "par2.release-grp.nfo"})) << Utf8(release);
    }
    ASSERT_TRUE(quillon.send("close"));
    EXPECT_EQ(quillon.waitForExit(), 0);
}

}
}
