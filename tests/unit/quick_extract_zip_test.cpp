// The quick-extract window's ZIP worker with real archives copied next to a
// temporary target: what is written, what is left of a failed or cancelled
// entry, which entries are not processed, and what reaches the window.
#include "quick_extract_test_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace quillon::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

TEST(QuickZipWorker, ExtractToWritesEveryEntryIntoTheNewFolder)
{
    TempDir temp;
    const std::string archive = CopyFixtures(temp.path(), {{"zip/deflate.zip", "a.zip"}})[0];
    QuickExtractTestHost window(kQuickExtractTo, archive);

    EXPECT_EQ(window.RunToTheEnd(), QuickExtractClose::Ok);

    const std::filesystem::path folder = temp.path() / "a";
    // Sorted by path, as FilesBelow returns them; the file labels further down follow the order in
    // which the worker took the entries, so the two lists differ.
    const std::vector<std::string> written{"data.bin", "readme.txt", "sub/deeper/table.csv", "sub/notes.txt"};
    EXPECT_THAT(FilesBelow(folder), ElementsAreArray(written));
    std::uint64_t size = 0;
    // The expected total is summed from the files on disk, which ties both counters to unpacked
    // bytes rather than to the size of the archive.
    for (const std::string& file : written)
        size += std::filesystem::file_size(folder / file);
    EXPECT_EQ(window.progress().archiveTotal, size);
    EXPECT_EQ(window.progress().archiveDone, size);
    EXPECT_THAT(window.fileLabels, ElementsAre("readme.txt", "data.bin", "sub/notes.txt", "sub/deeper/table.csv"));
    // The archive is listed even though this keyword has no cleanup. Being on the list does not
    // delete it; withCleanup() separates the two cases.
    EXPECT_THAT(window.deleteList(), ElementsAre(archive));
    EXPECT_THAT(window.errors(), IsEmpty());
}

TEST(QuickZipWorker, WithCleanupDeletesTheArchiveOnly)
{
    TempDir temp;
    const std::string archive = CopyFixtures(temp.path(), {{"zip/bzip2.zip", "b.zip"}})[0];
    QuickExtractTestHost window(kQuickExtractHereWithCleanup, archive);

    EXPECT_EQ(window.RunToTheEnd(), QuickExtractClose::Ok);

    // The exact list checks two things at once: "b.zip" is gone, and the files extracted beside it
    // survive the cleanup.
    EXPECT_THAT(FilesBelow(temp.path()), ElementsAre("readme.txt", "sub/deeper/table.csv", "sub/notes.txt"));
    EXPECT_THAT(window.cleanupFailures(), IsEmpty());
}

TEST(QuickZipWorker, ThirdEntryDamagedEndsTheArchiveAndKeepsIt)
{
    TempDir temp;
    const std::string archive = CopyFixtures(temp.path(), {{"zip/third-damaged.zip", "third.zip"}})[0];
    QuickExtractTestHost window(kQuickExtractHereWithCleanup, archive);

    EXPECT_EQ(window.RunToTheEnd(), QuickExtractClose::Ok);

    // This text has no full stop at the end, unlike the one for an archive that cannot be opened,
    // which QuickZipOpen expects. The comparison is exact, so the two must not be merged.
    EXPECT_THAT(window.errors(), ElementsAre(ReportInfo{archive, archive + ": Damaged or not a zip file", {}, 0}));
    // The two entries before the damage stay, and nothing is left of "three.bin", although its
    // label below shows that work on it had begun.
    EXPECT_THAT(FilesBelow(temp.path()), ElementsAre("one.txt", "third.zip", "two.txt"));
    EXPECT_THAT(window.fileLabels, ElementsAre("one.txt", "two.txt", "three.bin"));
    // The archive was put on the delete list and is still on disk, so it is the listed error that
    // holds the cleanup back, not an empty list.
    EXPECT_THAT(window.deleteList(), ElementsAre(archive));
}

TEST(QuickZipWorker, CancelDuringALargeEntryRemovesItAndEnds)
{
    TempDir temp;
    const std::string archive = CopyFixtures(temp.path(), {{"zip/large.zip", "large.zip"}})[0];
    QuickExtractTestHost window(kQuickExtractHereWithCleanup, archive);
    // The host answers yes to the first cancel check at which archiveDone has reached 2,097,152
    // bytes. The counter may have passed that value by then, hence the "at least" comparison at
    // the end.
    window.cancelAfterBytes = 2 * 1024 * 1024;

    EXPECT_EQ(window.RunToTheEnd(), QuickExtractClose::Cancel);

    EXPECT_THAT(FilesBelow(temp.path()), ElementsAre("large.zip"));
    EXPECT_THAT(window.fileLabels, ElementsAre("large.bin"));
    EXPECT_GE(window.progress().archiveDone, 2u * 1024 * 1024);
}

