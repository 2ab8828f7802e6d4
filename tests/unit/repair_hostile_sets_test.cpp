// Crafted check files against the release check: each lie a set or a list
// can tell, with what the check must answer, within a bound of time, and
// what it must leave as it was.
#include "core/crc32.h"
#include "core/driver/release_check_stage.h"
#include "core/repair/crc32_window.h"
#include "core/repair/galois16.h"
#include "core/repair/release_check.h"
#include "core/repair/shown_name.h"
#include "par2_crafting.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>

namespace quillon::repair {
namespace {

namespace fs = std::filesystem;
using test::Le;
using test::Par2Craft;
using test::utf8;

// Generous for sanitizer builds; without its bounds each case takes minutes or never ends.
constexpr auto kBound = std::chrono::seconds(120);

// Replaces what the file held. Binary mode keeps line ends and null bytes as given, which the
// crafted packets and sizes rely on.
void Write(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Opening a pipe for reading blocks until someone opens it for writing, and nobody here does. A
// check that opens one the plain way therefore hangs, and shows up as a missed bound.
void MakePipe(const fs::path& path)
{
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

// The bytes of a release's volume, the same for a given length.
std::string VolumeBytes(std::size_t size)
{
    // A generator with a fixed seed, one step per byte, so a shorter result is the beginning of a
    // longer one. Calls with the same size can stand for the file and for what the set says of it.
    std::string bytes(size, '\0');
    std::uint32_t state = 12345;
    for (char& c : bytes) {
        state = state * 1103515245 + 12345;
        c = static_cast<char>(state >> 16);
    }
    return bytes;
}

// Names and sizes of what the folder holds; a pipe is never opened.
std::map<std::string, std::string> Snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Asked only of regular files, since file_size throws for a pipe.
        found[name] = entry.is_regular_file() ? std::to_string(entry.file_size()) : "not a regular file";
    }
    return found;
}

// Runs on the checking thread while the test waits on its own. The check asks it whether to go on,
// and it says no once the test has set stop, or once the repair stage has lasted longer than the
// case allows.
class BoundObserver : public CheckObserver {
public:
    void onStage(CheckStage stage) override
    {
        if (stage == CheckStage::Repairing)
            repairingSince = std::chrono::steady_clock::now();
    }
    void onProgress(std::uint64_t, std::uint64_t) override {}
    bool abortRequested() const override
    {
        if (stop)
            return true;
        // Both must be set: the case has to ask for an abort, and the repair stage has to have
        // begun. Time spent on verifying does not count.
        if (abortWhenRepairingFor && repairingSince
            && std::chrono::steady_clock::now() - *repairingSince > *abortWhenRepairingFor) {
            // Written on each such answer, so it holds the latest moment at which the check was
            // told to stop.
            abortedAt = std::chrono::steady_clock::now();
            return true;
        }
        return false;
    }

