// ZIP layouts written field by field, through the main window's ZIP thread
// and the quick-extract engine. What the format allows (Info-ZIP's unzip and
// 7-Zip read each of these) is extracted byte for byte, and refused once its
// data is cut or damaged; entries whose bytes overlap are refused before a
// byte is written.
#include "core/zip/zip_overlap_check.h"
#include "core/zip/zip_worker.h"
#include "quick_extract_test_host.h"
#include "support/zip_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <map>

namespace quillon::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;

// A linear congruential generator with a fixed start, so the bytes are the same in each run. The
// unsigned state wraps at 32 bits, and the top byte is taken because the low bits of such a
// generator repeat after short cycles.
std::string Noise(std::size_t size)
{
    std::string bytes(size, '\0');
    std::uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245 + 12345;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// Sets name and data and leaves the other fields at their defaults, for the layout cases to
// change.
ZipWriterEntry Entry(std::string name, std::string data)
{
    ZipWriterEntry entry;
    entry.name = std::move(name);
    entry.data = std::move(data);
    return entry;
}

// The common starting point of the layout cases: a short text, a large block that hardly
// compresses and a run of one letter, with one entry in a subfolder.
ZipWriterArchive ThreeEntries()
{
    ZipWriterArchive archive;
    archive.entries = {Entry("one.txt", "the first entry\n"), Entry("sub/two.bin", Noise(70000)),
        Entry("three.txt", std::string(500, 't'))};
    return archive;
}

// All ones in a classic field means that the real value is in the Zip64 record. The second
// constant keeps the two disk numbers at zero and marks only the counts, the size and the offset.
constexpr ZipClassicEnd kClassicAllOnes{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
constexpr ZipClassicEnd kClassicCountsAllOnes{0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF};

struct LayoutCase {
    const char* name;
    // A plain function pointer, so the lambdas in the tables can't capture anything; each one
    // changes the archive it is given.
    void (*shape)(ZipWriterArchive&);
};

const LayoutCase kAllowedLayouts[] = {
    {"BytesAfterTheEndRecord", [](ZipWriterArchive& a) { a.trailing = std::string(100, '\0') + "trailing bytes"; }},
    {"PaddingBetweenEntries",
        [](ZipWriterArchive& a) {
            // The gaps belong to no entry. A reader that goes by the central directory's offsets
            // is not disturbed, while one that expects the next header right after the data would
            // be.
            a.entries[0].paddingAfter = std::string(64, '\0');
            a.entries[1].paddingAfter = "padding";
        }},
    {"CentralDirectoryInAnotherOrder", [](ZipWriterArchive& a) { a.centralReversed = true; }},
    {"DescriptorLocalHeaderZeros",
        [](ZipWriterArchive& a) {
            for (ZipWriterEntry& e : a.entries) {
                e.dataDescriptor = true;
                // With a data descriptor the real values follow the data, so the local header may
                // hold zeros. The two cases after this one zero only the CRC or only the sizes, so
                // a reader can't take one zero field as a sign that all are zero.
                e.localCrc = e.localSize = e.localPackedSize = 0;
            }
        }},
    {"DescriptorLocalHeaderWithoutCrc",
        [](ZipWriterArchive& a) {
            for (ZipWriterEntry& e : a.entries) {
                e.dataDescriptor = true;
                e.localCrc = 0;
            }
        }},
    {"DescriptorLocalHeaderWithoutSizes",
        [](ZipWriterArchive& a) {
            for (ZipWriterEntry& e : a.entries) {
                e.dataDescriptor = true;
                e.localSize = e.localPackedSize = 0;
            }
        }},
    {"Zip64ClassicEndAllOnes",
        [](ZipWriterArchive& a) {
            a.zip64End = true;
            a.classicEnd = kClassicAllOnes;
        }},
    {"Zip64ClassicEndCountsAllOnes",
        [](ZipWriterArchive& a) {
            a.zip64End = true;
            // The disk numbers stay zero here, so a reader must not insist on all ones in each
            // classic field before it turns to the Zip64 record.
            a.classicEnd = kClassicCountsAllOnes;
        }},
    {"Zip64ClassicEndAllOnesWithBytesAfter",
        [](ZipWriterArchive& a) {
            a.zip64End = true;
            a.classicEnd = kClassicAllOnes;
            a.trailing = "trailing bytes";
        }},
    {"Zip64LocalExtraWithSizeOnly",
        [](ZipWriterArchive& a) {
            a.zip64End = true;
            for (ZipWriterEntry& e : a.entries) {
                e.centralZip64 = true;
                // One size moves to the local Zip64 field while the other stays in the header. The
                // next case does it the other way round, so the field has to be read by what the
                // header marks and not at fixed positions.
                e.localZip64Size = true;
            }
        }},
    {"Zip64LocalExtraWithPackedSizeOnly",
        [](ZipWriterArchive& a) {
            a.zip64End = true;
            for (ZipWriterEntry& e : a.entries) {
                e.centralZip64 = true;
                e.localZip64PackedSize = true;
            }
        }},
    {"UnicodePathField",
        [](ZipWriterArchive& a) {
            a.entries[0].name = "\x84.txt";
            // The plain name and the Unicode path field disagree; WriteCase expects the file under
            // the Unicode name.
            a.entries[0].unicodeName = "\xC3\xA4.txt";
        }},
};

struct Written {
    fs::path archive;
    ZipWritten layout;
    std::map<std::string, std::string> files;  // what extraction must give, by name
};

// Shapes the archive, writes it and notes what extraction must give. The expected files come from
// the entries themselves and not from a reader, so both workers are measured against independent
// data.
Written WriteCase(const LayoutCase& c, const fs::path& folder)
{
    ZipWriterArchive archive = ThreeEntries();
    c.shape(archive);
    Written written{folder / "case.zip", WriteZip(archive), {}};
    for (const ZipWriterEntry& entry : archive.entries)
        written.files[entry.unicodeName.value_or(entry.name)] = entry.data;
    fs::create_directories(folder);
    std::ofstream(written.archive, std::ios::binary) << written.layout.bytes;
    return written;
}

// No file has an empty relative path, so the default for `except` leaves nothing out.
std::map<std::string, std::string> FilesAndBytes(const fs::path& folder, const std::string& except = {})
{
    std::map<std::string, std::string> files;
    for (const std::string& file : FilesBelow(folder)) {
        if (file != except)
            files[file] = FileBytes(folder / FromUtf8(file));
    }
    return files;
}

ArchiveWorkItem Item(const fs::path& archive, const fs::path& folder, bool testMode)
{
    ArchiveWorkItem item;
    item.path = Utf8Path(archive);
    item.testMode = testMode;
    // A test run gets no target folder, even if the caller passes one.
    item.extractTo = testMode ? std::string() : Utf8Path(folder);
    return item;
}

class AllowedZipLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(AllowedZipLayout, IsTestedAndExtractedByteForByteByBothWorkers)
{
    TempDir temp;
    const Written written = WriteCase(GetParam(), temp.path() / "in");
    // The overlap check must not mistake padding, a reversed directory or descriptors for shared
    // bytes.
    EXPECT_FALSE(ZipEntriesOverlap(Utf8Path(written.archive)));

    RecordingHost tester;
    EXPECT_TRUE(RunZipWorker(Item(written.archive, {}, true), tester).handled);
    EXPECT_THAT(tester.Messages(), IsEmpty());

    RecordingHost host;
    const fs::path out = temp.path() / "out";
    fs::create_directories(out);
    EXPECT_TRUE(RunZipWorker(Item(written.archive, out, false), host).handled);
    EXPECT_THAT(host.Messages(), IsEmpty());
    // Comparing whole maps finds missing files, surplus files and changed bytes in one step.
    EXPECT_EQ(FilesAndBytes(out), written.files);

    QuickExtractTestHost window(kQuickExtractTo, Utf8Path(written.archive));
    EXPECT_EQ(window.RunToTheEnd(), QuickExtractClose::Ok);
    EXPECT_THAT(window.errors(), IsEmpty());
    // This mode extracts into a folder beside the archive that is named after it: in/case.zip goes
    // to in/case.
    EXPECT_EQ(FilesAndBytes(temp.path() / "in" / "case"), written.files);
}

struct Damage {
    std::string what;
    std::string bytes;
};

// Each entry's data cut and with a byte flipped, eight bytes in, and the
// archive cut before its central directory and before its end record.
std::vector<Damage> Damages(const ZipWritten& layout)
{
    std::vector<Damage> damages;
    for (std::size_t i = 0; i < layout.dataOffsets.size(); ++i) {
        // Damage starts eight bytes into the data, so the entry's headers stay whole and the fault
        // has to be found in the data itself.
        const std::uint64_t inside = layout.dataOffsets[i] + 8;
        std::string flipped = layout.bytes;
        flipped[inside] = static_cast<char>(flipped[inside] ^ 0x55);
        damages.push_back({"data of entry " + std::to_string(i) + " flipped", flipped});
        damages.push_back({"cut in the data of entry " + std::to_string(i), layout.bytes.substr(0, inside)});
    }
    // All entries are still complete here, but nothing lists them any more. In the next case the
    // directory is there too and the end record is missing.
    damages.push_back({"cut before the central directory", layout.bytes.substr(0, layout.centralOffset)});
    damages.push_back({"cut before the end record", layout.bytes.substr(0, layout.endOffset)});
    return damages;
}

TEST_P(AllowedZipLayout, IsRefusedOnceCutOrDamaged)
{
    TempDir temp;
    const Written whole = WriteCase(GetParam(), temp.path() / "whole");
    int index = 0;
    for (const Damage& damage : Damages(whole.layout)) {
        // A folder for each damage, so that files left by one case can't be taken for those of
        // another.
        const fs::path folder = temp.path() / std::to_string(index++);
        fs::create_directories(folder / "out");
        const fs::path archive = folder / "case.zip";
        std::ofstream(archive, std::ios::binary) << damage.bytes;

        RecordingHost host;
        EXPECT_FALSE(RunZipWorker(Item(archive, folder / "out", false), host).handled) << damage.what;
        EXPECT_THAT(host.Messages(), testing::Not(IsEmpty())) << damage.what;
        // Runs on the same archive after the ZIP thread and extracts beside it. Cleanup is on, so
        // the byte comparison below also shows that a refused archive is not deleted.
        QuickExtractTestHost window(kQuickExtractHereWithCleanup, Utf8Path(archive));
        window.RunToTheEnd();
        EXPECT_THAT(window.errors(), testing::Not(IsEmpty())) << damage.what;
        EXPECT_EQ(FileBytes(archive), damage.bytes) << damage.what << ": the archive was touched";

        // What was written is whole entries only.
        for (const fs::path& written : {folder / "out", folder}) {
            for (const auto& [name, bytes] : FilesAndBytes(written, "case.zip")) {
                // Listing `folder` also finds what lies in its "out" subfolder. Those files were
                // checked in the first round as "one.txt"; as "out/one.txt" they would match no
                // entry.
                if (name.starts_with("out/"))
                    continue;
                const auto entry = whole.files.find(name);
                EXPECT_TRUE(entry != whole.files.end() && entry->second == bytes)
                    << damage.what << ": " << name << " is not a whole entry";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, AllowedZipLayout, testing::ValuesIn(kAllowedLayouts),
    [](const auto& info) { return std::string(info.param.name); });

// Layouts no reader can trust: the classic end record contradicts the Zip64
// one, or a local header marks a size its Zip64 field does not hold.
const LayoutCase kRefusedLayouts[] = {
    {"Zip64ClassicEndWithOtherNumbers",
        [](ZipWriterArchive& a) {
            a.zip64End = true;
            // The archive has three entries, so 7 is wrong, and it is not all ones either: the
            // classic record neither agrees with the Zip64 one nor points to it.
            a.classicEnd = ZipClassicEnd{0, 0, 7, 7, 1234, 5678};
        }},
    {"Zip64ClassicEndWithOtherNumbersAndBytesAfter",
        [](ZipWriterArchive& a) {
            a.zip64End = true;
            a.classicEnd = ZipClassicEnd{0, 0, 7, 7, 1234, 5678};
            a.trailing = "trailing bytes";
        }},
    {"Zip64LocalExtraWithoutASizeItsHeaderMarks",
        [](ZipWriterArchive& a) {
            a.zip64End = true;
            for (ZipWriterEntry& e : a.entries) {
                e.centralZip64 = true;
                e.localZip64Size = true;
                // The header says that the packed size is in the Zip64 field, but that field was
                // given the other size only. The central directory has both, so the contradiction
                // shows only in the local header.
                e.localPackedSize = 0xFFFFFFFF;
            }
        }},
};

class RefusedZipLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(RefusedZipLayout, IsDamagedForBothWorkers)
{
    TempDir temp;
    const Written written = WriteCase(GetParam(), temp.path());
    const std::string path = Utf8Path(written.archive);
    fs::create_directories(temp.path() / "out");

    RecordingHost host;
    EXPECT_FALSE(RunZipWorker(Item(written.archive, temp.path() / "out", false), host).handled);
    // Exactly one message, for the archive as a whole and not one for each entry.
    EXPECT_THAT(host.Messages(), ElementsAre(path + ": Damaged or not a zip file."));
    QuickExtractTestHost window(kQuickExtractHereWithCleanup, path);
    window.RunToTheEnd();
    EXPECT_THAT(window.errors(), ElementsAre(ReportInfo{path, path + ": Damaged or not a zip file.", {}, 0}));
    // Covers both workers at once: "out" is empty, nothing was extracted beside the archive, and
    // the archive is still there in spite of cleanup.
    EXPECT_THAT(FilesBelow(temp.path()), ElementsAre("case.zip"));
}

INSTANTIATE_TEST_SUITE_P(Layouts, RefusedZipLayout, testing::ValuesIn(kRefusedLayouts),
    [](const auto& info) { return std::string(info.param.name); });

struct BombCase {
    const char* name;
    std::string bytes;
};

// A run of one letter packs very small, and the entries built on it all draw on the same packed
// bytes.
const std::string kKernel(4096, 'a');

// The last two cases differ only in the flag that, going by their labels, decides whether the
// entries have names of their own or share one.
std::vector<BombCase> Bombs()
{
    return {
        {"QuotedHeaders", WriteQuotedHeaderBomb(300, kKernel)},
        {"OneHeaderForEveryEntry", WriteFullOverlapBomb(50, kKernel, true)},
        {"OneHeaderForEveryEntryOfOneName", WriteFullOverlapBomb(50, kKernel, false)},
    };
}

class OverlappingZipEntries : public testing::TestWithParam<BombCase> {};

TEST_P(OverlappingZipEntries, AreRefusedBeforeAnythingIsWritten)
{
    TempDir temp;
    const fs::path archive = temp.path() / "bomb.zip";
    std::ofstream(archive, std::ios::binary) << GetParam().bytes;
    const std::string path = Utf8Path(archive);
    const std::string message = path + ": overlapping entries (possible zip bomb)";
    EXPECT_TRUE(ZipEntriesOverlap(path));

    // Testing writes nothing to disk but would still unpack the data, so it has to refuse the
    // archive as well.
    for (const bool testMode : {true, false}) {
        const fs::path out = temp.path() / (testMode ? "tested" : "extracted");
        fs::create_directories(out);
        RecordingHost host;
        const auto start = std::chrono::steady_clock::now();
        const WorkerResult result = RunZipWorker(Item(archive, out, testMode), host);
        const auto took = std::chrono::steady_clock::now() - start;
        // The worker finishes the item normally; the refusal shows only in `handled` and in the
        // message.
        EXPECT_EQ(result.end, WorkerEnd::ItemDone);
        EXPECT_FALSE(result.handled);
        EXPECT_THAT(host.Messages(), ElementsAre(message));
        // No byte reported as done means that the refusal came before any entry was unpacked, not
        // part of the way through.
        EXPECT_EQ(host.doneBytes, 0u);
        EXPECT_THAT(host.extractedFiles, IsEmpty());
        EXPECT_THAT(FilesBelow(out), IsEmpty());
        // The time is printed for the reader and not checked, so a slow machine can't fail the
        // test.
        std::cout << GetParam().name << (testMode ? " tested" : " extracted") << " by the ZIP thread: "
                  << host.doneBytes << " bytes, refused in "
                  << std::chrono::duration_cast<std::chrono::microseconds>(took).count() << " us\n";
    }

    QuickExtractTestHost window(kQuickExtractHereWithCleanup, path);
    // The window closes with Ok although the archive was refused, so the close value alone says
    // nothing about success; the error list does.
    EXPECT_EQ(window.RunToTheEnd(), QuickExtractClose::Ok);
    EXPECT_THAT(window.errors(), ElementsAre(ReportInfo{path, message, {}, 0}));
    EXPECT_EQ(window.progress().archiveDone, 0u);
    EXPECT_THAT(FilesBelow(temp.path()), ElementsAre("bomb.zip"));
}

INSTANTIATE_TEST_SUITE_P(Bombs, OverlappingZipEntries, testing::ValuesIn(Bombs()),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart to the bombs: ordinary archives must pass, among them one with 65600 entries and
// one that holds nothing but directories.
TEST(ZipOverlapCheck, ArchivesOfEveryArchiverHaveNoOverlap)
{
    for (const char* fixture : {"zip/deflate.zip", "zip/stored.zip", "zip/bzip2.zip", "zip/zip64-small.zip",
             "zip/zip64-many.zip", "zip/zipcrypto.zip", "zip/aes256.zip", "zip/directories-only.zip",
             "unicode/\xE6\x98\xA0\xE7\x94\xBB.zip"})
        EXPECT_FALSE(ZipEntriesOverlap(Fixture(fixture))) << fixture;
}

}
}