// A window whose worker, once it has written the given bytes, waits at its
// next cancel check until the window thread has acted.
class MetAtWorkWindow : public QuickExtractTestHost {
public:
    MetAtWorkWindow(const std::string& archive, std::uint64_t bytes)
        : QuickExtractTestHost(kQuickExtractHereWithCleanup, archive), bytes_(bytes)
    {
    }

    // Runs on the worker's thread. The byte count is tested first, so early checks do not use up
    // the one meeting; exchange then lets a single check through, because a promise can be
    // fulfilled, and its future fetched, only once.
    bool cancelRequested() const override
    {
        if (progress().archiveDone >= bytes_ && !met_.exchange(true)) {
            atWork_.set_value();
            // The time limit keeps the worker from hanging for good if the window thread never
            // answers.
            acted_.get_future().wait_for(std::chrono::seconds(60));
        }
        // Asked after the wait, so a cancel requested during the meeting is seen by this same
        // check. Calling the base class directly also bypasses the host's cancel triggers and its
        // plain, unsynchronised question counter.
        return QuickExtraction::cancelRequested();
    }

    // False when the worker did not get that far within a minute.
    bool waitUntilAtWork() { return atWork_.get_future().wait_for(std::chrono::seconds(60)) == std::future_status::ready; }
    // May be called once per window; a second set_value would throw.
    void letTheWorkerGoOn() { acted_.set_value(); }

private:
    std::uint64_t bytes_;
    // Mutable, like the promises, because the meeting takes place inside a const method. One
    // promise signals from worker to window thread, the other back.
    mutable std::atomic<bool> met_{false};
    mutable std::promise<void> atWork_;
    mutable std::promise<void> acted_;
};

// Cancel is pressed on the window thread while the worker runs on its own,
// and the timers read the counters meanwhile.
TEST(QuickZipWorker, CancelFromTheWindowThreadStopsTheWorkerOnItsThread)
{
    TempDir temp;
    const std::string archive = CopyFixtures(temp.path(), {{"zip/large.zip", "large.zip"}})[0];
    MetAtWorkWindow window(archive, 1024 * 1024);

    // Starts with a value the test does not expect, so Done at the end shows that the worker
    // returned it. The variable is shared without a lock and is read only after join().
    QuickExtractEnd end = QuickExtractEnd::NeedPassword;
    std::thread worker([&] { end = RunQuickZipWorker(window); });
    // The result is kept and asserted after join(): a failed ASSERT returns at once, and
    // destroying a thread that is still joinable would terminate the whole test program.
    const bool atWork = window.waitUntilAtWork();
    // Once the meeting has happened the worker is waiting in its cancel check, so both counters
    // are read in mid-entry and at rest.
    const std::uint64_t done = window.progress().archiveDone;
    const std::uint64_t total = window.progress().archiveTotal;
    // The cancel has to come before the release; the other way round the worker could pass its
    // check and go on writing.
    window.requestCancel();
    window.letTheWorkerGoOn();
    worker.join();

    ASSERT_TRUE(atWork) << "the worker wrote no megabyte within a minute";
    EXPECT_GE(done, 1024u * 1024);
    EXPECT_LT(done, total);
    // A cancelled worker also ends with Done. The cancel shows only in the closing result, which
    // this test fetches itself because it does not use RunToTheEnd.
    EXPECT_EQ(end, QuickExtractEnd::Done);
    EXPECT_EQ(FinishQuickExtraction(window), QuickExtractClose::Cancel);
    EXPECT_THAT(FilesBelow(temp.path()), ElementsAre("large.zip"));
}

TEST(QuickZipWorker, CancelWhileSummingSizesEndsAtOnce)
{
    TempDir temp;
    const std::string archive = CopyFixtures(temp.path(), {{"zip/zip64-many.zip", "many.zip"}})[0];
    QuickExtractTestHost window(kQuickExtractTo, archive);
    // The eleventh question is the first one answered with yes. The limit of 20 below leaves room
    // for the few checks made while the run winds down.
    window.cancelAfterQuestions = 10;

    EXPECT_EQ(window.RunToTheEnd(), QuickExtractClose::Cancel);

    // The summing stopped right after the cancel, long before its 65,601 entries.
    EXPECT_LT(window.cancelQuestions, 20);
    // The total holds just the sizes added before the stop, so a small value shows that the
    // summing was cut short.
    EXPECT_LT(window.progress().archiveTotal, 100u);
    EXPECT_THAT(FilesBelow(temp.path() / "many"), IsEmpty());
    EXPECT_THAT(window.fileLabels, IsEmpty());
    EXPECT_THAT(window.deleteList(), IsEmpty());
}

TEST(QuickZipWorker, StoredPasswordsThenThePromptAreTried)
{
    TempDir temp;
    const std::string archive = CopyFixtures(temp.path(), {{"zip/aes256.zip", "aes.zip"}})[0];
    QuickExtractTestHost window(kQuickExtractHereWithCleanup, archive);
    window.storedPasswords = {"wrong"};
    window.promptAnswer = kFixturePassword;

    EXPECT_EQ(window.RunToTheEnd(), QuickExtractClose::Ok);

    // One run before any password is supplied, one with "wrong" and one with the prompt's answer.
    EXPECT_EQ(window.runs, 3);
    EXPECT_THAT(window.errors(), IsEmpty());
    // "aes.zip" is absent: the failed attempts left no error entry, so the cleanup was free to
    // delete it.
    EXPECT_THAT(FilesBelow(temp.path()), ElementsAre("big.txt", "small.txt"));
}