    // The one member both threads use during the check, hence atomic. The others are set before
    // the thread starts or read after its result is taken.
    std::atomic<bool> stop{false};
    std::optional<std::chrono::milliseconds> abortWhenRepairingFor;
    std::optional<std::chrono::steady_clock::time_point> repairingSince;
    mutable std::optional<std::chrono::steady_clock::time_point> abortedAt;
};

// The release folder with the lists handed to the check. par2() and sfv() write a file and list
// it; volumes go through Write and are known to the check only by what a set or SFV says of them.
struct Folder {
    fs::path path;
    ReleaseCheckFiles files;
    void par2(const std::string& name, const std::string& bytes)
    {
        Write(path / name, bytes);
        files.par2.push_back(utf8(path / name));
    }
    void sfv(const std::string& name, const std::string& bytes)
    {
        Write(path / name, bytes);
        files.sfv.push_back(utf8(path / name));
    }
};

// A whole set of two volumes, its index in its own file.
Par2Craft WholeSet(Folder& folder)
{
    // Each volume has 10000 bytes plus the 13 characters of its name, 10013 in all: two full
    // blocks of 4096 and a third holding 1821. The index is taken last, when both volumes have
    // been added. The set is returned for cases that need its id for further packets.
    Par2Craft set(4096);
    for (const char* name : {"rel.part1.rar", "rel.part2.rar"}) {
        const std::string bytes = VolumeBytes(10000 + std::string(name).size());
        Write(folder.path / name, bytes);
        set.add(name, bytes);
    }
    folder.par2("rel.par2", set.index());
    return set;
}

// A set of tiny blocks whose only file is missing, with a recovery block
// for each: the solve needs one row and column per block.
void LostTinyBlocks(Folder& folder, std::size_t blocks)
{
    // The volume goes into the set but never onto the disk, so each of its blocks is lost. The
    // exponent also serves as the recovery data, so nothing could be rebuilt from it; the cases
    // using this end before a solution is needed. With 3000 blocks the solve faces a 3000 by 3000
    // matrix.
    Par2Craft set(4);
    set.add("rel.rar", VolumeBytes(4 * blocks));
    folder.par2("rel.par2", set.index());
    const std::string setId = set.setId();
    std::string recovery;
    for (std::uint32_t exponent = 0; exponent < blocks; ++exponent)
        recovery += test::Par2Packet(setId, test::kRecoveryType, Le(exponent, 4) + Le(exponent, 4));
    folder.par2("rel.vol0+" + std::to_string(blocks) + ".par2", recovery);
}

// Adds whole pieces until the size is reached, so the result may run over by less than one piece.
// The piece must not be empty, or the loop would not end.
std::string Repeated(const std::string& piece, std::size_t bytes)
{
    std::string out;
    out.reserve(bytes + piece.size());
    while (out.size() < bytes)
        out += piece;
    return out;
}

// Bytes unlike `like` with its CRC-32: their last four chosen so, by
// running the CRC's table backwards from the sum wanted.
std::string WithTheCrcOf(const std::string& like)
{
    const std::array<std::uint32_t, 256>& table = Crc32Window::kByteTable;
    std::string data(like.size(), 'y');
    // The CRC is the complement of its register, so this is the register's value after the last
    // byte. The text must be at least four bytes long, as the last four are replaced.
    std::uint32_t wanted = ~Crc32(0, like.data(), like.size());
    std::array<std::uint8_t, 4> steps{};
    for (int k = 3; k >= 0; --k) {
        for (std::uint32_t i = 0; i < 256; ++i) {
            // The top bytes of the 256 table entries all differ, so exactly one entry fits. A
            // forward step shifts zeros into the top byte before the table entry is mixed in, so
            // that byte alone tells which entry was used.
            if (table[i] >> 24 == wanted >> 24)
                steps[k] = static_cast<std::uint8_t>(i);
        }
        // Undoes one step. The lowest byte of the earlier register stays unknown and is left zero,
        // which does no harm: in four rounds the unknown bytes never reach the top byte searched
        // for.
        wanted = (wanted ^ table[steps[k]]) << 8;
    }
    // Now forwards: the register after all bytes but the last four.
    std::uint32_t reg = ~Crc32(0, data.data(), data.size() - 4);
    for (int k = 0; k < 4; ++k) {
        // A step picks the table entry by the register's low byte xor the data byte, so this data
        // byte makes it pick the entry found above. After four such steps the register has the
        // wanted value.
        data[data.size() - 4 + k] = static_cast<char>((reg ^ steps[k]) & 0xff);
        reg = (reg >> 8) ^ table[steps[k]];
    }
    return data;
}

// One crafted folder and its expected answer. make runs before the check starts and may also set
// up the observer.
struct HostileCase {
    const char* name;
    std::function<void(Folder&, BoundObserver&)> make;
    CheckVerdict verdict;
    const char* told;  // in the failure or one of the lines
};

const HostileCase kCases[] = {
    {"HugeSliceSize",
        [](Folder& f, BoundObserver&) {
            // The file on disk is just what the set describes, so the block size alone decides the
            // answer.
            Par2Craft set(1ull << 62);
            set.add("rel.rar", VolumeBytes(1000));
            Write(f.path / "rel.rar", VolumeBytes(1000));
            f.par2("rel.par2", set.index());
        },
        CheckVerdict::Unverified, "the PAR2 block size is not valid: 4611686018427387904"},
    {"TwoGigabyteSliceOverADamagedFile",
        [](Folder& f, BoundObserver&) {
            // The file of 1000 bytes is a single, mostly empty block of 2 GiB. One flipped bit
            // spoils it, and no recovery block is there to replace it.
            Par2Craft set(1ull << 31);
            set.add("rel.rar", VolumeBytes(1000));
            std::string damaged = VolumeBytes(1000);
            damaged[500] ^= 1;
            Write(f.path / "rel.rar", damaged);
            f.par2("rel.par2", set.index());
        },
        CheckVerdict::NotRepairable, "Not enough recovery blocks to repair"},
    {"CrcOfABlockAtEveryOffset",
        [](Folder& f, BoundObserver&) {
            // Every window of the damaged file has the block's CRC and not
            // its MD5: confirming each would hash the block size per byte.
            const std::string window(64 << 10, 'z');
            const std::string block = WithTheCrcOf(window);
            // Proves the crafted block before it is used: the same CRC, other bytes.
            ASSERT_EQ(Crc32(block), Crc32(window));
            ASSERT_NE(block, window);
            Par2Craft set(window.size());
            set.add("rel.rar", block);
            // 4 MiB of the same letter hold 4128769 windows of 64 KiB, and the CRC matches at each
            // one.
            Write(f.path / "rel.rar", std::string(4 << 20, 'z'));
            f.par2("rel.par2", set.index());
        },
        CheckVerdict::NotRepairable, "rel.rar: damaged, 1 block of 1 bad"},
    {"LostTinyBlocksBeyondTheSolveBudget",
        [](Folder& f, BoundObserver&) { LostTinyBlocks(f, 20000); },
        CheckVerdict::Failed, "the PAR2 repair needs more memory than it may take"},
    {"AbortDuringTheSolve",
        [](Folder& f, BoundObserver& observer) {
            // Small enough to pass the memory limit that stops 20000 blocks, where a matrix of
            // 16-bit values alone would take 800 MB, yet long enough in the solve to be
            // interrupted there.
            LostTinyBlocks(f, 3000);
            observer.abortWhenRepairingFor = std::chrono::milliseconds(300);
        },
        CheckVerdict::Aborted, ""},
    {"PacketLengthsPastTheEnd",
        [](Folder& f, BoundObserver&) {
            // The index is whole and both volumes are good, so the bogus file beside it, whose
            // packets claim 2^40 bytes in a file of 4 MiB, must not change the verdict.
            WholeSet(f);
            f.par2("rel.vol0+1.par2", Repeated(test::Par2Header(1ull << 40, test::kRecoveryType), 4 << 20));
        },
        CheckVerdict::Whole, "PAR2: 2 files verified good"},
    {"MegabytesOfBogusHeaders",
        [](Folder& f, BoundObserver&) {
            WholeSet(f);
            // Each claims the longest block checks that fit, inside the file.
            f.par2("rel.vol0+1.par2", Repeated(test::Par2Header(64 + 16 + 20 * 32000, test::kBlockChecksType), 4 << 20));
        },
        CheckVerdict::Whole, "PAR2: 2 files verified good"},
    {"OnlyBogusHeaders",
        [](Folder& f, BoundObserver&) {
            // Each header claims 64 + 16 + 20 * 32000 = 640080 bytes and the next one follows at
            // once, so the claimed packets overlap thousands of times over. There is no true index
            // to fall back on here.
            f.par2("rel.par2", Repeated(test::Par2Header(64 + 16 + 20 * 32000, test::kBlockChecksType), 4 << 20));
        },
        CheckVerdict::Unverified, "no readable main packet in the PAR2 files"},
    {"RepeatedSignatures",
        [](Folder& f, BoundObserver&) {
            WholeSet(f);
            // The length is given because the signature holds a null byte, at which a plain
            // literal would end.
            f.par2("rel.vol0+1.par2", Repeated(std::string("PAR2\0PKT", 8), 4 << 20));
        },
        CheckVerdict::Whole, "PAR2: 2 files verified good"},
    {"ManyUnknownPackets",
        [](Folder& f, BoundObserver&) {
            // These packets carry the set's own id, so they cannot be passed over as belonging to
            // another set. About 500 of them fill the 32 MiB.
            const Par2Craft set = WholeSet(f);
            f.par2("rel.vol0+1.par2",
                Repeated(test::Par2Packet(set.setId(), test::kCreatorType, std::string(65536, 'c')), 32 << 20));
        },
        CheckVerdict::Whole, "PAR2: 2 files verified good"},
    {"PipeUnderAVolumesName",
        [](Folder& f, BoundObserver&) {
            WholeSet(f);
            // The volume must go first: mkfifo fails when the name is taken.
            fs::remove(f.path / "rel.part2.rar");
            MakePipe(f.path / "rel.part2.rar");
        },
        CheckVerdict::Failed, "rel.part2.rar is not a regular file"},
    {"PipeUnderARecoveryFilesName",
        [](Folder& f, BoundObserver&) {
            WholeSet(f);
            MakePipe(f.path / "rel.vol0+1.par2");
            // Listed by hand, since par2() would open the pipe for writing and block there itself.
            f.files.par2.push_back(utf8(f.path / "rel.vol0+1.par2"));
        },
        CheckVerdict::Whole, "PAR2: 2 files verified good"},
    {"PipeUnderTheSfvsName",
        [](Folder& f, BoundObserver&) {
            MakePipe(f.path / "rel.sfv");
            f.files.sfv.push_back(utf8(f.path / "rel.sfv"));
        },
        CheckVerdict::Unverified, "cannot read the SFV list"},
    {"PipeListedInTheSfv",
        [](Folder& f, BoundObserver&) {
            MakePipe(f.path / "rel.rar");
            f.sfv("rel.sfv", "rel.rar 01234567\r\n");
        },
        CheckVerdict::BadChecksums, "rel.rar: cannot be read"},
    {"LengthNearTwoToThe64",
        [](Folder& f, BoundObserver&) {
            // Counted the short way, the block count wraps to none.
            Par2Craft set(4);
            // The length is 2^64 - 2. Adding 3 to round up to blocks of 4 wraps it to 1, and 1 / 4
            // is 0 blocks.
            set.add("rel.rar", "", ~0ull - 1, 0);
            Write(f.path / "rel.rar", VolumeBytes(100));
            f.par2("rel.par2", set.index());
        },
        CheckVerdict::Unverified, "the PAR2 block checksums of rel.rar do not match its length"},
    {"ControlCharactersInAPar2Name",
        [](Folder& f, BoundObserver&) {
            // The answer carries the name with its control characters as they are; the end of the
            // test checks that they are gone from the shown lines.
            Par2Craft set(4096);
            set.add("rel\x1b[2J\n.rar", VolumeBytes(100));
            f.par2("rel.par2", set.index());
        },
        CheckVerdict::Failed, "outside the release folder: rel\x1b[2J\n.rar"},
    {"ControlCharactersInAnSfvName",
        [](Folder& f, BoundObserver&) { f.sfv("rel.sfv", "rel\x1b]0;title\x07.rar 01234567\r\n"); },
        CheckVerdict::BadChecksums, "rel\x1b]0;title\x07.rar: missing"},
    {"SfvWithNoUsableEntry",
        [](Folder& f, BoundObserver&) { f.sfv("rel.sfv", "; made by nobody\r\nrel.rar\r\nrel.r00 12345\r\n"); },
        CheckVerdict::Unverified, "the SFV lists name no file"},
    {"Par2WithNoReadableSet",
        [](Folder& f, BoundObserver&) { f.par2("rel.par2", VolumeBytes(50000)); },
        CheckVerdict::Unverified, "no readable main packet in the PAR2 files"},
    {"Par2WithNoReadableSetLeavesItToTheSfv",
        [](Folder& f, BoundObserver&) {
            // The same bytes alone give Unverified in the case before. With an SFV beside them the
            // list decides, and ADF3F363 is the CRC-32 of "data".
            f.par2("rel.par2", VolumeBytes(50000));
            Write(f.path / "rel.rar", "data");
            f.sfv("rel.sfv", "rel.rar ADF3F363\r\n");
        },
        CheckVerdict::Whole, "SFV: 1 files verified good"},
};

class HostileSet : public ::testing::TestWithParam<HostileCase> {};

// Builds the folder, runs the check on a thread of its own, and compares verdict, message and
// folder afterwards. The future is declared after the folder and the observer, so it is destroyed
// before them and the thread never outlives what it refers to.
TEST_P(HostileSet, AnswersWithinABoundAndLeavesTheFolderAsItWas)
{
    const HostileCase& c = GetParam();
    test::TempDir temp;
    Folder folder{temp.path() / "Rel", {}};
    fs::create_directory(folder.path);
    BoundObserver observer;
    c.make(folder, observer);
    // Taken after make, so the crafted files count as what must stay.
    const auto before = Snapshot(folder.path);

    auto checking = std::async(std::launch::async, [&] { return CheckRelease(utf8(folder.path), folder.files, true, observer); });
    const bool ended = checking.wait_for(kBound) == std::future_status::ready;
    // Set before the assertion below can leave the test. The future's destructor waits for the
    // thread, so a check that is still running has to be told to stop first.
    observer.stop = true;
    ASSERT_TRUE(ended) << "no answer within " << kBound.count() << " s";
    const CheckResult result = checking.get();

    EXPECT_EQ(result.verdict, c.verdict) << result.failure;
    std::string told = result.failure;
    for (const std::string& line : result.lines)
        told += "\n" + line;
    EXPECT_NE(told.find(c.told), std::string::npos) << told;
    EXPECT_EQ(Snapshot(folder.path), before) << "nothing written, renamed or removed";
    // Set only when the case's own time limit made the observer ask for an abort.
    if (observer.abortedAt) {
        const auto late = std::chrono::steady_clock::now() - *observer.abortedAt;
        EXPECT_LT(late, std::chrono::seconds(10)) << "the abort waited for the solve";
    }

    // Whatever the names hold, the lines and entries shown keep to one line.
    const FolderCheck check{utf8(folder.path), result};
    for (const CheckInfoLine& line : CheckInfoLines(check))
        EXPECT_EQ(line.text.find_first_of("\n\r\x1b\x07"), std::string::npos) << line.text;
    for (const ReportInfo& entry : CheckErrorEntries(check))
        EXPECT_EQ((entry.file + entry.message + entry.detail).find_first_of("\n\r\x1b\x07"), std::string::npos)
            << entry.message;
}

INSTANTIATE_TEST_SUITE_P(Crafted, HostileSet, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// Control characters become escapes, by byte or by code point; bytes that are not valid UTF-8 are
// escaped one by one, and other text stays. The literal after \x9b is split because a hex escape
// would swallow the "31" that follows.
TEST(ShownOnOneLine, EscapesControlsAndBrokenBytesAndKeepsTheRest)
{
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain name.rar", "plain name.rar"},
        {"C:\\Rel\\a.rar", "C:\\Rel\\a.rar"},
        {"a\nb\r\tc", "a\\x0Ab\\x0D\\x09c"},
        {"\x1b[2Jclear", "\\x1B[2Jclear"},
        {"del\x7f", "del\\x7F"},
        {"c1 \xc2\x9b" "31m", "c1 \\u009B31m"},
        {"line\xe2\x80\xa8sep", "line\\u2028sep"},
        {"caf\xc3\xa9 \xe6\x97\xa5", "caf\xc3\xa9 \xe6\x97\xa5"},
        {"bad \xff\xc3", "bad \\xFF\\xC3"},
        {"overlong \xc0\xaf", "overlong \\xC0\\xAF"},
        {std::string("nul\0end", 7), "nul\\x00end"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownOnOneLine(c.text), c.shown) << c.text;
}

TEST(Invert, StopsBetweenRowsWhenAsked)
{
    const std::size_t n = 64;
    std::vector<std::uint16_t> matrix(n * n);
    // Row i holds the successive powers of 2^(i + 1), a different base for each row.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            matrix[i * n + j] = gf16::PowerOfTwo((i + 1) * (j + 1));
    int asked = 0;
    EXPECT_EQ(gf16::Invert(matrix, n, [&] { return ++asked > 100; }), gf16::Inversion::Stopped);
    // The first 100 questions are answered no and the next one yes. The exact count shows that the
    // inversion stops at the first yes without asking again, and that it asks more than once per
    // row, as there are 64 rows.
    EXPECT_EQ(asked, 101);
}

}
}
