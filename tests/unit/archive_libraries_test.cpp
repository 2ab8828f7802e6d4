// The UnRAR library (through its DLL interface) and libzip, as our build
// makes them, read real archives: both formats and namings of RAR, every
// ZIP method we accept, encrypted entries and names outside ASCII.
#include "support/fixtures.h"
#include "support/temp_dir.h"
#include "support/zip_writer.h"

#include <gtest/gtest.h>
#include <zip.h>

#ifdef _WIN32
#include <windows.h>
#endif
#include <dll.hpp>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace quillon::test {
namespace {


// Runs real archives through UnRAR's DLL calls and libzip and checks what comes back. RarArchive
// owns one UnRAR handle, and its forEach walks the headers while collecting RarEntry values, so a
// test can compare both the final code and the listing. On the ZIP side an owning handle is passed
// to readAllEntries, which drains the entries one after another and stops at the first error.
// Parameterised suites run one body over many fixtures, while the layout cases first write a small
// ZIP into a temporary folder. A walk needs an archive that opened, so the tests establish that
// before they read.
struct RarEntry {
    std::wstring name;
    unsigned long long size;
};

class RarArchive {
public:
    RarArchive(const std::filesystem::path& path, unsigned mode)
    {
        // Zero-filled because several fields are inputs: a null comment buffer and a null callback
        // ask the library for neither.
        RAROpenArchiveDataEx open{};
        // The library takes wide names on Windows and locale (UTF-8) names elsewhere.
#ifdef _WIN32
        std::wstring name = path.wstring();
        open.ArcNameW = name.data();
#else
        // The struct takes a bare non-const pointer, so the name is a mutable local that outlives
        // the open call below.
        std::string name = utf8(path);
        open.ArcName = name.data();
#endif
        open.OpenMode = mode;
        // A failed open gives a null handle and leaves the reason in OpenResult, so both are kept.
        // forEach needs a non-null handle, hence the tests assert openResult() first.
        handle_ = RAROpenArchiveEx(&open);
        openResult_ = open.OpenResult;
        flags_ = open.Flags;
    }
    ~RarArchive()
    {
        if (handle_)
            RARCloseArchive(handle_);
    }
    // A copy would hold the same handle and close it a second time.
    RarArchive(const RarArchive&) = delete;
    RarArchive& operator=(const RarArchive&) = delete;

    unsigned openResult() const { return openResult_; }
    unsigned flags() const { return flags_; }

