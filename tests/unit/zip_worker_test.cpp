// The main window's ZIP thread and pre-scan with real archives: what reaches
// the driver, which message ends the thread, what is left on disk.
#include "core/zip/zip_worker.h"

#include "archive_test_support.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillon::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::StartsWith;


// Runs the ZIP worker and its pre-scan on real archives and checks what the recording host was
// told against what lies on disk. A test builds a work item with Item, passes it to RunZipWorker
// together with a host, then compares the returned end and handled flag with the host's messages,
// info lines and byte count. The parametrised cases cover ends that depend on the archive and the
// password. Extraction goes below a temporary folder made for the one test, so a listing of that
// folder shows what the worker left behind.
ArchiveWorkItem Item(const std::string& path, const std::filesystem::path& folder, bool testMode = false,
    const char* password = "")
{
    ArchiveWorkItem item;
    item.path = path;
    item.testMode = testMode;
    // In test mode the destination stays empty and the folder argument goes unused, so a test can
    // still pass a folder and expect to find nothing in it.
    item.extractTo = testMode ? std::string() : Utf8Path(folder);
    item.password = password;
    return item;
}

TEST(ZipWorker, ExtractedArchiveReachesTheDriver)
{
    TempDir folder;
    RecordingHost host;
    const std::string archive = Fixture("zip/deflate.zip");

    WorkerResult result = RunZipWorker(Item(archive, folder.path()), host);

    EXPECT_EQ(result.end, WorkerEnd::ItemDone);
    EXPECT_TRUE(result.handled);
    EXPECT_EQ(host.driverOutputs.passwordFile, archive);
    EXPECT_EQ(host.driverOutputs.firstOutput, "");
    // front() and back() are read below, so an empty list has to end the test here. Asking for two
    // lines also keeps the opening line and the closing line apart.
    ASSERT_GE(host.infoLines.size(), 2u);
    EXPECT_EQ(host.infoLines.front().text, "Extracting from: " + archive);
    EXPECT_EQ(host.infoLines.front().kind, kInfoArchive);
    EXPECT_EQ(host.infoLines.back().text, "Completed OK");
    // Listed in the order the worker reports them, because the matchers below compare by position:
    // sub/notes.txt comes before sub/deeper/table.csv.
    const std::vector<std::string> written{Utf8Path(folder.path() / "readme.txt"),
        Utf8Path(folder.path() / "data.bin"), Utf8Path(folder.path() / "sub" / "notes.txt"),
        Utf8Path(folder.path() / "sub" / "deeper" / "table.csv")};
    EXPECT_THAT(host.extractedFiles, ElementsAreArray(written));
    // A file's info line carries two names: when extracting, its file field is the full path on
    // disk, while its text is the entry's name in the archive.
    std::vector<std::string> fileKeys;
    for (const InfoLine& line : host.infoLines) {
        if (line.kind == kInfoFile)
            fileKeys.push_back(line.file);
    }
    EXPECT_THAT(fileKeys, ElementsAreArray(written));
    EXPECT_THAT(host.InfoTexts(kInfoFile),
        ElementsAre("readme.txt", "data.bin", "sub/notes.txt", "sub/deeper/table.csv"));
    EXPECT_THAT(host.cleanupList, ElementsAre(archive));
    // Progress is counted in unpacked bytes, so the total must equal the sizes on disk. A block
    // counted twice or left out would show here.
    std::uint64_t size = 0;
    for (const std::string& file : written)
        size += std::filesystem::file_size(FromUtf8(file));
    EXPECT_EQ(host.doneBytes, size);
    EXPECT_THAT(host.errors, IsEmpty());
}

