// The watch's memory of processed releases: what counts as unchanged, and
// its file surviving any name.
#include "core/watch/processed_releases.h"

#include "support/temp_dir.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace quillon::watch {
namespace {

// Exercises the memory of processed releases, first in the program and then on disk. remember()
// stores a release's size, newest write time and result under its name, and covering() compares
// them with how the release looks now. text() and parse() carry the records out and back, and
// keepOnly() drops the names not given to it. The last test handles the state files themselves,
// where StateFileFor gives the path that the write and read functions use.
WallTime At(int second)
{
    return WallTime(std::chrono::seconds(1'000'000 + second));
}

ReleaseSnapshot Snapshot(std::initializer_list<std::pair<std::uint64_t, int>> files)
{
    ReleaseSnapshot snapshot;
    // Files are named by position, f0, f1 and so on, so equal lists give equal snapshots.
    int index = 0;
    for (const auto& [size, second] : files)
        snapshot.files.push_back({"f" + std::to_string(index++), size, At(second)});
    return snapshot;
}

struct CoverCase {
    const char* name;
    ReleaseSnapshot now;
    bool covered;
};

class Covering : public testing::TestWithParam<CoverCase> {};

TEST_P(Covering, OnlyGrowthOrNewWritesMakeItNew)
{
    ProcessedReleases processed;
    // Remembers 150 bytes in all with the newest write at second 20; the cases are measured
    // against these two values.
    processed.remember("R", Snapshot({{100, 10}, {50, 20}}), "All OK");
    EXPECT_EQ(processed.covering("R", GetParam().now) != nullptr, GetParam().covered);
    EXPECT_EQ(processed.covering("Other", GetParam().now), nullptr);
}

// FileTakenAway has 100 bytes and newest write 10, both within the record. FileAdded reaches 151
// bytes, so it is new although its own time is old. A write at second 21 is enough at the same
// size, and a later write counts even when the release has shrunk to 10 bytes.
INSTANTIATE_TEST_SUITE_P(Watch, Covering, testing::Values(
    CoverCase{"AsProcessed", Snapshot({{100, 10}, {50, 20}}), true},
    CoverCase{"FileTakenAway", Snapshot({{100, 10}}), true},
    CoverCase{"FileAdded", Snapshot({{100, 10}, {50, 20}, {1, 5}}), false},
    CoverCase{"FileWrittenAgainSameSize", Snapshot({{100, 10}, {50, 21}}), false},
    CoverCase{"SmallerButNewer", Snapshot({{10, 30}}), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WatchState, TextKeepsEveryNameAndResult)
{
    ProcessedReleases processed;
    // Tabs separate the fields and line breaks the records, so both must be escaped in the text,
    // and so must the backslash.
    const std::vector<std::string> names{"Plain.Release-GRP", "tab\there", "line\nbreak", "back\\slash", "Фильм"};
    for (const std::string& name : names)
        processed.remember(name, Snapshot({{123456789012, 7}}), "Failed\tor\\not");
    // The watched folder's path goes into the text too, and a tab in it must not upset the
    // records.
    const ProcessedReleases read = ProcessedReleases::parse(processed.text("/watched\tfolder"));
    EXPECT_EQ(read.records(), processed.records());
    ASSERT_EQ(read.records().size(), names.size());
    EXPECT_EQ(read.records().at("tab\there").result, "Failed\tor\\not");
    EXPECT_EQ(read.records().at("Фильм").newest, At(7));
}

TEST(WatchState, LinesThatDoNotParseArePassedOver)
{
    // A record is size, time, result and name, separated by tabs. The heading, the free text, the
    // size "x" and the empty name are each passed over without losing the good line between them.
    const ProcessedReleases read = ProcessedReleases::parse(
        "quillon watched folder\t/x\n12\t5\tAll OK\tGood\nnot a record\nx\t5\tAll OK\tBadSize\n12\t5\tAll OK\t\n");
    ASSERT_EQ(read.records().size(), 1u);
    EXPECT_EQ(read.records().begin()->first, "Good");
}

TEST(WatchState, KeepOnlyDropsReleasesGone)
{
    ProcessedReleases processed;
    processed.remember("A", Snapshot({{1, 1}}), "All OK");
    processed.remember("B", Snapshot({{1, 1}}), "All OK");
    // The return value says whether a record was dropped. A name without a record, such as C,
    // makes no difference.
    EXPECT_FALSE(processed.keepOnly({"A", "B", "C"}));
    EXPECT_TRUE(processed.keepOnly({"B"}));
    EXPECT_EQ(processed.records().size(), 1u);
    EXPECT_TRUE(processed.records().contains("B"));
}

TEST(WatchState, OneFilePerWatchedFolderWrittenWhole)
{
    test::TempDir dir;
    // Neither of these two folders exists yet, so the first write has to create both.
    const std::string settings = test::utf8(dir.path() / "made" / "on demand");
    const std::string first = StateFileFor(settings, "/downloads/a");
    const std::string second = StateFileFor(settings, "/downloads/b");
    EXPECT_NE(first, second);
    // A state file that does not exist reads as empty text.
    EXPECT_EQ(ReadStateFile(first), "");
    ASSERT_TRUE(WriteStateFile(first, "one\n"));
    ASSERT_TRUE(WriteStateFile(first, "two\n"));
    // The second write replaces the first instead of adding to it.
    EXPECT_EQ(ReadStateFile(first), "two\n");
    EXPECT_EQ(ReadStateFile(second), "");
}

}
}
