// When the watch processes a release: found, told why it waits (a missing
// part, files still changing), started once settled, forgotten when it goes,
// skipped while it is as it was when processed.
#include "core/watch/watch_scheduler.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace quillon::watch {
namespace {

using std::chrono::seconds;

WallTime At(int second)
{
    return WallTime(seconds(1'000'000 + second));
}

// A release of one file of that size written at that second.
WatchEntry Release(const std::string& name, std::uint64_t size, int writtenAt)
{
    WatchEntry entry;
    entry.name = name;
    entry.snapshot.files.push_back({"a.rar", size, At(writtenAt)});
    return entry;
}

struct Look {
    int second;
    std::vector<WatchEntry> entries;
    std::map<std::string, std::string> gaps;  // what the release's parts say at that look
    std::vector<std::string> events;
};

struct ScheduleCase {
    const char* name;
    std::vector<Look> looks;
    std::map<std::string, ProcessedRelease> processedBefore = {};
};

class Schedule : public testing::TestWithParam<ScheduleCase> {};

TEST_P(Schedule, TellsAndStartsAsTheFilesArrive)
{
    ProcessedReleases processed;
    for (const auto& [name, record] : GetParam().processedBefore) {
        ReleaseSnapshot snapshot{{{"a.rar", record.size, record.newest}}};
        processed.remember(name, snapshot, record.result);
    }
    WatchScheduler scheduler(seconds(30), processed);
    for (const Look& look : GetParam().looks) {
        std::vector<std::string> events;
        for (const WatchEvent& event : scheduler.poll(look.entries, At(look.second), [&](const WatchEntry& entry) {
                 const auto gap = look.gaps.find(entry.name);
                 return gap == look.gaps.end() ? std::string() : gap->second;
             }))
            events.push_back(EventText(event));
        EXPECT_EQ(events, look.events) << "at second " << look.second;
    }
}

const ProcessedRelease kDone{100, At(-50), "All OK"};

INSTANTIATE_TEST_SUITE_P(Watch, Schedule, testing::Values(
    ScheduleCase{"WholeAtOnce_StartsWhenSettled", {
        {0, {Release("R", 100, -5)}, {}, {"found R", "waiting R: settling for 30 s"}},
        {5, {Release("R", 100, -5)}, {}, {}},
        {29, {Release("R", 100, -5)}, {}, {}},
        {30, {Release("R", 100, -5)}, {}, {"started R"}},
        {35, {}, {}, {}}}},
    // The last write is placed by the file's own time when it falls between
    // two looks: the settle counts from second 7, not from the look at 10.
    ScheduleCase{"Growing_SettleCountsFromTheLastWrite", {
        {0, {Release("R", 100, 0)}, {}, {"found R", "waiting R: settling for 30 s"}},
        {10, {Release("R", 200, 7)}, {}, {"waiting R: still growing"}},
        {36, {Release("R", 200, 7)}, {}, {}},
        {37, {Release("R", 200, 7)}, {}, {"started R"}}}},
    // A write time outside the window (a copy that keeps the original's
    // time) cannot place the write: it counts from the look that saw it.
    ScheduleCase{"OldWriteTime_CountsFromTheLookThatSawIt", {
        {0, {Release("R", 100, -900)}, {}, {"found R", "waiting R: settling for 30 s"}},
        {10, {Release("R", 200, -800)}, {}, {"waiting R: still growing"}},
        {39, {Release("R", 200, -800)}, {}, {}},
        {40, {Release("R", 200, -800)}, {}, {"started R"}}}},
    ScheduleCase{"MissingVolume_NeverStartsAndSaysWhich", {
        {0, {Release("R", 100, 0)}, {{"R", "volume 3 of 4 missing"}}, {"found R", "waiting R: volume 3 of 4 missing"}},
        {60, {Release("R", 100, 0)}, {{"R", "volume 3 of 4 missing"}}, {}},
        {600, {Release("R", 100, 0)}, {{"R", "volume 3 of 4 missing"}}, {}}}},
    ScheduleCase{"VolumeArrives_WaitsToSettleThenStarts", {
        {0, {Release("R", 100, 0)}, {{"R", "volume 2 missing"}}, {"found R", "waiting R: volume 2 missing"}},
        {5, {Release("R", 150, 4)}, {{"R", "volume 3 missing"}}, {"waiting R: volume 3 missing"}},
        {10, {Release("R", 200, 9)}, {}, {"waiting R: still growing"}},
        {39, {Release("R", 200, 9)}, {}, {"started R"}}}},
    ScheduleCase{"RemovedWhileWaiting_Forgotten", {
        {0, {Release("R", 100, 0), Release("S", 5, 0)}, {}, {"found R", "waiting R: settling for 30 s", "found S",
                                                              "waiting S: settling for 30 s"}},
        {5, {Release("S", 5, 0)}, {}, {"gone R: forgotten"}},
        {10, {Release("R", 100, 0), Release("S", 5, 0)}, {}, {"found R", "waiting R: settling for 30 s"}}}},
    ScheduleCase{"ProcessedBefore_ToldOnceNeverStarted", {
        {0, {Release("R", 100, -50)}, {}, {"found R: processed before (All OK)"}},
        {60, {Release("R", 100, -50)}, {}, {}}},
        {{"R", kDone}}},
    // A file taken out of a processed release (the film moved away) leaves it processed.
    ScheduleCase{"ProcessedThenShrunk_StillProcessed", {
        {0, {Release("R", 40, -50)}, {}, {"found R: processed before (All OK)"}}},
        {{"R", kDone}}},
    // A missing volume arriving makes a failed release new again.
    ScheduleCase{"ProcessedThenGrown_ProcessedAgain", {
        {0, {Release("R", 100, -50)}, {}, {"found R: processed before (Failed)"}},
        {5, {Release("R", 180, 4)}, {}, {"found R", "waiting R: settling for 30 s"}},
        {35, {Release("R", 180, 4)}, {}, {"started R"}}},
        {{"R", {100, At(-50), "Failed"}}}},
    ScheduleCase{"ProcessedThenWrittenAgain_ProcessedAgain", {
        {0, {Release("R", 100, 3)}, {}, {"found R", "waiting R: settling for 30 s"}}},
        {{"R", kDone}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WatchScheduler, AReleaseJustProcessedIsNotToldAsProcessedBefore)
{
    ProcessedReleases processed;
    WatchScheduler scheduler(seconds(30), processed);
    const auto whole = [](const WatchEntry&) { return std::string(); };
    scheduler.poll({Release("R", 100, 0)}, At(0), whole);
    ASSERT_EQ(scheduler.poll({Release("R", 100, 0)}, At(30), whole).size(), 1u);
    processed.remember("R", Release("R", 100, 0).snapshot, "All OK");
    EXPECT_TRUE(scheduler.poll({Release("R", 100, 0)}, At(31), whole).empty());
}

TEST(WatchScheduler, JudgesPartsOnlyWhenFilesChange)
{
    ProcessedReleases processed;
    WatchScheduler scheduler(seconds(30), processed);
    int judged = 0;
    const auto gapOf = [&](const WatchEntry&) {
        ++judged;
        return std::string("volume 2 missing");
    };
    scheduler.poll({Release("R", 100, 0)}, At(0), gapOf);
    scheduler.poll({Release("R", 100, 0)}, At(5), gapOf);
    scheduler.poll({Release("R", 100, 0)}, At(10), gapOf);
    EXPECT_EQ(judged, 1);
    scheduler.poll({Release("R", 150, 12)}, At(15), gapOf);
    EXPECT_EQ(judged, 2);
}

TEST(WatchScheduler, NextSettleEndIsTheEarliestOfTheWholeReleases)
{
    ProcessedReleases processed;
    WatchScheduler scheduler(seconds(30), processed);
    EXPECT_FALSE(scheduler.nextSettleEnd());
    scheduler.poll({Release("A", 1, 0), Release("B", 1, 0)}, At(0),
                   [](const WatchEntry& entry) { return entry.name == "A" ? "volume 2 missing" : ""; });
    scheduler.poll({Release("A", 1, 0), Release("B", 2, 3)}, At(4), [](const WatchEntry&) { return ""; });
    EXPECT_EQ(scheduler.nextSettleEnd(), At(3) + seconds(30));
}

}
}
