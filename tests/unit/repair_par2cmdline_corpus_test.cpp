// The release check against par2cmdline's own test data: sets made by
// QuickPar, several par2cmdline versions and ParPar, damaged as par2cmdline's
// tests damage them, repaired and compared byte for byte with the untouched
// files.
#include "core/repair/release_check.h"
#include "support/fixtures.h"
#include "support/par2_release.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace quillon::repair {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;
using test::utf8;

// The build supplies the folder; each data set is a tarball directly in it.
const fs::path kCorpus = QUILLON_PAR2CMDLINE_CORPUS;

// Never asks for an abort, so a verdict is the check's own.
class QuietObserver : public CheckObserver {
public:
    void onStage(CheckStage) override {}
    void onProgress(std::uint64_t, std::uint64_t) override {}
    bool abortRequested() const override { return false; }
};

// Every file below the folder with its bytes, by its "/" separated path.
std::map<std::string, std::string> TreeContents(const fs::path& folder)
{
    // Keys are relative to the folder, so snapshots taken at different times compare directly.
    // Folders are not recorded, so an empty one makes no difference.
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            contents[entry.path().lexically_relative(folder).generic_string()] = ReadBytes(entry.path());
    }
    return contents;
}

// Shifts all that follows, so later blocks are whole but no longer start at multiples of the block
// size. The offset must lie within the file, since insert throws past its end.
void Insert(const fs::path& file, std::size_t offset, const std::string& bytes)
{
    std::string content = ReadBytes(file);
    WriteBytes(file, content.insert(offset, bytes));
}

// Shifts what follows towards the start. As with Insert, the offset must not lie past the end.
void Remove(const fs::path& file, std::size_t offset, std::size_t count)
{
    std::string content = ReadBytes(file);
    WriteBytes(file, content.erase(offset, count));
}

// Inverting guarantees that each byte changes, whatever it was. The length stays and the other
// blocks keep their places. The whole range must lie within the file.
void Corrupt(const fs::path& file, std::size_t offset, std::size_t count)
{
    std::string content = ReadBytes(file);
    for (std::size_t i = offset; i < offset + count; ++i)
        content[i] = static_cast<char>(~content[i]);
    WriteBytes(file, content);
}

// The size must be below the present one to cut anything; resize_file would otherwise lengthen the
// file.
void Truncate(const fs::path& file, std::size_t size)
{
    fs::resize_file(file, size);
}

void Append(const fs::path& file, const std::string& bytes)
{
    WriteBytes(file, ReadBytes(file) + bytes);
}

// One damage to one set and the verdict expected. For Whole and Repaired the files must end up as
// they were before the damage; for other verdicts, as the damage left them.
struct CorpusCase {
    const char* name;
    std::vector<const char*> dataSets;  // untarred in this order
    const char* setFolder;              // where the set and its files sit, below the untarred tree
    const char* emptyFile;              // made before the damage, when the set has one
    std::function<void(const fs::path&)> damage;
    CheckVerdict verdict;
};

const std::vector<const char*> kQuickPar = {"flatdata", "flatdata-par2files"};  // QuickPar 0.4
const std::vector<const char*> kParPar = {"flatdata", "bug128-parfiles"};      // ParPar 0.4.3
// Shared by the emptyFile field and the damage functions, which must mean the same file.
const char kParParEmpty[] = "test-a.data";

void Nothing(const fs::path&) {}

