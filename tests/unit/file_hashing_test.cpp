// The parallel hashing of the verify pass, run under ThreadSanitizer: files
// hashed on several threads come back in order and exact, the observer hears
// of them on the checking thread only, an abort stops every thread, and a
// whole check of a damaged release finds what the serial pass found.
#include "core/repair/file_hashing.h"
#include "core/repair/release_check.h"

#include "support/fixtures.h"
#include "support/par2_release.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quillon::repair {
namespace {

using test::FolderContents;
using test::Par2ReleaseCopy;
using test::utf8;

// Checks that it is called on the thread that made it and that each stage's
// progress only grows; asks to abort once `abortAfterBytes` bytes are reported.
class ThreadRecordingObserver : public CheckObserver {
public:
    void onStage(CheckStage) override
    {
        checkCaller();
        done = 0;
    }
    void onProgress(std::uint64_t d, std::uint64_t t) override
    {
        checkCaller();
        EXPECT_GE(d, done);
        EXPECT_LE(d, t);
        done = d;
        total = t;
    }
    bool abortRequested() const override
    {
        checkCaller();
        return abortAfterBytes && done >= *abortAfterBytes;
    }

    std::uint64_t done = 0;
    std::uint64_t total = 0;
    std::optional<std::uint64_t> abortAfterBytes;

private:
    void checkCaller() const
    {
        EXPECT_EQ(std::this_thread::get_id(), checker_) << "observer called off the checking thread";
    }
    const std::thread::id checker_ = std::this_thread::get_id();
};

// Files of sizes around the read piece, more of them than there are cores.
std::vector<std::string> MakeFiles(const std::filesystem::path& folder)
{
    const std::size_t sizes[] = {
        0, 1, kWholeFilePiece - 1, kWholeFilePiece, kWholeFilePiece + 1, 3 * kWholeFilePiece + 7, 64, 5000};
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        std::string bytes(sizes[i], '\0');
        for (std::size_t b = 0; b < bytes.size(); ++b)
            bytes[b] = static_cast<char>((b * 131 + i * 7) >> 3);
        const auto path = folder / ("file" + std::to_string(i));
        test::WriteBytes(path, bytes);
        paths.push_back(utf8(path));
    }
    return paths;
}

TEST(FileHashing, EveryFileExactAndInOrder_ObserverOnTheCheckingThread)
{
    test::TempDir temp;
    std::vector<std::string> paths = MakeFiles(temp.path());
    paths.insert(paths.begin() + 3, utf8(temp.path() / "absent"));
    ThreadRecordingObserver observer;
    CheckProgress progress(observer, 0);

    const auto hashes = HashFiles(paths, progress);

    ASSERT_TRUE(hashes);
    ASSERT_EQ(hashes->size(), paths.size());
    std::uint64_t all = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        const FileHash& hash = (*hashes)[i];
        if (i == 3) {
            EXPECT_EQ(hash.outcome, ReadOutcome::Unreadable);
            continue;
        }
        const std::string bytes = test::ReadBytes(std::filesystem::path(paths[i]));
        EXPECT_EQ(hash.outcome, ReadOutcome::Done);
        EXPECT_EQ(hash.size, bytes.size());
        EXPECT_EQ(hash.md5, Md5Of(bytes.data(), bytes.size()));
        all += bytes.size();
    }
    EXPECT_EQ(observer.total, all);
    EXPECT_EQ(observer.done, all);
}

TEST(FileHashing, AbortStopsTheThreadsAndGivesNothing)
{
    test::TempDir temp;
    const std::vector<std::string> paths = MakeFiles(temp.path());
    ThreadRecordingObserver observer;
    observer.abortAfterBytes = 1;
    CheckProgress progress(observer, 0);

    EXPECT_FALSE(HashFiles(paths, progress));
}

TEST(FileHashing, DamagedMissingAndMisnamedVolumes_FoundAndRepairedAsOnOneThread)
{
    test::TempDir temp;
    Par2ReleaseCopy release(temp.path() / "Par2.Release-GRP");
    const auto original = FolderContents(release.folder());
    release.flip(release.volume(1), 100, 1);
    std::filesystem::remove(release.volume(4));
    // A copy of volume 3 with its start intact but damage further on is
    // hashed too and passed over for the whole one.
    std::string decoy = test::ReadBytes(release.volume(3));
    decoy[decoy.size() - 10] ^= 1;
    test::WriteBytes(release.file("0-copy.bin"), decoy);
    std::filesystem::rename(release.volume(3), release.file("z-renamed.bin"));
    ThreadRecordingObserver observer;

    const CheckResult result = CheckRelease(utf8(release.folder()), release.checkFiles(), true, observer);

    EXPECT_EQ(result.verdict, CheckVerdict::Repaired) << result.failure;
    EXPECT_EQ(result.damaged, std::vector<std::string>{utf8(release.volume(1))});
    EXPECT_EQ(result.missing, std::vector<std::string>{utf8(release.volume(4))});
    ASSERT_EQ(result.renamed.size(), 1u);
    EXPECT_EQ(result.renamed[0], std::make_pair(utf8(release.file("z-renamed.bin")), utf8(release.volume(3))));
    std::filesystem::remove(release.file("0-copy.bin"));
    EXPECT_EQ(FolderContents(release.folder()), original);
}

}
}
