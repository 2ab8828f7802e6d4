// The accepted and volume extension lists and their unanchored comma test.
#include "core/rows/extension_lists.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quillon {
namespace {

// Checks two comma-separated extension lists and the three path tests that go with them. The first
// test pins the size, order and ends of each list. The table then puts every path through all
// three tests, so a path that one list holds and the other lacks shows up as differing flags in
// one row.
TEST(ExtensionLists, HoldTheirEntriesInOrder)
{
    const std::string& accepted = AcceptedExtensions();
    // A comma closes each entry, the last one too: rar, the 31 entries r00 to r30, then 000, 001
    // and zip make 35.
    EXPECT_EQ(std::count(accepted.begin(), accepted.end(), ','), 35);
    EXPECT_TRUE(accepted.starts_with("rar,r00,r01,"));
    EXPECT_TRUE(accepted.ends_with(",r29,r30,000,001,zip,"));

    const std::string& volumes = VolumeExtensions();
    // rar, r00 to r99, 000 to 120 and s00 to s99 make 1 + 100 + 121 + 100 = 322.
    EXPECT_EQ(std::count(volumes.begin(), volumes.end(), ','), 322);
    EXPECT_TRUE(volumes.starts_with("rar,r00,"));
    EXPECT_NE(volumes.find(",r99,000,001,"), std::string::npos);
    EXPECT_NE(volumes.find(",119,120,s00,"), std::string::npos);
    EXPECT_TRUE(volumes.ends_with(",s98,s99,"));
}

struct ExtensionCase {
    const char* name;
    const char* path;
    bool accepted;
    bool droppable;
    bool volume;
};

class ExtensionRules : public testing::TestWithParam<ExtensionCase> {};

TEST_P(ExtensionRules, FollowTheCommaListTest)
{
    const ExtensionCase& c = GetParam();
    EXPECT_EQ(IsAcceptedExtension(c.path), c.accepted);
    EXPECT_EQ(IsDroppable(c.path), c.droppable);
    EXPECT_EQ(IsVolumeExtension(c.path), c.volume);
}

// Only the end of an entry has to match: "ar," is found inside "rar," and "0," inside "r00,",
// while "ra," occurs nowhere. A path without an extension is refused by the first test yet passes
// the other two.
INSTANTIATE_TEST_SUITE_P(Paths, ExtensionRules, testing::Values(
    ExtensionCase{"Rar", "movie.rar", true, true, true},
    ExtensionCase{"UpperCaseZip", "archive.ZIP", true, true, false},
    ExtensionCase{"OldVolume", "movie.r12", true, true, true},
    ExtensionCase{"VolumeBeyondAccepted", "x.r31", false, false, true},
    ExtensionCase{"NumberedVolume", "movie.001", true, true, true},
    ExtensionCase{"HighNumberedVolume", "movie.120", false, false, true},
    ExtensionCase{"BeyondNumberedVolumes", "movie.121", false, false, false},
    ExtensionCase{"SVolume", "movie.s07", false, false, true},
    ExtensionCase{"TailOfRar", "x.ar", true, true, true},
    ExtensionCase{"TailOfNumber", "x.0", true, true, true},
    ExtensionCase{"NoExtension", "README", false, true, true},
    ExtensionCase{"Text", "notes.txt", false, false, false},
    ExtensionCase{"Nfo", "movie.nfo", false, false, false},
    ExtensionCase{"PrefixOfEntryOnly", "movie.ra", false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}
}
