// Nested archives in the real main window: a release whose RAR set holds a
// ZIP holding a RAR set, processed to All OK in place with cleanup; the
// information box tells each nested archive before its own lines, and a
// picture of the window is left with them.
#include "quillon_session.h"
#include "stored_settings.h"

#include "support/fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace quillon::test {
namespace {

namespace fs = std::filesystem;

constexpr int kProcess = 1060;
constexpr const char* kAllOk = "456";
constexpr std::size_t kState = 0, kStatus = 1;

TEST(NestedWindow, ReleaseHoldingAZipHoldingARarSetEndsWithTheFinalFiles)
{
    StoredSettingsLock settingsOwner;
    StoredSettings stored([](settings::SettingsRecord& s) {
        s.PresetsStartAtonce = 0;
        s.CloseOnOk = 0;
        s.InfoBoxShowLevel = 2;
        s.Nested = 1;
        s.CleanupForAll = 0;
        s.DeleteToRecycleBin = 0;
    });
    TempDir dir;
    const fs::path release = dir.path() / "Nested.Release-GRP";
    fs::copy(fixturePath("nested/Nested.Release-GRP"), release, fs::copy_options::recursive);

    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    ASSERT_TRUE(quillon.send("drop " + Utf8(release) + "*"));
    ASSERT_EQ(quillon.state().rows.size(), 1u);
    ASSERT_TRUE(quillon.send("click 0 3"));
    ASSERT_TRUE(quillon.send("press " + std::to_string(kProcess)));
    ASSERT_TRUE(quillon.waitUntilIdle());

    const ProgramState state = quillon.state();
    ASSERT_EQ(state.rows.size(), 1u);
    EXPECT_EQ(state.rows[0][kState], kAllOk) << state.rows[0][kStatus] << "\n" << state.describe();
    EXPECT_TRUE(state.hasInfo(209, "Extracting nested archive: bundle.zip")) << state.describe();
    EXPECT_TRUE(state.hasInfo(209, "Extracting nested archive: Set\\inner.part1.rar")) << state.describe();
    EXPECT_TRUE(state.hasInfo(201, "Deleted nested archive: bundle.zip")) << state.describe();
    EXPECT_TRUE(SaveWindowPicture(quillon.window(), "main-window-nested.bmp"));

    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(release))
        if (entry.is_regular_file())
            left.push_back(entry.path().lexically_relative(release).generic_string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Set/Nested.Film.mkv", "nested.release-grp.nfo", "notes.txt"}));
    ASSERT_TRUE(quillon.send("close"));
    EXPECT_EQ(quillon.waitForExit(), 0);
}

}
}
