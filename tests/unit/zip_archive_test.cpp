// The ZIP kit over libzip with real archives: every method we accept,
// passwords, damage, stopping, and names that must not leave the folder.
#include "core/zip/zip_archive.h"

#include "archive_test_support.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <functional>

namespace quillon::test {
namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::StartsWith;


// Stops after `stopAfter` blocks when that is not negative.
class CountingCallback : public ZipActionCallback {
public:
    // The base version must run as well, since fileInZip() and externalFile(), which a test below
    // reads, come from the base class.
    void OnEntryStart(const std::string& nameInArchive, const std::string& pathOnDisk) override
    {
        ZipActionCallback::OnEntryStart(nameInArchive, pathOnDisk);
        starts.push_back(nameInArchive);
    }
    bool OnProgress(std::uint64_t bytes) override
    {
        // The block is counted before the decision, so with stopAfter = 3 the calls answer true,
        // true, false and blocks ends at 3. A negative stopAfter never stops.
        ++blocks;
        total += bytes;
        return stopAfter < 0 || blocks < stopAfter;
    }

    std::vector<std::string> starts;
    int blocks = 0;
    int stopAfter = -1;
    std::uint64_t total = 0;
};

// Gives the code of a ZipException, or 0 when the action throws nothing. Other exception types
// pass through and fail the test. The action's own return value is lost, so a plain false from
// ExtractEntry also ends as 0.
int CodeOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ZipException& exception) {
        return exception.code();
    }
    return 0;
}

struct ReadCase {
    const char* name;
    const char* fixture;
    const char* password;
    // Must be in the order in which FilesBelow lists them, because ElementsAreArray compares
    // position by position.
    std::vector<std::string> files;
};

class ZipKitReads : public testing::TestWithParam<ReadCase> {};

TEST_P(ZipKitReads, TestsAndExtractsEveryEntryWithItsSize)
{
    const ReadCase& c = GetParam();
    TempDir folder;
    // Declared before the archive and therefore destroyed after it, so the pointer given to
    // SetCallback stays valid for the archive's whole life.
    CountingCallback callback;
    ZipArchive archive;
    archive.SetCallback(&callback);
    archive.Open(Fixture(c.fixture));
    archive.SetPassword(c.password);

    std::uint64_t size = 0;
    for (std::uint64_t i = 0; i < archive.EntryCount(); ++i) {
        ZipEntryHeader header = archive.EntryHeader(i);
        // Directories are left out of both the size sum and the block count, so the two totals can
        // be compared at the end.
        if (header.directory)
            continue;
        size += header.size;
        EXPECT_TRUE(archive.TestEntry(i)) << header.name;
        ASSERT_TRUE(archive.ExtractEntry(i, Utf8Path(folder.path()))) << header.name;
        EXPECT_EQ(std::filesystem::file_size(folder.path() / FromUtf8(header.name)), header.size) << header.name;
    }
    archive.Close();

    EXPECT_THAT(FilesBelow(folder.path()), ElementsAreArray(c.files));
    // Each file is read twice, once by TestEntry and once by ExtractEntry. Files of 100 and 50
    // bytes would have to report 300 in all; a smaller total means that some block was not
    // reported.
    EXPECT_EQ(callback.total, 2 * size) << "every block of the test and of the extraction";
}

const std::vector<std::string> kZipFiles{"data.bin", "readme.txt", "sub/deeper/table.csv", "sub/notes.txt"};

