/*
 * Runs CheckRelease on a fresh copy of a PAR2 release, after damaging, renaming or removing
 * volumes, and compares the result and the folder's bytes with what was there before. Most of the
 * proof lies in folder snapshots: a repair must bring back the original exactly, and a failed,
 * refused or aborted run must leave the folder as it found it. An observer passed into the check
 * records the stages, checks the progress figures and can ask for an abort at a chosen point.
 * Snapshots of a damaged folder have to be taken after the damage and before the check.
 */
#include "core/repair/release_check.h"
#include "support/fixtures.h"
#include "support/par2_release.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace quillon::repair {
namespace {

using test::FolderContents;
using test::Par2ReleaseCopy;
using test::ReadBytes;
using test::utf8;

// Progress is kept per stage: the number of stages seen so far is the key into lastDone, so the
// done count may start again from 0 in a new stage but may not fall within one. The EXPECT calls
// here fail whichever test is running.
class RecordingObserver : public CheckObserver {
public:
    void onStage(CheckStage stage) override { stages.push_back(stage); }
    void onProgress(std::uint64_t done, std::uint64_t total) override
    {
        EXPECT_LE(done, total);
        EXPECT_GE(done, lastDone[stages.size()]);
        lastDone[stages.size()] = done;
        ++progressCalls;
        // Calls are counted across all stages. With abortAfterCalls at 1 and abortInStage at
        // Repairing, the calls made while verifying pass the count but not the stage, so the abort
        // comes at the first progress of the repair. Once set, aborting stays set.
        if (abortAfterCalls && progressCalls >= *abortAfterCalls && (!abortInStage || stages.back() == *abortInStage))
            aborting = true;
    }
    bool abortRequested() const override { return aborting; }

    std::vector<CheckStage> stages;
    std::map<std::size_t, std::uint64_t> lastDone;
    int progressCalls = 0;
    std::optional<int> abortAfterCalls;
    std::optional<CheckStage> abortInStage;
    bool aborting = false;
};

class ReleaseCheckTest : public ::testing::Test {
protected:
    // The members depend on their declaration order: temp must exist before release is copied into
    // it, and original is read from that copy before a test changes it.
    ReleaseCheckTest() : release(temp.path() / "Par2.Release-GRP"), original(FolderContents(release.folder())) {}

    CheckResult check(bool repair = true) { return CheckRelease(utf8(release.folder()), release.checkFiles(), repair, observer); }
    std::string path(const std::filesystem::path& p) const { return utf8(p); }
    std::string volumePath(int n) const { return utf8(release.volume(n)); }

    test::TempDir temp;
    Par2ReleaseCopy release;
    std::map<std::string, std::string> original;
    RecordingObserver observer;
};

// One kind of damage and the result expected from it. The volume numbers are turned into paths and
// compared in order, so they must be listed as the check reports them.
struct RepairCase {
    const char* name;
    std::function<void(const Par2ReleaseCopy&)> damage;
    CheckVerdict verdict;
    std::vector<int> damaged;  // volume numbers
    std::vector<int> missing;
    std::uint64_t blocksNeeded;
};

// The block counts follow from blocks of 8192 bytes, 13 in each of volumes 1 to 3 and 7 in volume
// 4. Bytes 8190 to 8193 touch two blocks; a volume cut to 40000 bytes keeps four whole blocks and
// loses 9; volume 4 missing and one bad block make 7 + 1 = 8. Appended bytes cost no block, yet
// the volume counts as damaged.
const RepairCase kRepairCases[] = {
    {"Whole", [](const Par2ReleaseCopy&) {}, CheckVerdict::Whole, {}, {}, 0},
    {"OneDamagedVolume", [](const Par2ReleaseCopy& r) { r.flip(r.volume(2), 50000, 100); }, CheckVerdict::Repaired,
        {2}, {}, 1},
    {"DamageAcrossTwoBlocks", [](const Par2ReleaseCopy& r) { r.flip(r.volume(1), 8190, 4); },
        CheckVerdict::Repaired, {1}, {}, 2},
    {"OneMissingVolume", [](const Par2ReleaseCopy& r) { std::filesystem::remove(r.volume(3)); },
        CheckVerdict::Repaired, {}, {3}, 13},
    {"MissingAndDamaged",
        [](const Par2ReleaseCopy& r) {
            std::filesystem::remove(r.volume(4));
            r.flip(r.volume(1), 0, 1);
        },
        CheckVerdict::Repaired, {1}, {4}, 8},
    {"TwoMissingVolumesTooMuch",
        [](const Par2ReleaseCopy& r) {
            // Two volumes need 26 blocks, more than the 20 that the recovery files hold.
            std::filesystem::remove(r.volume(1));
            std::filesystem::remove(r.volume(2));
        },
        CheckVerdict::NotRepairable, {}, {1, 2}, 26},
    {"BytesAppendedToAVolume",
        [](const Par2ReleaseCopy& r) { test::WriteBytes(r.volume(2), ReadBytes(r.volume(2)) + std::string(100, 'x')); },
        CheckVerdict::Repaired, {2}, {}, 0},
    {"CutShortVolume",
        [](const Par2ReleaseCopy& r) { std::filesystem::resize_file(r.volume(2), 40000); },
        CheckVerdict::Repaired, {2}, {}, 9},
};

class RepairCaseTest : public ReleaseCheckTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(RepairCaseTest, VerdictFindingsAndFilesAfterwards)
{
    const RepairCase& c = GetParam();
    c.damage(release);
    // Taken after the damage, so that a check that cannot repair is measured against what it was
    // given.
    const auto damagedFolder = FolderContents(release.folder());