TEST(ZipWorker, TestingWritesAndOffersNothing)
{
    TempDir folder;
    RecordingHost host;
    const std::string archive = Fixture("zip/deflate.zip");

    WorkerResult result = RunZipWorker(Item(archive, folder.path(), true), host);

    EXPECT_TRUE(result.handled);
    EXPECT_EQ(host.infoLines.front().text, "Testing archive: " + archive);
    // A test run has no file on disk to point to, so the file field holds the entry's name instead
    // of a path.
    std::vector<std::string> fileKeys;
    for (const InfoLine& line : host.infoLines) {
        if (line.kind == kInfoFile)
            fileKeys.push_back(line.file);
    }
    EXPECT_THAT(fileKeys, ElementsAre("readme.txt", "data.bin", "sub/notes.txt", "sub/deeper/table.csv"));
    EXPECT_THAT(host.extractedFiles, IsEmpty());
    EXPECT_THAT(FilesBelow(folder.path()), IsEmpty());
}

struct EndCase {
    const char* name;
    const char* fixture;
    const char* password;
    WorkerEnd end;
    bool handled;
    std::vector<std::string> messages;  // "{archive}" stands for the archive's path; prefixes
    std::vector<std::string> written;
};

class ZipWorkerEnd : public testing::TestWithParam<EndCase> {};

TEST_P(ZipWorkerEnd, EndsWithTheRightMessageAndFiles)
{
    const EndCase& c = GetParam();
    TempDir folder;
    RecordingHost host;
    const std::string archive = Fixture(c.fixture);

    WorkerResult result = RunZipWorker(Item(archive, folder.path(), false, c.password), host);

    EXPECT_EQ(result.end, c.end);
    EXPECT_EQ(result.handled, c.handled);
    std::vector<std::string> messages = host.Messages();
    // The loop below indexes both lists by position, so a different count must end the test first.
    ASSERT_EQ(messages.size(), c.messages.size()) << testing::PrintToString(messages);
    for (size_t i = 0; i < messages.size(); ++i) {
        std::string expected = c.messages[i];
        // The marker is nine characters long, so exactly it is swapped for the path: "{archive}:
        // Damaged" becomes the path followed by ": Damaged".
        if (expected.starts_with("{archive}"))
            expected.replace(0, 9, archive);
        EXPECT_THAT(messages[i], StartsWith(expected));
        EXPECT_EQ(host.errors[i].file, archive);
    }
    EXPECT_THAT(FilesBelow(folder.path()), ElementsAreArray(c.written));
}