// The last argument turns the name field into the test's suffix, so names must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(Methods, ZipKitReads, testing::Values(
    ReadCase{"Deflate", "zip/deflate.zip", "", kZipFiles},
    ReadCase{"Stored", "zip/stored.zip", "", kZipFiles},
    ReadCase{"Bzip2", "zip/bzip2.zip", "", {"readme.txt", "sub/deeper/table.csv", "sub/notes.txt"}},
    ReadCase{"ZipCrypto", "zip/zipcrypto.zip", kFixturePassword, kZipFiles},
    ReadCase{"SevenZipAes256", "zip/aes256.zip", kFixturePassword, {"big.txt", "small.txt"}},
    ReadCase{"UnicodeName", "unicode/\xE6\x98\xA0\xE7\x94\xBB.zip", "", {"\xE6\x98\xA0\xE7\x94\xBB.txt"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct PasswordCase {
    const char* name;
    const char* fixture;
    const char* password;
};

class ZipKitPasswords : public testing::TestWithParam<PasswordCase> {};

TEST_P(ZipKitPasswords, MissingOrWrongPasswordIsTheBadPasswordCode)
{
    TempDir folder;
    ZipArchive archive;
    archive.Open(Fixture(GetParam().fixture));
    archive.SetPassword(GetParam().password);
    int code = 0;
    // Goes on until one file entry throws. The first code found is the one judged, and the folder
    // must still be empty then, so no earlier entry may have been written either.
    for (std::uint64_t i = 0; i < archive.EntryCount() && code == 0; ++i) {
        if (!archive.EntryHeader(i).directory)
            code = CodeOf([&] { archive.ExtractEntry(i, Utf8Path(folder.path())); });
    }
    EXPECT_EQ(code, kZipBadPassword);
    EXPECT_THAT(FilesBelow(folder.path()), IsEmpty());
}

// ZipCrypto checks a password against very little data, so now and then a wrong one gets through
// and shows itself only while the data is read. The case named after the check byte must end in
// the same code as a plainly wrong password, again with no file left.
INSTANTIATE_TEST_SUITE_P(Archives, ZipKitPasswords, testing::Values(
    PasswordCase{"ZipCryptoNone", "zip/zipcrypto.zip", ""},
    PasswordCase{"ZipCryptoWrong", "zip/zipcrypto.zip", "wrong"},
    PasswordCase{"ZipCryptoWrongPassingTheCheckByte", "zip/zipcrypto.zip", "secret1"},
    PasswordCase{"AesNone", "zip/aes256.zip", ""},
    PasswordCase{"AesWrong", "zip/aes256.zip", "wrong"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZipKitOpen, TruncatedArchiveIsDamaged)
{
    ZipArchive archive;
    // Caught by hand rather than through CodeOf, because the message and the file name matter here
    // too. The name is empty since the failure comes from Open, before an entry has been asked
    // for.
    try {
        archive.Open(Fixture("zip/truncated.zip"));
        FAIL() << "opened a truncated archive";
    } catch (const ZipException& exception) {
        EXPECT_EQ(exception.code(), kZipDamaged);
        EXPECT_EQ(exception.GetErrorMessage(), "Damaged or not a zip file.");
        EXPECT_EQ(exception.fileName(), "");
    }
}

TEST(ZipKitOpen, MissingArchiveGivesLibzipsText)
{
    TempDir folder;
    ZipArchive archive;
    try {
        archive.Open(Utf8Path(folder.path() / "absent.zip"));
        FAIL() << "opened a missing archive";
    } catch (const ZipException& exception) {
        // Code and text are both libzip's own here, while a damaged archive gets the kit's own
        // code and message.
        EXPECT_EQ(exception.code(), ZIP_ER_NOENT);
        EXPECT_EQ(exception.GetErrorMessage(), "No such file");
    }
}

TEST(ZipKitEntries, DamagedEntryFailsOnlyItselfAndLeavesNoFile)
{
    TempDir folder;
    ZipArchive archive;
    archive.Open(Fixture("zip/third-damaged.zip"));
    const std::string target = Utf8Path(folder.path());

    EXPECT_TRUE(archive.ExtractEntry(0, target));
    EXPECT_TRUE(archive.ExtractEntry(1, target));
    // Damaged data is reported by a false return and not by an exception, which lets a caller
    // carry on. Entry 3 is extracted after the failure to show that the archive object is still
    // usable.
    EXPECT_FALSE(archive.TestEntry(2));
    EXPECT_FALSE(archive.ExtractEntry(2, target));
    EXPECT_TRUE(archive.ExtractEntry(3, target));
    EXPECT_THAT(FilesBelow(folder.path()), ElementsAreArray({"four.txt", "one.txt", "two.txt"}));
}

TEST(ZipKitEntries, StoppedEntryIsRemoved)
{
    TempDir folder;
    CountingCallback callback;
    callback.stopAfter = 3;
    ZipArchive archive;
    archive.SetCallback(&callback);
    archive.Open(Fixture("zip/large.zip"));

    // Stopping is an exception, unlike damage. The count of 3 shows that no further block is
    // offered after the callback has said no, and the empty folder that the part already written
    // is removed.
    EXPECT_EQ(CodeOf([&] { archive.ExtractEntry(0, Utf8Path(folder.path())); }), kZipAborted);
    EXPECT_EQ(callback.blocks, 3);
    EXPECT_THAT(FilesBelow(folder.path()), IsEmpty());
}

TEST(ZipKitEntries, CallbackLearnsBothNamesBeforeTheData)
{
    TempDir folder;
    CountingCallback callback;
    ZipArchive archive;
    archive.SetCallback(&callback);
    archive.Open(Fixture("zip/deflate.zip"));

    archive.TestEntry(0);
    EXPECT_EQ(callback.fileInZip(), "readme.txt");
    // Testing has no target on disk, so the outer name is empty; extraction of the same entry then
    // fills it in.
    EXPECT_EQ(callback.externalFile(), "");
    archive.ExtractEntry(0, Utf8Path(folder.path()));
    EXPECT_EQ(callback.externalFile(), Utf8Path(folder.path() / "readme.txt"));
}

TEST(ZipKitEntries, DirectoriesAreRecognisedAndMade)
{
    TempDir folder;
    ZipArchive archive;
    archive.Open(Fixture("zip/directories-only.zip"));

    ASSERT_EQ(archive.EntryCount(), 3u);
    for (std::uint64_t i = 0; i < archive.EntryCount(); ++i) {
        EXPECT_TRUE(archive.EntryHeader(i).directory);
        EXPECT_TRUE(archive.ExtractEntry(i, Utf8Path(folder.path())));
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "a" / "b"));
    // FilesBelow lists files and not folders, so it stays empty although a/b now exists.
    EXPECT_THAT(FilesBelow(folder.path()), IsEmpty());
}

TEST(ZipKitEntries, HostileNameIsNeverWritten)
{
    TempDir root;
    // The target lies one level below the temp folder. An escaped "../evil.txt" would land in
    // root, where the last check sees it and from where it is still cleared away with the temp
    // folder.
    const std::filesystem::path folder = root.path() / "out";
    ZipArchive archive;
    archive.Open(Fixture("zip/evil.zip"));

    ASSERT_EQ(archive.EntryHeader(1).name, "../evil.txt");
    EXPECT_EQ(CodeOf([&] { archive.ExtractEntry(1, Utf8Path(folder)); }), ZIP_ER_INVAL);
    EXPECT_THAT(FilesBelow(root.path()), IsEmpty());
}

TEST(ZipKitNames, DosCodePageUnlessTakenAsUtf8)
{
    ZipArchive archive;
    archive.Open(Fixture("zip/cp437-name.zip"));
    // Byte 0x84 is "ä" in code page 437 and becomes the two UTF-8 bytes C3 A4. After
    // TakeNamesAsUtf8 the raw byte comes back unconverted, even on an archive that is already open
    // and whose name has been read before.
    EXPECT_EQ(archive.EntryHeader(0).name, "\xC3\xA4.txt");
    archive.TakeNamesAsUtf8();
    EXPECT_EQ(archive.EntryHeader(0).name, "\x84.txt");
}

TEST(ZipKitZip64, ReadsPastTheSixteenBitEntryCount)
{
    ZipArchive archive;
    archive.Open(Fixture("zip/zip64-many.zip"));

    // A 16-bit count ends at 65535 and would show 65600 as 64. Reading the last index, 65599,
    // proves that the far entries can be reached as well as counted.
    ASSERT_EQ(archive.EntryCount(), 65600u);
    ZipEntryHeader last = archive.EntryHeader(65599);
    EXPECT_THAT(last.name, testing::AllOf(StartsWith("many/"), testing::EndsWith(".txt")));
    EXPECT_TRUE(archive.TestEntry(65599));
}

}
}