    // Reads every header and applies `operation` to each entry; returns the
    // first error, or ERAR_END_ARCHIVE when all went well.
    int forEach(int operation, const std::wstring& destination, std::vector<RarEntry>& entries)
    {
        RARHeaderDataEx header{};
        for (;;) {
            // The end of the archive leaves through the same return as a read error, so callers
            // compare with ERAR_END_ARCHIVE and not with ERAR_SUCCESS.
            int read = RARReadHeaderEx(handle_, &header);
            if (read != ERAR_SUCCESS)
                return read;
            // Recorded before processing, so an entry that fails is still listed. The cast comes
            // before the shift because shifting a 32-bit value by 32 is undefined; a high half of
            // 1 and a low half of 0 give 4294967296.
            entries.push_back({header.FileNameW,
                (static_cast<unsigned long long>(header.UnpSizeHigh) << 32) | header.UnpSize});
            std::wstring path = destination;
            // This call also moves the archive on to the next header, so it has to follow each
            // successful read. The path is a mutable copy because the API takes a non-const
            // pointer, and an empty destination is passed as null.
            int processed = RARProcessFileW(handle_, operation,
                path.empty() ? nullptr : path.data(), nullptr);
            if (processed != ERAR_SUCCESS)
                return processed;
        }
    }

private:
    HANDLE handle_ = nullptr;
    unsigned openResult_ = 0;
    unsigned flags_ = 0;
};

bool containsEntry(const std::vector<RarEntry>& entries, const std::wstring& name)
{
    return std::any_of(entries.begin(), entries.end(), [&](const RarEntry& e) { return e.name == name; });
}

// One fixture and what is expected of it. `name` becomes the test's suffix, so it has to be unique
// and made of letters and digits; `volume` tells whether the archive is part of a set.
struct RarCase {
    const char* name;
    const char* fixture;
    const wchar_t* entry;
    bool volume;
};

class RarLibrary : public testing::TestWithParam<RarCase> {};

TEST_P(RarLibrary, ListsAndTestsEveryEntry)
{
    const RarCase& c = GetParam();
    RarArchive archive(fixturePath(c.fixture), RAR_OM_EXTRACT);
    ASSERT_EQ(archive.openResult(), ERAR_SUCCESS);
    // Masking out one bit keeps other archive flags from affecting the comparison.
    EXPECT_EQ((archive.flags() & ROADF_VOLUME) != 0, c.volume);
    std::vector<RarEntry> entries;
    // RAR_TEST unpacks and verifies without writing files, so no destination is given. For a set
    // only the first volume is named here, and the library has to find the others to reach the
    // end.
    EXPECT_EQ(archive.forEach(RAR_TEST, {}, entries), ERAR_END_ARCHIVE);
    EXPECT_TRUE(containsEntry(entries, c.entry));
}

// The non-ASCII fixture path is spelled as UTF-8 bytes, while its entry is a wide string like the
// names forEach collects. The dot after the last escape ends it; a hex digit there would be read
// as part of the escape.
INSTANTIATE_TEST_SUITE_P(Fixtures, RarLibrary, testing::Values(
    RarCase{"Rar5Single", "rar5/single.rar", L"movie.mkv", false},
    RarCase{"Rar4Single", "rar4/single.rar", L"movie.mkv", false},
    RarCase{"Rar5NewNamingSet", "rar5/newnaming/set.part1.rar", L"movie.mkv", true},
    RarCase{"Rar4OldNamingSet", "rar4/oldnaming/set.rar", L"movie.mkv", true},
    RarCase{"UnicodeNamedSet", "unicode/\xD0\xA4\xD0\xB8\xD0\xBB\xD1\x8C\xD0\xBC.2010.part1.rar",
            L"\u0424\u0438\u043B\u044C\u043C.mkv", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RarLibraryExtraction, WritesEntriesWithTheirSize)
{
    TempDir target;
    RarArchive archive(fixturePath("rar5/single.rar"), RAR_OM_EXTRACT);
    ASSERT_EQ(archive.openResult(), ERAR_SUCCESS);
    std::vector<RarEntry> entries;
    ASSERT_EQ(archive.forEach(RAR_EXTRACT, target.path().wstring(), entries), ERAR_END_ARCHIVE);
    for (const RarEntry& entry : entries) {
        std::filesystem::path written = target.path() / std::filesystem::path(entry.name).make_preferred();
        // Folder entries have no file size to compare, so only regular files are measured. The
        // check after the loop covers movie.mkv being written at all.
        if (std::filesystem::is_regular_file(written)) {
            EXPECT_EQ(std::filesystem::file_size(written), entry.size);
        }
    }
    EXPECT_TRUE(std::filesystem::exists(target.path() / "movie.mkv"));
}

TEST(RarLibraryExtraction, DamagedDataFailsItsCheck)
{
    RarArchive archive(fixturePath("rar5/damaged-data.rar"), RAR_OM_EXTRACT);
    // Opening has to succeed even for this fixture, so that the error comes from unpacking an
    // entry.
    ASSERT_EQ(archive.openResult(), ERAR_SUCCESS);
    std::vector<RarEntry> entries;
    EXPECT_EQ(archive.forEach(RAR_TEST, {}, entries), ERAR_BAD_DATA);
}

using ZipHandle = std::unique_ptr<zip_t, decltype(&zip_discard)>;

// Returns an empty handle when the open fails; unique_ptr then skips its deleter. zip_discard
// closes without writing anything back, which suits a read-only archive.
ZipHandle openZip(const std::filesystem::path& path)
{
    int error = 0;
    return ZipHandle(zip_open(utf8(path).c_str(), ZIP_RDONLY, &error), &zip_discard);
}

// Reads every entry to its end (which checks each CRC); returns libzip's
// error code of the first failure, or ZIP_ER_OK.
int readAllEntries(zip_t* archive, const char* password)
{
    std::vector<char> buffer(64 * 1024);
    zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // A null password selects the plain open, so one loop serves both encrypted and
        // unencrypted fixtures.
        zip_file_t* file = password ? zip_fopen_index_encrypted(archive, i, 0, password)
                                    : zip_fopen_index(archive, i, 0);
        // Without a file handle the reason is held by the archive; once an entry is open, read
        // errors are held by the file instead.
        if (!file)
            return zip_error_code_zip(zip_get_error(archive));
        // Read to the end on this thread: libzip checks the CRC only there.
        zip_int64_t read = 0;
        do
            read = zip_fread(file, buffer.data(), buffer.size());
        while (read > 0);
        // Fetched before zip_fclose, which frees the file and the error kept in it.
        int error = read < 0 ? zip_error_code_zip(zip_file_get_error(file)) : ZIP_ER_OK;
        zip_fclose(file);
        if (error != ZIP_ER_OK)
            return error;
    }
    return ZIP_ER_OK;
}

struct ZipCase {
    const char* name;
    const char* fixture;
    const char* password;
};

class ZipLibrary : public testing::TestWithParam<ZipCase> {};

TEST_P(ZipLibrary, ReadsEveryEntryToItsEnd)
{
    ZipHandle archive = openZip(fixturePath(GetParam().fixture));
    ASSERT_TRUE(archive);
    // Needed because readAllEntries returns ZIP_ER_OK for an archive without entries, which would
    // let an empty listing pass.
    EXPECT_GT(zip_get_num_entries(archive.get(), 0), 0);
    EXPECT_EQ(readAllEntries(archive.get(), GetParam().password), ZIP_ER_OK);
}

// aes256.zip comes from 7-Zip, whose AE-2 entries carry no CRC.
INSTANTIATE_TEST_SUITE_P(Fixtures, ZipLibrary, testing::Values(
    ZipCase{"Deflate", "zip/deflate.zip", nullptr},
    ZipCase{"Stored", "zip/stored.zip", nullptr},
    ZipCase{"Bzip2", "zip/bzip2.zip", nullptr},
    ZipCase{"ZipCrypto", "zip/zipcrypto.zip", kFixturePassword},
    ZipCase{"SevenZipAes256", "zip/aes256.zip", kFixturePassword},
    ZipCase{"UnicodeName", "unicode/\xE6\x98\xA0\xE7\x94\xBB.zip", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Our build's patches, with the consistency check that extraction opens
// archives with: layouts the format allows are read, a local header that
// contradicts its central entry is not.
struct ZipLayoutCase {
    const char* name;
    ZipWriterEntry entry;
    bool zip64End;
    std::string trailing;
    // True when both the open and the full read are expected to succeed.
    bool readable;
};

// Starts from a plain entry and lets `shape` change only the fields a case is about. Lambdas
// passed here must not capture, or they would not convert to the function pointer.
ZipWriterEntry LayoutEntry(void (*shape)(ZipWriterEntry&))
{
    ZipWriterEntry entry;
    entry.name = "entry.txt";
    entry.data = "the entry's data\n";
    shape(entry);
    return entry;
}

class ZipLibraryLayouts : public testing::TestWithParam<ZipLayoutCase> {};

TEST_P(ZipLibraryLayouts, ConsistencyCheckPassesOnlyWhatTheFormatAllows)
{
    TempDir folder;
    const std::filesystem::path path = folder.path() / "layout.zip";
    ZipWriterArchive archive;
    archive.entries = {GetParam().entry};
    archive.zip64End = GetParam().zip64End;
    archive.trailing = GetParam().trailing;
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before libzip opens it.
    std::ofstream(path, std::ios::binary) << WriteZip(archive).bytes;

    int error = 0;
    ZipHandle opened(zip_open(utf8(path).c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error), &zip_discard);
    // A refusal at the open and a failure while reading both count as not readable. The && keeps a
    // null handle away from readAllEntries; the printed error is the one from the open.
    EXPECT_EQ(opened && readAllEntries(opened.get(), nullptr) == ZIP_ER_OK, GetParam().readable) << error;
}

INSTANTIATE_TEST_SUITE_P(Layouts, ZipLibraryLayouts, testing::Values(
    ZipLayoutCase{"BytesAfterTheEndRecord", LayoutEntry([](ZipWriterEntry&) {}), false, "trailing", true},
    ZipLayoutCase{"DescriptorWithoutLocalCrc", LayoutEntry([](ZipWriterEntry& e) {
        // With a data descriptor the real CRC follows the data, so a zero in the local header is
        // allowed. The later case with 0x12345678 is expected to fail because a non-zero value
        // contradicts the central entry.
        e.dataDescriptor = true;
        e.localCrc = 0;
    }), false, "", true},
    ZipLayoutCase{"DescriptorWithoutLocalSizes", LayoutEntry([](ZipWriterEntry& e) {
        e.dataDescriptor = true;
        e.localSize = e.localPackedSize = 0;
    }), false, "", true},
    ZipLayoutCase{"DescriptorWithAnotherLocalCrc", LayoutEntry([](ZipWriterEntry& e) {
        e.dataDescriptor = true;
        e.localCrc = 0x12345678;
    }), false, "", false},
    ZipLayoutCase{"AnotherLocalCrcWithoutDescriptor", LayoutEntry([](ZipWriterEntry& e) { e.localCrc = 0; }),
        false, "", false},
    ZipLayoutCase{"LocalZip64WithPackedSizeOnly", LayoutEntry([](ZipWriterEntry& e) {
        e.centralZip64 = true;
        e.localZip64PackedSize = true;
    }), true, "", true},
    ZipLayoutCase{"LocalZip64WithoutAMarkedSize", LayoutEntry([](ZipWriterEntry& e) {
        e.centralZip64 = true;
        e.localZip64Size = true;
        // 0xFFFFFFFF is the ZIP mark for a size held in the ZIP64 field. It is put on the packed
        // size, while the flag raised above is the one for the other size, and the case expects a
        // refusal.
        e.localPackedSize = 0xFFFFFFFF;
    }), true, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZipLibraryPasswords, WrongPasswordIsRefused)
{
    ZipHandle archive = openZip(fixturePath("zip/aes256.zip"));
    ASSERT_TRUE(archive);
    // WinZip AES stores a short check value for the password, so a wrong one is noticed before any
    // data is unpacked.
    EXPECT_EQ(readAllEntries(archive.get(), "not-the-password"), ZIP_ER_WRONGPASSWD);
}

TEST(ZipLibraryZip64, CountsMoreThan65535Entries)
{
    ZipHandle archive = openZip(fixturePath("zip/zip64-many.zip"));
    ASSERT_TRUE(archive);
    // 65535 is the most a 16-bit count in the classic end record can hold, so a larger number has
    // to come from the ZIP64 record.
    EXPECT_GT(zip_get_num_entries(archive.get(), 0), 65535);
}

}
}
