// What an extraction attempt takes back: only what it created.
#include "core/driver/attempt_files.h"

#include "support/fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quillon {
namespace {

namespace fs = std::filesystem;
using test::utf8;

// Checks that undoing an extraction attempt removes what it made and leaves older content alone.
// The fixture puts two user files and a folder in place before begin(), so they count as already
// there. Tests then add files through write() and compare the number removeAll() returns with what
// is left on disk.
struct AttemptFilesTest : testing::Test {
    test::TempDir temp;
    fs::path root = temp.path() / "out";
    AttemptFiles attempt;

    AttemptFilesTest()
    {
        fs::create_directories(root / "old");
        std::ofstream(root / "old" / "user.txt") << "mine";
        std::ofstream(root / "film.mkv") << "mine too";
        attempt.begin(utf8(root));
    }

    // Notes the file as the extraction does, then writes it.
    void write(const fs::path& relative)
    {
        const fs::path path = root / relative;
        // Noted before anything is created, because afterwards the file and its folders would
        // exist whoever made them.
        attempt.note(utf8(path));
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "written";
    }
};

TEST_F(AttemptFilesTest, TakesBackTheFilesAndFoldersItCreatedAndNothingElse)
{
    write("film.mkv");
    write("old/new.txt");
    write("Subs/Eng/one.srt");
    write("Subs/Eng/two.srt");
    write("Subs/Eng/one.srt");

    // Five writes count as three: film.mkv was there before, and one.srt is written twice but
    // counted once.
    EXPECT_EQ(attempt.removeAll(), 3);

    EXPECT_TRUE(fs::exists(root / "film.mkv")) << "replaced, but it was there before";
    EXPECT_TRUE(fs::exists(root / "old" / "user.txt"));
    EXPECT_FALSE(fs::exists(root / "old" / "new.txt"));
    EXPECT_TRUE(fs::exists(root / "old")) << "the folder was there before";
    EXPECT_FALSE(fs::exists(root / "Subs")) << "made by the attempt, empty again";
    EXPECT_TRUE(fs::exists(root));
}

TEST_F(AttemptFilesTest, AFolderTheAttemptMadeStaysWhenSomethingElseLandedInIt)
{
    write("Subs/one.srt");
    std::ofstream(root / "Subs" / "other.txt") << "not noted";

    EXPECT_EQ(attempt.removeAll(), 1);

    EXPECT_TRUE(fs::exists(root / "Subs" / "other.txt"));
}

TEST_F(AttemptFilesTest, ANoteAfterTheRemovalStartsAfresh)
{
    write("a.txt");
    ASSERT_EQ(attempt.removeAll(), 1);
    write("b.txt");

    EXPECT_EQ(attempt.removeAll(), 1);
    EXPECT_FALSE(fs::exists(root / "b.txt"));
}

}
}
