// The release check in the real main window: a whole release is extracted
// with no verification pass; one with a damaged volume is extracted, found
// bad, verified and repaired (held at the end of the check for a picture of
// the job list and the information lines saying so), extracted again and
// cleaned up, both rows All OK.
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

TEST(ReleaseCheckWindow, DamageTheExtractionFindsIsRepairedAndExtractedAgainWhileTheListShowsIt)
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
    const std::size_t damagedRow = dropped.rows[0][2].ends_with("Par2.Repaired-GRP") ? 0 : 1;
    ASSERT_TRUE(quillon.send("click 0 3"));
    ASSERT_TRUE(quillon.send("click 1 3"));
    // Only the damaged release is checked in full, after its extraction failed.
    ASSERT_TRUE(quillon.send("holdcheck"));
    ASSERT_TRUE(quillon.send("press " + std::to_string(kProcess)));

    ASSERT_TRUE(quillon.waitUntil([&](const ProgramState& s) { return CheckShown(s, damagedRow, "Repairing\u2026"); }))
        << quillon.state().describe();
    const ProgramState held = quillon.state();
    EXPECT_TRUE(held.hasInfo(209, "Extraction failed, verifying release: ")) << held.describe();
    EXPECT_TRUE(SaveWindowPicture(quillon.window(), "job-list-repairing.bmp"));
    ASSERT_TRUE(quillon.send("releasecheck"));
    ASSERT_TRUE(quillon.waitUntilIdle());

    const ProgramState state = quillon.state();
    ASSERT_EQ(state.rows.size(), 2u);
    for (const auto& row : state.rows)
        EXPECT_EQ(row[kState], kAllOk) << row[2] << ": " << row[kStatus] << "\n" << state.describe();
    EXPECT_TRUE(state.hasInfo(209, "Repaired and verified: ")) << state.describe();
    EXPECT_TRUE(state.hasInfo(209, "Extracting again")) << state.describe();
    EXPECT_TRUE(state.hasInfo(209, "Quick check, names and sizes match: ")) << state.describe();
    EXPECT_FALSE(state.hasInfo(209, "Verifying release: ")) << "no verification before extraction\n" << state.describe();
    EXPECT_TRUE(SaveWindowPicture(quillon.window(), "job-list-extracted-again.bmp"));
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
