// The headers read straight from a RAR file's first block must say what the
// library says of every archive they answer for, and answer nothing when
// the start of the file is not plain.
#include "core/rar/rar_volume_headers.h"

#include "core/rar/rar_archive.h"
#include "archive_test_support.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quillon::rar {
namespace {

// The library's answer for one volume, as inspecting a file asks it.
std::optional<VolumeHeaders> LibraryAnswer(const std::string& path)
{
    test::NoArchiveEvents events;
    RarArchive archive(path, RarOpenMode::ListOneVolume, {}, events);
    if (archive.OpenResult() != RarResult::Success)
        return std::nullopt;
    const RarArchiveFlags& flags = archive.Flags();
    // An archive that is not a volume keeps this start value, so it counts as not being a later
    // volume; newNumbering is copied whether or not it is one.
    VolumeHeaders answer{false, flags.newNumbering};
    if (flags.volume) {
        RarEntry first;
        // The flag test comes first so that ReadHeader is not called on encrypted headers, which
        // cannot be read without a password. For such a volume the answer rests on firstVolume
        // alone.
        const bool continues =
            !flags.encryptedHeaders && archive.ReadHeader(first) == RarResult::Success && first.splitBefore;
        // Either sign is enough: a first entry that continues from the volume before, or a main
        // header that does not mark the archive as the first volume.
        answer.notFirstVolume = continues || !flags.firstVolume;
    }
    return answer;
}

std::string ReadStart(const std::filesystem::path& path)
{
    // A file shorter than kVolumeStartBytes comes back whole, because substr clips the count, and
    // an empty file gives an empty string rather than an exception.
    return test::FileBytes(path).substr(0, kVolumeStartBytes);
}

TEST(VolumeHeaders, AgreeWithTheLibraryOnEveryFixtureArchive)
{
    int answered = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(test::fixturePath(""))) {
        const std::string path = test::utf8(entry.path());
        // With a start position of 0, rfind can match only at index 0, so this is a "starts with"
        // test that does not search the rest of the text.
        if (!entry.is_regular_file() || ReadStart(entry.path()).rfind("Rar!", 0) != 0)
            continue;
        const std::optional<VolumeHeaders> quick = ReadVolumeStart(path).headers;
        // No answer is a valid outcome here: the reader may leave an archive to the library, but
        // where it does answer it has to agree.
        if (!quick)
            continue;
        ++answered;
        // Without the password the library says nothing of a header-encrypted
        // archive; LaterVolumesInBothFormatsAndNamings covers those.
        const std::optional<VolumeHeaders> library = LibraryAnswer(path);
        if (!library && path.find("encrypted-headers") != std::string::npos)
            continue;
        ASSERT_TRUE(library) << path;
        EXPECT_EQ(quick->notFirstVolume, library->notFirstVolume) << path;
        EXPECT_EQ(quick->newNumbering, library->newNumbering) << path;
    }
    // Guards against a loop that passes without comparing anything. If the quick reader stopped
    // answering, each archive would be skipped above and no expectation would fail.
    EXPECT_GT(answered, 30);
}

TEST(VolumeHeaders, LaterVolumesInBothFormatsAndNamings)
{
    struct Case {
        const char* file;
        bool notFirst;
        bool newNumbering;
    };
    // In the old naming the first volume is set.rar and the later ones are set.r00, set.r01 and so
    // on; in the new naming the number is in partN. The RAR5 rows expect newNumbering to be true
    // even for single.rar, which is no volume set.
    for (const Case& c : {Case{"rar4/newnaming/set.part1.rar", false, true}, Case{"rar4/newnaming/set.part2.rar", true, true},
                          Case{"rar4/oldnaming/set.rar", false, false}, Case{"rar4/oldnaming/set.r01", true, false},
                          Case{"rar5/newnaming/set.part3.rar", true, true}, Case{"rar5/single.rar", false, true},
                          Case{"rar4/encrypted-headers-oldnaming/set.rar", false, false},
                          Case{"rar4/encrypted-headers-oldnaming/set.r00", true, false},
                          Case{"rar4/encrypted-headers-newnaming/set.part1.rar", false, true},
                          Case{"rar4/encrypted-headers-newnaming/set.part3.rar", true, true}}) {
        const std::optional<VolumeHeaders> headers = ReadVolumeStart(test::utf8(test::fixturePath(c.file))).headers;
        ASSERT_TRUE(headers) << c.file;
        EXPECT_EQ(headers->notFirstVolume, c.notFirst) << c.file;
        EXPECT_EQ(headers->newNumbering, c.newNumbering) << c.file;
    }
}