TEST(QuickZipWorker, RefusedPromptKeepsTheArchiveWithoutAnEntry)
{
    TempDir temp;
    const std::string archive = CopyFixtures(temp.path(), {{"zip/zipcrypto.zip", "crypt.zip"}})[0];
    QuickExtractTestHost window(kQuickExtractHereWithCleanup, archive);

    // With no stored password and no prompt answer, the host's first request for a password turns
    // into a cancel. That keeps the archive although the error list stays empty.
    EXPECT_EQ(window.RunToTheEnd(), QuickExtractClose::Cancel);

    EXPECT_THAT(window.errors(), IsEmpty());
    EXPECT_THAT(FilesBelow(temp.path()), ElementsAre("crypt.zip"));
}

TEST(QuickZipWorker, EntriesLeavingTheTargetAreRefusedAndTheRestWritten)
{
    TempDir temp;
    // The target lies one level below the folder that is searched, so an entry "../evil.txt" that
    // got out would appear in the listing as "evil.txt".
    std::filesystem::create_directories(temp.path() / "dl");
    const std::string archive = CopyFixtures(temp.path() / "dl", {{"zip/evil.zip", "evil.zip"}})[0];
    QuickExtractTestHost window(kQuickExtractHereWithCleanup, archive);

    EXPECT_EQ(window.RunToTheEnd(), QuickExtractClose::Ok);

    // The refused entry does not stop the rest, as "good.txt" is written, but its error is enough
    // to keep the archive despite the cleanup keyword.
    EXPECT_THAT(window.errors(), ElementsAre(ReportInfo{archive, "ERROR: Invalid file name ../evil.txt", {}, 0}));
    EXPECT_THAT(FilesBelow(temp.path()), ElementsAre("dl/evil.zip", "dl/good.txt"));
}

struct OpenCase {
    const char* name;
    const char* fixture;  // nullptr: no file at all
    // A placeholder is needed because the temporary path is known only when the test runs.
    const char* message;  // "{archive}" stands for the archive's path
};

class QuickZipOpen : public testing::TestWithParam<OpenCase> {};

TEST_P(QuickZipOpen, FailureIsReportedAndNothingWritten)
{
    const OpenCase& c = GetParam();
    TempDir temp;
    const std::string archive = c.fixture ? CopyFixtures(temp.path(), {{c.fixture, "x.zip"}})[0]
                                          : Utf8Path(temp.path() / "x.zip");
    QuickExtractTestHost window(kQuickExtractTo, archive);

    EXPECT_EQ(window.RunToTheEnd(), QuickExtractClose::Ok);

    std::string message = c.message;
    // The 9 is the length of "{archive}". Each new case must contain the placeholder, since
    // replace throws when find has no match.
    message.replace(message.find("{archive}"), 9, archive);
    EXPECT_THAT(window.errors(), ElementsAre(ReportInfo{archive, message, {}, 0}));
    // "x" is the target that "x.zip" gives. It must not appear, so the archive has to be opened
    // before the folder is made.
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "x"));
    EXPECT_THAT(window.deleteList(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Archives, QuickZipOpen, testing::Values(
    OpenCase{"MissingFile", nullptr, "Unable to open file: {archive}"},
    OpenCase{"Truncated", "zip/truncated.zip", "{archive}: Damaged or not a zip file."}),
    [](const auto& info) { return std::string(info.param.name); });

// A window that fails while showing an entry's name with something that is
// not a standard exception.
class ThrowingWindow : public QuickExtractTestHost {
public:
    using QuickExtractTestHost::QuickExtractTestHost;
    // An int is not caught by a handler for std::exception, so the worker needs a catch-all to
    // turn it into an error entry.
    void setFileLabel(std::string_view) override { throw 42; }
};

TEST(QuickZipWorker, ExceptionOfAnyTypeIsAnErrorEntryAndKeepsTheArchive)
{
    TempDir temp;
    const std::string archive = CopyFixtures(temp.path(), {{"zip/deflate.zip", "a.zip"}})[0];
    ThrowingWindow window(kQuickExtractHereWithCleanup, archive);

    EXPECT_EQ(window.RunToTheEnd(), QuickExtractClose::Ok);

    EXPECT_THAT(window.errors(), ElementsAre(ReportInfo{archive, "Unknown error trying to process: " + archive, {}, 0}));
    // The throw comes with the label of the first entry, and no file of that entry is left behind.
    // The archive stays because the error was listed.
    EXPECT_THAT(FilesBelow(temp.path()), ElementsAre("a.zip"));
}

}
}