    const CheckResult result = check();

    EXPECT_EQ(result.verdict, c.verdict) << result.failure;
    std::vector<std::string> damaged, missing;
    for (int n : c.damaged)
        damaged.push_back(volumePath(n));
    for (int n : c.missing)
        missing.push_back(volumePath(n));
    EXPECT_EQ(result.damaged, damaged);
    EXPECT_EQ(result.missing, missing);
    EXPECT_TRUE(result.renamed.empty());
    EXPECT_EQ(result.blocksNeeded, c.blocksNeeded);
    // The recovery volumes vol00+08 and vol08+12 hold 8 and 12 blocks, whatever the damage.
    EXPECT_EQ(result.blocksAvailable, 20u);
    EXPECT_FALSE(result.lines.empty());
    if (c.verdict == CheckVerdict::NotRepairable) {
        // Nothing touched: every file byte for byte as before.
        EXPECT_EQ(FolderContents(release.folder()), damagedFolder);
        // The Repairing stage must not even be announced when the blocks do not suffice.
        EXPECT_EQ(observer.stages, std::vector<CheckStage>{CheckStage::Verifying});
    } else {
        // Every volume byte-exact again, and nothing left beside them.
        EXPECT_EQ(FolderContents(release.folder()), original);
    }
    if (c.verdict == CheckVerdict::Repaired) {
        EXPECT_EQ(observer.stages, (std::vector<CheckStage>{CheckStage::Verifying, CheckStage::Repairing}));
    }
}

INSTANTIATE_TEST_SUITE_P(Par2, RepairCaseTest, ::testing::ValuesIn(kRepairCases),
    [](const ::testing::TestParamInfo<RepairCase>& info) { return std::string(info.param.name); });

TEST_F(ReleaseCheckTest, RenamedVolume_GetsItsNameBack)
{
    // The new name says nothing about the volume, so it can only be matched by its content. That
    // is why no block is needed and the volume is not reported missing.
    const auto misnamed = release.file("downloaded-3f2a.bin");
    std::filesystem::rename(release.volume(2), misnamed);

    const CheckResult result = check();

    EXPECT_EQ(result.verdict, CheckVerdict::Repaired) << result.failure;
    ASSERT_EQ(result.renamed.size(), 1u);
    EXPECT_EQ(result.renamed[0], std::make_pair(path(misnamed), volumePath(2)));
    EXPECT_TRUE(result.missing.empty());
    EXPECT_EQ(result.blocksNeeded, 0u);
    EXPECT_EQ(FolderContents(release.folder()), original);
}

TEST_F(ReleaseCheckTest, RepairOff_DamageFoundAndNothingWritten)
{
    release.flip(release.volume(3), 1000, 8);
    const auto damagedFolder = FolderContents(release.folder());

    const CheckResult result = check(false);

    // One block of the 20 at hand would mend it, but with repair off the verdict is still
    // NotRepairable.
    EXPECT_EQ(result.verdict, CheckVerdict::NotRepairable);
    EXPECT_EQ(result.damaged, std::vector<std::string>{volumePath(3)});
    EXPECT_EQ(result.blocksNeeded, 1u);
    EXPECT_EQ(FolderContents(release.folder()), damagedFolder);
}

struct UnsafeName {
    const char* name;
    const char* target;  // same length as part4's name
};

class UnsafeNameTest : public ReleaseCheckTest, public ::testing::WithParamInterface<UnsafeName> {};

TEST_P(UnsafeNameTest, FailsAndWritesNothing)
{
    release.renameInSet("par2.release-grp.part4.rar", GetParam().target);
    // With part4 gone, a repair would have to create a file under the rewritten name; otherwise
    // there would be nothing to write and the test would prove little.
    std::filesystem::remove(release.volume(4));
    const auto before = FolderContents(release.folder());
    const auto outsideBefore = FolderContents(temp.path());

    const CheckResult result = check();

    EXPECT_EQ(result.verdict, CheckVerdict::Failed);
    EXPECT_NE(result.failure.find("outside the release folder"), std::string::npos) << result.failure;
    EXPECT_EQ(FolderContents(release.folder()), before);
    EXPECT_EQ(FolderContents(temp.path()), outsideBefore);
    // The absolute target lies outside the temporary folder, so the snapshots above cannot show
    // it.
    EXPECT_FALSE(std::filesystem::exists("/tmp/escape-of-the-pt4.rar"));
}

INSTANTIATE_TEST_SUITE_P(Par2, UnsafeNameTest,
    ::testing::Values(UnsafeName{"Parent", "../escape-of-the-part4.rar"},
        UnsafeName{"Absolute", "/tmp/escape-of-the-pt4.rar"}, UnsafeName{"Subfolder", "sub/escape-of-the-part.rar"},
        UnsafeName{"Drive", "C:escape-of-the-part44.rar"}, UnsafeName{"Backslash", "..\\escape-of-the-part4.rar"}),
    [](const ::testing::TestParamInfo<UnsafeName>& info) { return std::string(info.param.name); });

// Symbolic links need a privilege on Windows; natively they show the rule.
#ifndef _WIN32
TEST_F(ReleaseCheckTest, LinkInTheFolder_FailsAndTheFileOutsideStays)
{
    const auto outside = temp.path() / "outside.bin";
    std::filesystem::copy_file(release.volume(2), outside);
    // Cut to 5000 bytes, the file behind the link looks like a damaged volume, which gives a
    // repair a reason to write through the link.
    test::WriteBytes(outside, ReadBytes(outside).substr(0, 5000));
    std::filesystem::remove(release.volume(2));
    std::filesystem::create_symlink(outside, release.volume(2));
    const std::string outsideBytes = ReadBytes(outside);

    const CheckResult result = check();

    EXPECT_EQ(result.verdict, CheckVerdict::Failed);
    EXPECT_EQ(result.failure, volumePath(2) + " is a link");
    EXPECT_EQ(ReadBytes(outside), outsideBytes);
    EXPECT_TRUE(std::filesystem::is_symlink(release.volume(2)));
}
#endif

TEST_F(ReleaseCheckTest, NoReadableSet_LeavesTheReleaseUnverified)
{
    ReleaseCheckFiles files;
    // A RAR volume passed as a PAR2 file: it holds no set, and no SFV list is given to fall back
    // on.
    files.par2.push_back(volumePath(1));
    const CheckResult result = CheckRelease(utf8(release.folder()), files, true, observer);
    EXPECT_EQ(result.verdict, CheckVerdict::Unverified);
    EXPECT_FALSE(result.failure.empty());
}

TEST_F(ReleaseCheckTest, AbortWhileVerifying_NothingTouched)
{
    observer.abortAfterCalls = 1;
    EXPECT_EQ(check().verdict, CheckVerdict::Aborted);
    EXPECT_EQ(FolderContents(release.folder()), original);
}

TEST_F(ReleaseCheckTest, AbortWhileRepairing_OriginalsStayAndNoPassingFileIsLeft)
{
    // 13 missing blocks and one damaged make 14 of 20, so the repair does start and can be aborted
    // midway.
    std::filesystem::remove(release.volume(3));
    release.flip(release.volume(1), 100, 1);
    const auto damagedFolder = FolderContents(release.folder());
    observer.abortAfterCalls = 1;
    observer.abortInStage = CheckStage::Repairing;

    EXPECT_EQ(check().verdict, CheckVerdict::Aborted);
    EXPECT_EQ(FolderContents(release.folder()), damagedFolder);
}

TEST_F(ReleaseCheckTest, ProgressOfAWholeSetReachesItsTotal)
{
    std::uint64_t lastDone = 0, lastTotal = 0;
    // Overrides the recording onProgress, so only the last pair of figures is kept. Both pointers
    // must be set before the check runs.
    struct : RecordingObserver {
        std::uint64_t* done;
        std::uint64_t* total;
        void onProgress(std::uint64_t d, std::uint64_t t) override
        {
            *done = d;
            *total = t;
        }
    } counting;
    counting.done = &lastDone;
    counting.total = &lastTotal;
    EXPECT_EQ(CheckRelease(utf8(release.folder()), release.checkFiles(), true, counting).verdict, CheckVerdict::Whole);
    // Without a lower bound, a check that never reported progress would pass with 0 equal to 0.
    EXPECT_GT(lastTotal, 350000u);
    EXPECT_EQ(lastDone, lastTotal);
}

}
}
