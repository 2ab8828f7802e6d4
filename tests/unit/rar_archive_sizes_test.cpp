// Summing a plain archive from its headers must give what listing it through
// the library gives, and must leave every archive that is not plain to the
// library.
#include "core/rar/rar_archive_sizes.h"

#include "core/rar/rar_archive.h"
#include "archive_test_support.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quillon::rar {
namespace {

// What measuring through the library finds: nothing when it fails anywhere.
std::optional<ArchiveSizes> LibrarySizes(const std::string& path)
{
    // Declared before the archive that is given it, so it is destroyed after the archive.
    test::NoArchiveEvents events;
    RarArchive archive(path, RarOpenMode::List, {}, events);
    if (!archive.IsOpen())
        return std::nullopt;
    ArchiveSizes sizes;
    RarEntry entry;
    // The loop ends only by returning: the totals on EndArchive, or nothing at the first failed
    // read or skip, so partial sums never reach the caller.
    for (;;) {
        const RarResult read = archive.ReadHeader(entry);
        if (read == RarResult::EndArchive)
            return sizes;
        // Each header read is paired with a Skip, which carries the archive past that entry's data
        // to the next header without writing any file.
        if (read != RarResult::Success || archive.Process(RarOperation::Skip, {}) != RarResult::Success)
            return std::nullopt;
        if (!entry.directory) {
            sizes.bytes += entry.unpackedSize;
            ++sizes.files;
        }
    }
}

// Each call replaces what the path held: an ofstream opened this way truncates, so a shorter copy
// keeps no tail of a longer one written before it.
void Write(const std::filesystem::path& path, const std::string& bytes)
{
    // The temporary stream is closed at the end of this statement, so all bytes are in the file
    // before a reader opens it. Binary mode keeps Windows from expanding 0x0A bytes.
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(PlainArchiveSizes, AgreeWithTheLibraryOnEveryFixtureArchive)
{
    int answered = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(test::fixturePath(""))) {
        // The signature must stand at offset 0, so archives are picked by content and not by
        // extension; rfind with position 0 looks nowhere else.
        if (!entry.is_regular_file() || test::FileBytes(entry.path()).rfind("Rar!", 0) != 0)
            continue;
        const std::string path = test::utf8(entry.path());
        // No answer is acceptable here and skips the fixture; only an answer that differs from the
        // library's fails.
        const std::optional<ArchiveSizes> quick = ReadPlainArchiveSizes(path);
        if (!quick)
            continue;
        ++answered;
        const std::optional<ArchiveSizes> library = LibrarySizes(path);
        ASSERT_TRUE(library) << path;
        EXPECT_EQ(quick->bytes, library->bytes) << path;
        EXPECT_EQ(quick->files, library->files) << path;
    }
    // Without this floor the test would pass even if the quick reader answered for no archive at
    // all.
    EXPECT_GE(answered, 12);
}

struct Archive {
    const char* name;
    const char* path;
    // True when the headers alone must yield sizes. Encrypted data still counts as plain because
    // its headers are readable; encrypted headers, damaged headers and first volumes do not.
    bool plain;
};

class PlainArchive : public testing::TestWithParam<Archive> {};

TEST_P(PlainArchive, IsSummedOnlyWhenNothingNeedsTheLibrary)
{
    const Archive& c = GetParam();
    EXPECT_EQ(ReadPlainArchiveSizes(test::utf8(test::fixturePath(c.path))).has_value(), c.plain);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PlainArchive, testing::Values(
    Archive{"Rar4Single", "rar4/single.rar", true},
    Archive{"Rar5Single", "rar5/single.rar", true},
    Archive{"Rar4ManyFiles", "rar4/many-files.rar", true},
    Archive{"Rar5ManyFiles", "rar5/many-files.rar", true},
    Archive{"Rar5Solid", "rar5/solid.rar", true},
    Archive{"Rar5RecoveryRecord", "rar5/recovery.rar", true},
    Archive{"Rar5EncryptedData", "rar5/encrypted-data.rar", true},
    Archive{"Rar4DamagedHeader", "rar4/damaged-header.rar", false},
    Archive{"Rar5DamagedHeader", "rar5/damaged-header.rar", false},
    Archive{"Rar4EncryptedHeaders", "rar4/encrypted-headers.rar", false},
    Archive{"Rar5EncryptedHeaders", "rar5/encrypted-headers.rar", false},
    Archive{"Rar4FirstVolume", "rar4/oldnaming/set.rar", false},
    Archive{"Rar5FirstVolume", "rar5/newnaming/set.part1.rar", false},
    Archive{"NotRar", "release/Zipped.Release-GRP/zipped.release-grp.zip", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlainArchiveSizes, CountFilesNotFoldersAcrossManyHeaderBlocks)
{
    for (const char* path : {"rar4/many-files.rar", "rar5/many-files.rar"}) {
        const std::optional<ArchiveSizes> sizes = ReadPlainArchiveSizes(test::utf8(test::fixturePath(path)));
        ASSERT_TRUE(sizes) << path;
        EXPECT_EQ(sizes->files, 2000u) << path;
        // With more than 65,536 bytes in the file, a walk that stopped after the first 64 KiB
        // could not account for the whole archive.
        EXPECT_GT(std::filesystem::file_size(test::fixturePath(path)), 64u * 1024) << path;
    }
}

// A cut archive or one bent anywhere in its headers is the library's to
// report; the walk must neither answer for it nor read out of bounds.
TEST(PlainArchiveSizes, LeaveCutAndBentArchivesToTheLibrary)
{
    test::TempDir dir;
    for (const char* name : {"rar4/many-files.rar", "rar5/many-files.rar"}) {
        const std::string whole = test::FileBytes(test::fixturePath(name));
        const std::filesystem::path copy = dir.path() / "copy.rar";
        // Eight bytes hold just the RAR 5 signature, or the seven of RAR 4 and one more; the last
        // length lacks a single byte. The explicit size_t gives the braced list one element type.
        for (std::size_t length : {std::size_t{8}, std::size_t{40}, whole.size() / 2, whole.size() - 1}) {
            Write(copy, whole.substr(0, length));
            EXPECT_FALSE(ReadPlainArchiveSizes(test::utf8(copy))) << name << " cut to " << length;
        }
        // Past the signature every byte lies in a checksummed header or in
        // data the walk passes over: a bent byte either breaks a checksum or
        // leaves the sums alone.
        const std::optional<ArchiveSizes> intact = ReadPlainArchiveSizes(test::utf8(test::fixturePath(name)));
        // Starting at 8 leaves both signatures intact, so the copy is still recognised as RAR; the
        // offsets then run 8, 339, 670 and so on.
        for (std::size_t at = 8; at < whole.size(); at += 331) {
            std::string bent = whole;
            // XOR with a nonzero value changes the byte whatever it was: 0x00 becomes 0x5A, and
            // 0x5A becomes 0x00.
            bent[at] = static_cast<char>(bent[at] ^ 0x5A);
            Write(copy, bent);
            const std::optional<ArchiveSizes> sizes = ReadPlainArchiveSizes(test::utf8(copy));
            EXPECT_TRUE(!sizes || *sizes == *intact) << name << " bent at " << at;
        }
    }
}

TEST(PlainArchiveSizes, NothingForAFileThatIsNotThere)
{
    EXPECT_FALSE(ReadPlainArchiveSizes(test::utf8(test::fixturePath("rar5") / "no-such.rar")));
}

}
}