const CorpusCase kCases[] = {
    {"QuickParWhole", kQuickPar, "", nullptr, Nothing, CheckVerdict::Whole},
    {"QuickParDeletedAndCorrupt", kQuickPar, "", nullptr,
        [](const fs::path& f) {
            // A missing file and a damaged one in one repair: bytes 70000 to 70299 of the second
            // are inverted.
            fs::remove(f / "test-1.data");
            Corrupt(f / "test-3.data", 70000, 300);
        },
        CheckVerdict::Repaired},
    {"QuickParRenamed", kQuickPar, "", nullptr,
        [](const fs::path& f) { fs::rename(f / "test-5.data", f / "test-5.data.renamed"); }, CheckVerdict::Repaired},
    {"QuickParBytesInserted", kQuickPar, "", nullptr, [](const fs::path& f) { Insert(f / "test-3.data", 50000, "inserted"); },
        CheckVerdict::Repaired},
    {"QuickParBytesRemoved", kQuickPar, "", nullptr, [](const fs::path& f) { Remove(f / "test-1.data", 30001, 7); },
        CheckVerdict::Repaired},
    {"QuickParInsertedAndRemovedInOneFile", kQuickPar, "", nullptr,
        [](const fs::path& f) {
            // The later place comes first, so 20000 still means the original offset. Afterwards
            // the bytes between the two places sit 3 earlier, and those from 100000 on sit 5 - 3 =
            // 2 later.
            Insert(f / "test-6.data", 100000, "12345");
            Remove(f / "test-6.data", 20000, 3);
        },
        CheckVerdict::Repaired},
    {"QuickParEndCut", kQuickPar, "", nullptr, [](const fs::path& f) { Truncate(f / "test-0.data", 60000); },
        CheckVerdict::Repaired},
    {"QuickParEndExtended", kQuickPar, "", nullptr, [](const fs::path& f) { Append(f / "test-9.data", std::string(100, 'x')); },
        CheckVerdict::Repaired},
    {"QuickParTooMuchLost", kQuickPar, "", nullptr,
        [](const fs::path& f) {
            // Four whole files are more than this set can restore, so the check must leave the
            // remaining ones alone.
            for (const char* name : {"test-0.data", "test-1.data", "test-2.data", "test-3.data"})
                fs::remove(f / name);
        },
        CheckVerdict::NotRepairable},

    {"Par2cmdline066Whole", {"readbeyondeof"}, "", nullptr, Nothing, CheckVerdict::Whole},
    {"Par2cmdline066BytesInsertedAndRemoved", {"readbeyondeof"}, "", nullptr,
        [](const fs::path& f) {
            // Here the removal counts from the file as already lengthened by 3, so it takes the
            // original bytes 79997 and 79998. What lies between is shifted by 3, the rest by 1.
            Insert(f / "test.data", 1000, "abc");
            Remove(f / "test.data", 80000, 2);
        },
        CheckVerdict::Repaired},
    {"Par2cmdline066EndCut", {"readbeyondeof"}, "", nullptr, [](const fs::path& f) { Truncate(f / "test.data", 117429); },
        CheckVerdict::Repaired},
    {"Par2cmdline066ShiftedPastTheRecovery", {"readbeyondeof"}, "", nullptr,
        [](const fs::path& f) { Corrupt(f / "test.data", 0, 60000); }, CheckVerdict::NotRepairable},

    {"ParParWholeWithAnEmptyFile", kParPar, "", kParParEmpty, Nothing, CheckVerdict::Whole},
    {"ParParEmptyFileMissing", kParPar, "", kParParEmpty, [](const fs::path& f) { fs::remove(f / kParParEmpty); },
        CheckVerdict::Repaired},
    {"ParParEmptyFileWithContent", kParPar, "", kParParEmpty, [](const fs::path& f) { WriteBytes(f / kParParEmpty, "x"); },
        CheckVerdict::Repaired},
    {"ParParBytesInserted", kParPar, "", kParParEmpty,
        [](const fs::path& f) {
            // The repair has to find shifted blocks and make the missing empty file anew in the
            // same run.
            Insert(f / "test-7.data", 20000, std::string(10, '\0'));
            fs::remove(f / kParParEmpty);
        },
        CheckVerdict::Repaired},
    {"ParParBytesRemovedAndEndCut", kParPar, "", kParParEmpty,
        [](const fs::path& f) {
            Remove(f / "test-4.data", 500, 3);
            Truncate(f / "test-2.data", 89000);
        },
        CheckVerdict::Repaired},

    // Both files as shipped differ from the set.
    {"Par2cmdline068DamagedAsShipped", {"par2-0.6.8-crash"}, "par2-0.6.8-crash", nullptr, Nothing,
        CheckVerdict::Repaired},
    // Names in subfolders are not followed.
    {"Par2cmdline0611Subfolders", {"bug44"}, "", nullptr, Nothing, CheckVerdict::Failed},
    {"Par2cmdline063Subfolders", {"smallsubdirdata", "smallsubdirdata-par2files"}, "", nullptr, Nothing,
        CheckVerdict::Failed},
    {"Par2cmdline055Subfolders", {"subdirdata", "subdirdata-par2files-unix"}, "", nullptr, Nothing,
        CheckVerdict::Failed},
    {"Par2cmdline060WindowsSubfolders", {"subdirdata", "subdirdata-par2files-win"}, "", nullptr, Nothing,
        CheckVerdict::Failed},
    // A set whose block count wraps 32 bits is not believed.
    {"Par2cmdline111BlockCountWrap", {"block-count-wrap"}, "", nullptr, Nothing, CheckVerdict::Unverified},
};

