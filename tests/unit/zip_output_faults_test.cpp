// Writing ZIP entries when the system refuses: a full disk (a file-size
// limit in a child process) and a read-only destination, through the driver
// with cleanup on and through quick extraction; and links in the way of an
// entry. Each: an entry with the system's text, the row fails, the archive
// stays, no partial file.
#include "driver_fixture.h"
#include "quick_extract_test_host.h"
#include "core/rows/rar_sets.h"
#include "core/zip/zip_worker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillon::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Runs `work` in a child process after `prepare`; the child's text comes
// back through a file. Fails the test when the child does not end within a
// minute.
std::string RunInChild(const fs::path& resultFile, const std::function<bool()>& prepare,
    const std::function<std::string()>& work)
{
    const pid_t child = fork();
    if (child == 0) {
        // Opened before `prepare` may take the right to write away.
        std::ofstream result(resultFile);
        result << (prepare() ? work() : "SKIP");
        result.close();
        _exit(0);
    }
    EXPECT_GT(child, 0) << std::strerror(errno);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ADD_FAILURE() << "the child did not end within a minute";
            return {};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended abnormally";
    return FileBytes(resultFile);
}

// Files at most 1 MB: writing beyond fails with EFBIG instead of a signal.
bool LimitFileSize()
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1 << 20, 1 << 20};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// A destination this process may not write: for root, whom permissions do
// not stop, the process becomes nobody first.
bool CannotWrite(const fs::path& temp, const fs::path& destination)
{
    fs::permissions(temp, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
        | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(destination, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
        | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
        return false;
    return access(destination.c_str(), W_OK) != 0;
}

// The row's end as text: its state, then each error entry.
std::string RowOutcome(const std::string& archive, const fs::path& out)
{
    DriverFixture fixture;
    fixture.list.CreateRow({"a.zip", archive, kItemZip, -1});
    CListItem& row = *fixture.list.rowAt(0);
    row.cleanup = true;
    row.sameFolder = false;
    fixture.list.SetExtractTo(0, Utf8Path(out));
    fixture.driver.Process();
    fixture.host.runUntilListDone(fixture.driver);
    std::ostringstream text;
    text << row.state << '\n';
    for (const ReportInfo& entry : row.errorReport)
        text << entry.message << '\n';
    return text.str();
}

std::string QuickOutcome(const std::string& archive)
{
    QuickExtractTestHost window(kQuickExtractHereWithCleanup, archive);
    std::ostringstream text;
    text << (window.RunToTheEnd() == QuickExtractClose::Ok ? "ok" : "cancel") << '\n';
    for (const ReportInfo& entry : window.errors())
        text << entry.message << '\n';
    return text.str();
}

struct Fault {
    const char* name;
    const char* systemText;  // the system's own words for it
    bool readOnly;
};

class ZipOutputFault : public testing::TestWithParam<Fault> {};

TEST_P(ZipOutputFault, DriverRowFailsWithTheSystemsTextAndKeepsTheArchive)
{
    const Fault& fault = GetParam();
    TempDir temp;
    const std::string archive = CopyFixtures(temp.path(), {{"zip/large.zip", "a.zip"}})[0];
    const fs::path out = temp.path() / "out";
    fs::create_directories(out);

    const std::string outcome = RunInChild(temp.path() / "result.txt",
        [&] { return fault.readOnly ? CannotWrite(temp.path(), out) : LimitFileSize(); },
        [&] { return RowOutcome(archive, out); });
    fs::permissions(out, fs::perms::owner_all, fs::perm_options::add);

    if (outcome == "SKIP")
        GTEST_SKIP() << "this process cannot be kept from writing the folder";
    EXPECT_THAT(outcome, testing::StartsWith(std::to_string(StateFailed) + "\n"));
    EXPECT_THAT(outcome, HasSubstr(fault.systemText));
    EXPECT_TRUE(fs::exists(FromUtf8(archive)));
    EXPECT_TRUE(FilesBelow(out).empty()) << "a partial file is left";
}

TEST_P(ZipOutputFault, QuickExtractionReportsItAndKeepsTheArchive)
{
    const Fault& fault = GetParam();
    TempDir temp;
    const fs::path folder = temp.path() / "in";
    fs::create_directories(folder);
    const std::string archive = CopyFixtures(folder, {{"zip/large.zip", "a.zip"}})[0];

    const std::string outcome = RunInChild(temp.path() / "result.txt",
        [&] { return fault.readOnly ? CannotWrite(temp.path(), folder) : LimitFileSize(); },
        [&] { return QuickOutcome(archive); });
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);

    if (outcome == "SKIP")
        GTEST_SKIP() << "this process cannot be kept from writing the folder";
    EXPECT_THAT(outcome, testing::StartsWith("ok\n"));
    EXPECT_THAT(outcome, HasSubstr(fault.systemText));
    EXPECT_THAT(FilesBelow(folder), testing::ElementsAre("a.zip")) << "a partial file is left, or the archive went";
}

INSTANTIATE_TEST_SUITE_P(Faults, ZipOutputFault,
    testing::Values(Fault{"DiskFull", "Write error: File too large", false},
        Fault{"ReadOnlyDestination", "Can't open file: Permission denied", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A link left in the extract-to folder, where an entry or its folder goes:
// nothing is written through it and it stays as it was.
TEST(ZipOutputLinks, EntryIsNeverWrittenThroughALink)
{
    TempDir temp;
    const fs::path outside = temp.path() / "outside";
    fs::create_directories(outside);
    for (const char* linkName : {"readme.txt", "sub"}) {
        SCOPED_TRACE(linkName);
        const fs::path out = temp.path() / (std::string("out-") + linkName);
        fs::create_directories(out);
        fs::create_symlink(outside / linkName, out / linkName);
        RecordingHost host;
        ArchiveWorkItem item;
        item.path = Fixture("zip/deflate.zip");
        item.extractTo = Utf8Path(out);

        const WorkerResult result = RunZipWorker(item, host);

        EXPECT_FALSE(result.handled);
        ASSERT_EQ(host.errors.size(), 1u);
        EXPECT_THAT(host.errors[0].message, HasSubstr(Utf8Path(out / linkName) + ": Can't "));
        EXPECT_TRUE(fs::is_symlink(out / linkName));
        EXPECT_TRUE(FilesBelow(outside).empty());
    }
}

}
}