TEST(VolumeHeaders, LeaveToTheLibraryWhatIsNotPlain)
{
    const std::string volume = ReadStart(test::fixturePath("rar5/newnaming/set.part2.rar"));
    // The untouched bytes must parse first; otherwise the refusals below could come from a bad
    // fixture instead of from the change made to it.
    ASSERT_TRUE(ParseVolumeHeaders(volume));

    std::string badChecksum = volume;
    // A RAR5 file begins with eight signature bytes and a four-byte checksum, so index 12 is the
    // first byte that the checksum covers. Flipping one bit there leaves the signature and the
    // stored checksum as they were.
    badChecksum[12] = static_cast<char>(badChecksum[12] ^ 0x40);
    EXPECT_FALSE(ParseVolumeHeaders(badChecksum)) << "a damaged header";
    EXPECT_FALSE(ParseVolumeHeaders("MZ" + volume)) << "a self-extractor";
    EXPECT_FALSE(ParseVolumeHeaders(volume.substr(0, 20))) << "cut short";
    EXPECT_FALSE(ParseVolumeHeaders("Rar!\x1a\x07")) << "signature only";
    EXPECT_FALSE(ParseVolumeHeaders("")) << "empty";
    // A failed read sets neither field. Headers and noArchive both unset means that the caller has
    // no quick answer and must ask the library.
    const VolumeStart missing = ReadVolumeStart(test::utf8(test::fixturePath("rar5") / "no-such.rar"));
    EXPECT_FALSE(missing.headers);
    EXPECT_FALSE(missing.noArchive) << "a file that cannot be read is the library's to report";
}

struct SmallFile {
    const char* name;
    std::string bytes;
    // Tells the parser whether the bytes are the entire file. Without that, a missing signature
    // proves nothing, since one may follow later or the read may have failed.
    bool wholeFile;
    bool noArchive;
};

class SmallFileStart : public testing::TestWithParam<SmallFile> {};

// A start read whole with no signature in it is answered at once, and only
// where the library, opening the file, finds no archive either.
TEST_P(SmallFileStart, IsNoArchiveOnlyWhenTheLibraryFindsNone)
{
    const SmallFile& c = GetParam();
    const VolumeStart start = ParseVolumeStart(c.bytes, c.wholeFile);
    EXPECT_EQ(start.noArchive, c.noArchive);
    // Rows without a quick verdict end here. For the others the same bytes go into a real file,
    // and the library must reject it too.
    if (!start.noArchive)
        return;
    test::TempDir dir;
    const std::filesystem::path file = dir.path() / "file.r05";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before RarArchive opens it. Binary mode keeps the "\r\n" of the text row unchanged on
    // Windows.
    std::ofstream(file, std::ios::binary) << c.bytes;
    test::NoArchiveEvents events;
    RarArchive archive(test::utf8(file), RarOpenMode::ListOneVolume, {}, events);
    EXPECT_EQ(archive.OpenResult(), RarResult::BadArchive);
}

// "Empty" and "ReadFailed" have the same bytes and differ just in wholeFile, which turns the
// verdict around. The program row passes its length because the literal holds NUL bytes: 4 for the
// stub, 4 for "Rar!" and 4 for the rest of the signature make 12. The row names become test names,
// so they must stay alphanumeric and unique.
INSTANTIATE_TEST_SUITE_P(Starts, SmallFileStart, testing::Values(
    SmallFile{"Empty", "", true, true},
    SmallFile{"Text", "Greetings to all groups.\r\n", true, true},
    SmallFile{"AlmostASignature", "Rar!\x1a\x06 and more", true, true},
    SmallFile{"NotWhole", std::string(kVolumeStartBytes, 'x'), false, false},
    SmallFile{"ReadFailed", "", false, false},
    SmallFile{"SignatureAfterAProgram", std::string("MZ\x90\0Rar!\x1a\x07\x01\0", 12) + "data", true, false},
    SmallFile{"OldestSignature", "RE~^ and more", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VolumeStart, IsReadWholeOnlyWhenTheFileEndsWithinIt)
{
    test::TempDir dir;
    std::ofstream(dir.path() / "readme.txt", std::ios::binary) << "Greetings";
    // Exactly kVolumeStartBytes long, the boundary case: a file that fills the whole read does not
    // count as read to its end, although nothing follows.
    std::ofstream(dir.path() / "large.bin", std::ios::binary) << std::string(kVolumeStartBytes, 'x');
    EXPECT_TRUE(ReadVolumeStart(test::utf8(dir.path() / "readme.txt")).noArchive);
    EXPECT_FALSE(ReadVolumeStart(test::utf8(dir.path() / "large.bin")).noArchive);
}

TEST(VolumeStart, PlainVolumeIsNeverNoArchive)
{
    // Passing false for the whole-file argument does not hold back the headers, as it matters just
    // for the noArchive verdict.
    const VolumeStart start = ParseVolumeStart(ReadStart(test::fixturePath("rar5/single.rar")), false);
    EXPECT_TRUE(start.headers);
    EXPECT_FALSE(start.noArchive);
}

}
}