class Par2cmdlineCorpus : public ::testing::TestWithParam<CorpusCase> {
protected:
    // A failed assertion leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to end the test as well.
    void untar(const char* dataSet)
    {
        const fs::path tarball = kCorpus / (std::string(dataSet) + ".tar.gz");
        ASSERT_TRUE(fs::exists(tarball)) << "par2cmdline's test data is missing: " << utf8(tarball)
                                         << " (QUILLON_PAR2CMDLINE_CORPUS names its folder)";
        const std::string command = "tar -xzf '" + utf8(tarball) + "' -C '" + utf8(temp.path()) + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // Lists the .par2 files directly in the folder, not those below it. They are sorted because a
    // directory is read in no set order. No SFV is listed, so the PAR2 set alone decides.
    ReleaseCheckFiles setFiles(const fs::path& folder) const
    {
        ReleaseCheckFiles files;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".par2")
                files.par2.push_back(utf8(entry.path()));
        }
        std::sort(files.par2.begin(), files.par2.end());
        return files;
    }

    test::TempDir temp;
    QuietObserver observer;
};

// Takes a snapshot before the damage and one after it, then runs the check; the verdict decides
// which of the two the files must match.
TEST_P(Par2cmdlineCorpus, VerdictAndFilesAsPar2Leaves)
{
    const CorpusCase& c = GetParam();
    for (const char* dataSet : c.dataSets)
        ASSERT_NO_FATAL_FAILURE(untar(dataSet));
    const fs::path folder = temp.path() / c.setFolder;
    // Made before the first snapshot, so it belongs to the state a repair must restore.
    if (c.emptyFile)
        WriteBytes(folder / c.emptyFile, "");
    // Covers the whole temporary folder and not just the set's, so a file written elsewhere in it
    // is noticed too.
    const std::map<std::string, std::string> untouched = TreeContents(temp.path());
    c.damage(folder);
    const std::map<std::string, std::string> damaged = TreeContents(temp.path());

    const CheckResult result = CheckRelease(utf8(folder), setFiles(folder), true, observer);
    std::string lines;
    for (const std::string& line : result.lines)
        lines += "\n  " + line;
    // Ends the test on a wrong verdict, since the expected one chooses the comparison below. The
    // casts make a mismatch print as numbers.
    ASSERT_EQ(static_cast<int>(result.verdict), static_cast<int>(c.verdict))
        << "failure: " << result.failure << lines;

    if (c.verdict == CheckVerdict::Whole || c.verdict == CheckVerdict::Repaired) {
        // Equal snapshots mean the case did no damage of its own, yet a repair is expected.
        if (untouched == damaged && c.verdict == CheckVerdict::Repaired) {
            // Damaged as shipped: nothing untouched to compare with, so the
            // repaired files must pass a second check.
            EXPECT_EQ(CheckRelease(utf8(folder), setFiles(folder), false, observer).verdict, CheckVerdict::Whole);
            // The contents have to change here, but the repair may not leave a file more or less
            // than before.
            EXPECT_EQ(TreeContents(temp.path()).size(), untouched.size());
        } else {
            // The file names count too: a file that had been renamed must be back under its own
            // name, and no leftover of the repair may remain.
            EXPECT_TRUE(TreeContents(temp.path()) == untouched) << "the files differ from the untouched ones";
        }
    } else {
        // Holds for sets that cannot be repaired and for those refused.
        EXPECT_TRUE(TreeContents(temp.path()) == damaged) << "a check that does not repair changed files";
    }
}

// Names each test after its case instead of a number, so case names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sets, Par2cmdlineCorpus, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<CorpusCase>& info) { return std::string(info.param.name); });

}
}