// A missing or wrong password is told by NeedPassword alone, with no message and no file. A
// damaged third entry leaves the two files before it in place although the archive counts as not
// handled. The written lists are compared by position and are sorted by path, so
// sub/deeper/table.csv stands before sub/notes.txt here.
INSTANTIATE_TEST_SUITE_P(Archives, ZipWorkerEnd, testing::Values(
    EndCase{"ZipCryptoNoPassword", "zip/zipcrypto.zip", "", WorkerEnd::NeedPassword, false, {}, {}},
    EndCase{"ZipCryptoWrongPassword", "zip/zipcrypto.zip", "wrong", WorkerEnd::NeedPassword, false, {}, {}},
    EndCase{"AesWrongPassword", "zip/aes256.zip", "wrong", WorkerEnd::NeedPassword, false, {}, {}},
    EndCase{"AesRightPassword", "zip/aes256.zip", kFixturePassword, WorkerEnd::ItemDone, true, {}, {"big.txt", "small.txt"}},
    EndCase{"Truncated", "zip/truncated.zip", "", WorkerEnd::ItemDone, false,
            {"{archive}: Damaged or not a zip file."}, {}},
    EndCase{"ThirdEntryDamaged", "zip/third-damaged.zip", "", WorkerEnd::ItemDone, false,
            {"{archive}: Damaged or not a zip file"}, {"one.txt", "two.txt"}},
    EndCase{"DirectoriesOnly", "zip/directories-only.zip", "", WorkerEnd::ItemDone, true, {}, {}},
    EndCase{"Bzip2", "zip/bzip2.zip", "", WorkerEnd::ItemDone, true, {},
            {"readme.txt", "sub/deeper/table.csv", "sub/notes.txt"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZipWorker, MissingArchiveIsReportedWithLibzipsText)
{
    TempDir folder;
    RecordingHost host;
    // The temporary folder is new and nothing is put into it, so this path cannot exist.
    const std::string archive = Utf8Path(folder.path() / "absent.zip");

    WorkerResult result = RunZipWorker(Item(archive, folder.path()), host);

    EXPECT_EQ(result.end, WorkerEnd::ItemDone);
    EXPECT_THAT(host.Messages(), ElementsAre(archive + ": No such file"));
}

TEST(ZipWorker, DirectoriesOnlyCompleteWithoutWriting)
{
    TempDir folder;
    RecordingHost host;

    RunZipWorker(Item(Fixture("zip/directories-only.zip"), folder.path()), host);

    EXPECT_EQ(host.infoLines.back().text, "Completed OK");
    EXPECT_THAT(host.extractedFiles, IsEmpty());
    // is_empty also sees folders, which FilesBelow does not list: an archive of directory entries
    // must not even create those directories.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(ZipWorker, AbortInTheMiddleOfAnEntryStopsTheRowAndRemovesIt)
{
    TempDir folder;
    RecordingHost host;
    // The limit of 1 MiB has to fall inside an entry's data. Were the entry smaller, the run would
    // complete and the removal of a partial file would go untested.
    host.abortAfterBytes = 1024 * 1024;

    WorkerResult result = RunZipWorker(Item(Fixture("zip/large.zip"), folder.path()), host);

    EXPECT_EQ(result.end, WorkerEnd::RowStopped);
    EXPECT_FALSE(result.handled);
    // A stop is not a failure: the end value RowStopped tells of it, and no error entry is made.
    EXPECT_THAT(host.errors, IsEmpty());
    EXPECT_THAT(FilesBelow(folder.path()), IsEmpty());
}

TEST(ZipWorker, TestsMoreThan65535Entries)
{
    TempDir folder;
    RecordingHost host;

    WorkerResult result = RunZipWorker(Item(Fixture("zip/zip64-many.zip"), folder.path(), true), host);

    EXPECT_TRUE(result.handled);
    // The entry count in the classic ZIP end record has 16 bits. Cut to that width, 65600 would
    // become 64, so the exact number shows that the ZIP64 count is used.
    EXPECT_EQ(host.InfoTexts(kInfoFile).size(), 65600u);
}

TEST(ZipWorker, HostileNamesAreRefusedAndTheRestExtracted)
{
    TempDir root;
    // The destination lies two levels below the root. An entry that climbs one level out, such as
    // ../escape.txt, would land in "a", which the listing of the whole root still covers.
    const std::filesystem::path folder = root.path() / "a" / "b";
    std::filesystem::create_directories(folder);
    RecordingHost host;
    const std::string archive = Fixture("zip/adversarial.zip");

    WorkerResult result = RunZipWorker(Item(archive, folder), host);

    EXPECT_EQ(result.end, WorkerEnd::ItemDone);
    EXPECT_FALSE(result.handled);
    std::vector<std::string> expected;
    for (const char* name : {"../escape.txt", "/abs/escape.txt", "C:/drive.txt", "good.txt:stream", "CON", "aux.txt",
             "sub/.. /.. /escape.txt", "sub/..  ./dots.txt", "\\\\server\\share\\unc.txt"})
        expected.push_back(std::string("ERROR: Invalid file name ") + name);
    // Each refused name must give its own message, nine in all; their order is left open.
    EXPECT_THAT(host.Messages(), testing::UnorderedElementsAreArray(expected));
#ifdef _WIN32
    // Windows drops dots and blanks at the end of a path component, so the folder "trail. " is
    // expected as "trail" here and under its full name elsewhere.
    EXPECT_THAT(FilesBelow(root.path()), ElementsAre("a/b/good.txt", "a/b/trail/file.txt"));
#else
    EXPECT_THAT(FilesBelow(root.path()), ElementsAre("a/b/good.txt", "a/b/trail. /file.txt"));
#endif
    for (const std::string& file : host.extractedFiles)
        EXPECT_TRUE(std::filesystem::is_regular_file(FromUtf8(file))) << file;
}

TEST(ZipWorker, JavaArchiveNamesAreUtf8)
{
    TempDir folder;
    RecordingHost zipHost;
    RecordingHost jarHost;

    RunZipWorker(Item(Fixture("zip/cp437-name.zip"), folder.path(), true), zipHost);
    RunZipWorker(Item(Fixture("zip/cp437-name.jar"), folder.path(), true), jarHost);

    // Byte 0x84 is a lower-case a with diaeresis in code page 437; converted to UTF-8 it becomes
    // the two bytes C3 A4.
    EXPECT_THAT(zipHost.InfoTexts(kInfoFile), ElementsAre("\xC3\xA4.txt"));
    // With the .jar extension the code page conversion does not take place, and byte 0x84 comes
    // through as it is.
    EXPECT_THAT(jarHost.InfoTexts(kInfoFile), ElementsAre("\x84.txt"));
}

TEST(ZipPreScan, CountsEntriesAndSizesOfFiles)
{
    RecordingHost host;

    ArchiveMeasurement measured = MeasureZipWorkItem(Fixture("zip/bzip2.zip"), host);

    // The count covers more than files: extracting this archive leaves three files, yet five
    // entries are counted.
    EXPECT_EQ(measured.fileCount, 5u);
    EXPECT_GT(measured.totalBytes, 0u);
    TempDir folder;
    RunZipWorker(Item(Fixture("zip/bzip2.zip"), folder.path()), host);
    // One host serves both calls, so the totals agree only if the pre-scan adds nothing to
    // doneBytes itself.
    EXPECT_EQ(measured.totalBytes, host.doneBytes);
}

TEST(ZipPreScan, FailuresAreSwallowed)
{
    RecordingHost host;

    ArchiveMeasurement measured = MeasureZipWorkItem(Fixture("zip/truncated.zip"), host);

    // A failed pre-scan yields zeros and stays silent; for the same archive the worker's own run
    // makes the error entry.
    EXPECT_EQ(measured.fileCount, 0u);
    EXPECT_EQ(measured.totalBytes, 0u);
    EXPECT_THAT(host.errors, IsEmpty());
}

// A host that fails in the middle of an entry with something that is not a
// standard exception: the worker must end the archive, not the program.
class ThrowingHost : public RecordingHost {
public:
    // The base class counts the bytes first, then an int is thrown. It does not derive from
    // std::exception, so a handler for standard exceptions would let it pass.
    void addDoneBytes(std::uint64_t bytes) override
    {
        RecordingHost::addDoneBytes(bytes);
        throw 42;
    }
};

TEST(ZipWorker, ExceptionOfAnyTypeEndsTheArchiveWithUnknownErrorAndNoPartialFile)
{
    TempDir folder;
    ThrowingHost host;
    const std::string archive = Fixture("zip/large.zip");

    WorkerResult result = RunZipWorker(Item(archive, folder.path()), host);

    EXPECT_EQ(result.end, WorkerEnd::ItemDone);
    EXPECT_FALSE(result.handled);
    // An int carries no text to quote, so the message names just the archive. It begins with a
    // blank, which the exact comparison requires.
    EXPECT_THAT(host.Messages(), ElementsAre(" Unknown error trying to process " + archive));
    EXPECT_THAT(FilesBelow(folder.path()), IsEmpty());
    // A completely extracted archive is put on this list; one that broke off must stay off it, or
    // cleanup could take an archive whose files were not written.
    EXPECT_THAT(host.cleanupList, IsEmpty());
}

}
}
