// Every RAR fixture cut at each header boundary, inside each header and at
// points of each data area, and with bytes of its headers inverted, run
// through the driver with cleanup and through quick extraction with cleanup:
// never All OK, nothing deleted. The cases are worked out from the archives
// at test time.
#include "driver_fixture.h"
#include "quick_extract_test_host.h"
#include "rar5_header_walk.h"

#include "core/rows/rar_sets.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace quillon::test {
namespace {

namespace fs = std::filesystem;

// One archive or volume set, its volumes in order.
struct SweptSet {
    const char* folder;
    std::vector<const char*> volumes;
};

const std::vector<SweptSet> kSets{
    {"rar5", {"single.rar"}},
    {"rar4", {"single.rar"}},
    {"rar5", {"solid.rar"}},
    {"rar5/newnaming", {"set.part1.rar", "set.part2.rar", "set.part3.rar"}},
    {"rar5/oldnaming", {"set.rar", "set.r00", "set.r01"}},
    {"rar4/oldnaming", {"set.rar", "set.r00", "set.r01"}},
    {"rar4/newnaming", {"set.part1.rar", "set.part2.rar", "set.part3.rar"}},
    {"rar5", {"encrypted-data.rar"}},
    {"rar4", {"encrypted-data.rar"}},
    {"rar5", {"encrypted-headers.rar"}},
    {"rar4", {"encrypted-headers.rar"}},
    {"rar4/encrypted-headers-oldnaming", {"set.rar", "set.r00", "set.r01"}},
    {"rar5/encrypted-headers-newnaming", {"set.part1.rar", "set.part2.rar", "set.part3.rar"}},
};

// Where a plain header starts, how long it is and how much data follows it;
// the walk stops at the end header or where headers are encrypted.
struct Block {
    std::uint64_t start;
    std::uint64_t headerBytes;
    std::uint64_t dataBytes;
    bool endOfArchive;
};

std::uint64_t Little(const std::string& b, std::uint64_t at, int size)
{
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return value;
}

std::vector<Block> PlainBlocks(const std::string& b, bool& rar4)
{
    std::vector<Block> blocks;
    rar4 = b.compare(0, 8, std::string("Rar!\x1a\x07\x01\x00", 8)) != 0;
    if (!rar4) {
        for (const Rar5Header& header : Rar5Headers(b))
            blocks.push_back({header.start, header.headerBytes, header.dataBytes, header.type == 5});
    } else {
        for (std::uint64_t at = 7; at + 7 <= b.size();) {
            const std::uint64_t flags = Little(b, at + 3, 2), size = Little(b, at + 5, 2);
            const std::uint64_t data = (flags & 0x8000) ? Little(b, at + 7, 4) : 0;
            const std::uint64_t type = Little(b, at + 2, 1);
            blocks.push_back({at, size, data, type == 0x7B});
            if ((type == 0x73 && (flags & 0x0080)) || type == 0x7B)
                break;
            at += size + data;
        }
    }
    return blocks;
}

enum class Damage { Cut, Invert };

struct SweepCase {
    const SweptSet* set;
    size_t volume;
    Damage damage;
    std::uint64_t at;
    // A RAR 4 archive may lack its end header: one cut at a header boundary
    // after its archive header is a whole, shorter archive.
    bool wholeShorterArchive;
    std::string name;
};

std::vector<SweepCase> MakeCases()
{
    std::vector<SweepCase> cases;
    for (const SweptSet& set : kSets) {
        for (size_t v = 0; v < set.volumes.size(); ++v) {
            const std::string bytes = FileBytes(fixturePath(std::string(set.folder) + "/" + set.volumes[v]));
            bool rar4 = false;
            const std::vector<Block> blocks = PlainBlocks(bytes, rar4);
            // A volume that is not the last may hold reserved bytes after its
            // end header, which no reader reads: damage there harms nothing.
            // Behind an encrypted end header they are the zeros it ends with.
            std::uint64_t archiveEnd = bytes.size();
            if (!blocks.empty() && blocks.back().endOfArchive) {
                archiveEnd = blocks.back().start + blocks.back().headerBytes;
            } else if (v + 1 < set.volumes.size()) {
                while (archiveEnd > 0 && bytes[archiveEnd - 1] == '\0')
                    --archiveEnd;
            }
            std::set<std::uint64_t> cuts{1, 7}, boundaries, inverts;
            for (const Block& block : blocks) {
                boundaries.insert(block.start);
                cuts.insert(block.start);
                cuts.insert(block.start + 3);
                cuts.insert(block.start + block.headerBytes - 1);
                inverts.insert(block.start + 2);
                inverts.insert(block.start + block.headerBytes / 2);
                for (std::uint64_t part : {1, 2, 3}) {
                    if (block.dataBytes > 4)
                        cuts.insert(block.start + block.headerBytes + block.dataBytes * part / 4);
                }
            }
            // Past the plain headers: a spread of points over what is encrypted.
            const std::uint64_t plainEnd = blocks.empty() ? 0 : blocks.back().start + blocks.back().headerBytes;
            if (plainEnd < archiveEnd && blocks.size() < 3) {
                for (std::uint64_t part = 1; part < 8; ++part)
                    cuts.insert(plainEnd + (archiveEnd - plainEnd) * part / 8);
                cuts.insert(archiveEnd - 1);
                inverts.insert(plainEnd + 4);
                inverts.insert(archiveEnd - 10);
            }
            const std::string label = std::string(set.folder) + "/" + set.volumes[v];
            for (std::uint64_t at : cuts) {
                if (at >= archiveEnd)
                    continue;
                const bool whole = rar4 && boundaries.count(at) && at > blocks.front().start;
                cases.push_back({&set, v, Damage::Cut, at, whole, label + " cut at " + std::to_string(at)});
            }
            for (std::uint64_t at : inverts) {
                if (at < archiveEnd)
                    cases.push_back({&set, v, Damage::Invert, at, false, label + " inverted at " + std::to_string(at)});
            }
        }
    }
    return cases;
}

// The set copied into `folder` with a release's .nfo, the one volume damaged.
std::vector<std::string> CopyDamaged(const SweepCase& c, const fs::path& folder)
{
    fs::create_directories(folder);
    std::vector<std::string> files;
    for (size_t v = 0; v < c.set->volumes.size(); ++v) {
        const fs::path copy = folder / c.set->volumes[v];
        fs::copy_file(fixturePath(std::string(c.set->folder) + "/" + c.set->volumes[v]), copy);
        if (v == c.volume) {
            if (c.damage == Damage::Cut) {
                fs::resize_file(copy, c.at);
            } else {
                std::fstream file(copy, std::ios::in | std::ios::out | std::ios::binary);
                file.seekg(static_cast<std::streamoff>(c.at));
                const char byte = static_cast<char>(file.get() ^ 0xFF);
                file.seekp(static_cast<std::streamoff>(c.at));
                file.put(byte);
            }
        }
        files.push_back(Utf8Path(copy));
    }
    std::ofstream(folder / "release.nfo") << "release\r\n";
    files.push_back(Utf8Path(folder / "release.nfo"));
    return files;
}

std::string Describe(const std::vector<ReportInfo>& entries)
{
    std::string text;
    for (const ReportInfo& entry : entries)
        text += " [" + entry.message + "]";
    return text;
}

struct DriverRun : DriverFixture {
    DriverRun()
    {
        settings.passwords = {{"fixtures", kFixturePassword}};
        settings.PasswordPrompt = 0;
    }
};

TEST(RarDamageSweep, NeverAllOkAndNothingDeleted)
{
    const std::vector<SweepCase> cases = MakeCases();
    ASSERT_GT(cases.size(), 300u);
    int wholeShorter = 0;
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir temp;

        // The main window's run of a release folder, cleanup on.
        const std::vector<std::string> release = CopyDamaged(c, temp.path() / "rel");
        DriverRun run;
        run.list.CreateRow({"rel", Utf8Path(temp.path() / "rel"), kItemFolder, -1});
        CListItem& row = *run.list.rowAt(0);
        row.cleanup = true;
        row.sameFolder = false;
        fs::create_directories(temp.path() / "out");
        run.list.SetExtractTo(0, Utf8Path(temp.path() / "out"));
        run.driver.Process();
        run.host.runUntilListDone(run.driver);

        // Quick extraction with cleanup of the same damage.
        const std::vector<std::string> quick = CopyDamaged(c, temp.path() / "quick");
        QuickExtractTestHost window(kQuickExtractHereWithCleanup, quick.front());
        window.storedPasswords = {kFixturePassword};
        const QuickExtractClose close = window.RunToTheEnd();

        if (c.wholeShorterArchive) {
            ++wholeShorter;
            continue;
        }
        EXPECT_NE(row.state, StateAllOk) << "row:" << Describe(row.errorReport);
        EXPECT_NE(row.state, StateCleanupFailed);
        EXPECT_FALSE(row.errorReport.empty() && row.state != StateNothingToExtract);
        for (const std::string& file : release)
            EXPECT_TRUE(Exists(file)) << "the row deleted " << file;
        EXPECT_TRUE(close == QuickExtractClose::Cancel || !window.errors().empty())
            << "quick extraction ended OK:" << Describe(window.errors());
        for (const std::string& file : quick)
            EXPECT_TRUE(Exists(file)) << "quick extraction deleted " << file;
    }
    RecordProperty("cases", static_cast<int>(cases.size()));
    RecordProperty("wholeShorterRar4", wholeShorter);
}

}
}
