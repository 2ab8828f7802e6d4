// Whether a release in the watched folder is whole: the volumes its RAR set
// says exist, the files its PAR2 set and SFV list name, and which releases
// the folder holds, on real archives.
#include "core/watch/release_gap.h"
#include "core/watch/rar_set_walk.h"
#include "core/watch/watch_entries.h"

#include "core/rows/path_names.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace quillon::watch {
namespace {

namespace fs = std::filesystem;
using test::fixturePath;
using test::utf8;

// Tests the judgement of releases from bare names up to whole folders. NextVolumeName and
// SetByName are run on names alone, with no files behind them. FolderRelease copies a fixture
// release to a temporary folder, lets the case change the copy and compares what FolderGap says.
// The listing tests fill a watched folder, then take the entries from list() and pass each to
// gapOf().
struct NextNameCase {
    const char* path;
    bool newNumbering;
    const char* next;
};

class NextVolume : public testing::TestWithParam<NextNameCase> {};

TEST_P(NextVolume, CountsUpLikeTheArchiver)
{
    EXPECT_EQ(NextVolumeName(GetParam().path, GetParam().newNumbering), GetParam().next);
}

// New numbering keeps leading zeros and grows when it must: part09 goes to part10, part99 to
// part100. Old numbering goes from .rar to .r00, and after .r99 the letter moves on to .s00. The
// case of the extension is kept, and digits elsewhere in the name, as in S01E01, stay as they are.
INSTANTIATE_TEST_SUITE_P(Names, NextVolume, testing::Values(
    NextNameCase{"x.part1.rar", true, "x.part2.rar"},
    NextNameCase{"x.part09.rar", true, "x.part10.rar"},
    NextNameCase{"x.part99.rar", true, "x.part100.rar"},
    NextNameCase{"Show.S01E01.part009.rar", true, "Show.S01E01.part010.rar"},
    NextNameCase{"x.rar", false, "x.r00"},
    NextNameCase{"X.RAR", false, "X.R00"},
    NextNameCase{"x.r00", false, "x.r01"},
    NextNameCase{"x.r99", false, "x.s00"},
    NextNameCase{"my.show.s01.r41", false, "my.show.s01.r42"}));

struct SetNameCase {
    const char* path;
    // Empty when the name alone does not show a numbered volume, as with x.rar.
    std::optional<SetOfFile> set;
};

class SetFromName : public testing::TestWithParam<SetNameCase> {};

TEST_P(SetFromName, NamesTheFirstVolume)
{
    const std::optional<SetOfFile> set = SetByName(GetParam().path);
    ASSERT_EQ(set.has_value(), GetParam().set.has_value());
    // The assertion above has made both sides agree, so the expected set exists whenever this one
    // does.
    if (set) {
        EXPECT_EQ(set->firstVolume, GetParam().set->firstVolume);
        EXPECT_EQ(set->newNumbering, GetParam().set->newNumbering);
    }
}

// A later letter such as .s12 still leads back to x.rar. The word part without digits after it, or
// a single digit after .r, is not taken as a volume number.
INSTANTIATE_TEST_SUITE_P(Names, SetFromName, testing::Values(
    SetNameCase{"x.part03.rar", SetOfFile{"x.part01.rar", true}},
    SetNameCase{"x.PART12.RAR", SetOfFile{"x.PART01.RAR", true}},
    SetNameCase{"x.r07", SetOfFile{"x.rar", false}},
    SetNameCase{"x.s12", SetOfFile{"x.rar", false}},
    SetNameCase{"x.rar", std::nullopt},
    SetNameCase{"x.partial.rar", std::nullopt},
    SetNameCase{"x.nfo", std::nullopt},
    SetNameCase{"x.r0", std::nullopt}));

// A copy of a fixture release folder, changed before it is judged.
struct GapCase {
    const char* name;
    const char* release;
    // Changes the temporary copy in place, before FolderGap looks at it.
    std::function<void(const fs::path&)> change;
    // The start of the expected text; empty means that the release is whole.
    const char* gap;
};

void Remove(const fs::path& file)
{
    fs::remove(file);
}

void CutTo(const fs::path& file, std::uintmax_t size)
{
    // The size must be below the file's present one, since resize_file would otherwise lengthen
    // the file with zero bytes.
    fs::resize_file(file, size);
}

void Append(const fs::path& file, const std::string& text)
{
    // The stream is a temporary that closes at the end of this statement, so the text is in the
    // file before the release is judged. Binary mode keeps the line ends as given.
    std::ofstream(file, std::ios::binary | std::ios::app) << text;
}

class FolderRelease : public testing::TestWithParam<GapCase> {};

TEST_P(FolderRelease, SaysWhatIsMissing)
{
    test::TempDir dir;
    const fs::path release = dir.path() / "Release";
    // Without the recursive option this copies the files directly in the folder but not those in
    // its subfolders. A fixture that needs subfolders would have to be copied differently.
    fs::copy(fixturePath(GetParam().release), release);
    GetParam().change(release);
    const std::string gap = FolderGap(utf8(release));
    // Any text starts with an empty one, so starts_with would accept every gap here; a whole
    // release needs the exact comparison.
    if (std::string_view(GetParam().gap).empty())
        EXPECT_EQ(gap, "");
    else
        EXPECT_TRUE(gap.starts_with(GetParam().gap)) << gap;
}

constexpr char kPar2[] = "repair/Par2.Release-GRP";
constexpr char kOldShow[] = "release/Old.Show.S01E01-GRP";

// In the old naming .rar is volume 1 and .r00 volume 2, so taking away .r01 reports volume 3. The
// number of volumes appears in the text while the last volume is there to tell it.
INSTANTIATE_TEST_SUITE_P(Watch, FolderRelease, testing::Values(
    GapCase{"Whole", kPar2, [](const fs::path&) {}, ""},
    GapCase{"WholeOldNaming", kOldShow, [](const fs::path&) {}, ""},
    GapCase{"MiddleVolumeMissing", kPar2, [](const fs::path& r) { Remove(r / "par2.release-grp.part3.rar"); },
            "volume 3 of 4 missing (par2.release-grp.part3.rar)"},
    GapCase{"FirstVolumeMissing", kPar2, [](const fs::path& r) { Remove(r / "par2.release-grp.part1.rar"); },
            "volume 1 of 4 missing (par2.release-grp.part1.rar)"},
    // Nothing there says how many there are.
    GapCase{"LastVolumeMissing", kPar2, [](const fs::path& r) { Remove(r / "par2.release-grp.part4.rar"); },
            "volume 4 missing (par2.release-grp.part4.rar)"},
    GapCase{"VolumeStillBeingWritten", kPar2, [](const fs::path& r) { CutTo(r / "par2.release-grp.part2.rar", 60000); },
            "volume 2 of 4 incomplete (par2.release-grp.part2.rar)"},
    GapCase{"OldNamingVolumeMissing", kOldShow, [](const fs::path& r) { Remove(r / "old.show.s01e01-grp.r01"); },
            "volume 3 of "},
    // The set ends regularly, but the PAR2 set gives the volume another size.
    GapCase{"VolumeLongerThanThePar2SetSays", kPar2,
            [](const fs::path& r) { Append(r / "par2.release-grp.part4.rar", std::string(10, 'x')); },
            "par2.release-grp.part4.rar is "},
    GapCase{"FileTheSfvListsMissing", kOldShow,
            [](const fs::path& r) { Append(r / "old.show.s01e01-grp.sfv", "\nold.show.s01e01-grp.diz 01234567\n"); },
            "old.show.s01e01-grp.diz missing (listed in old.show.s01e01-grp.sfv)"},
    GapCase{"SetInASubfolder", kPar2,
            [](const fs::path& r) {
                // Volumes 1, 2 and 4 move into CD1 and volume 3 is deleted, so the gap lies in the
                // subfolder's set. The text then carries the subfolder's name in front.
                fs::create_directory(r / "CD1");
                for (int i : {1, 2, 4})
                    fs::rename(r / ("par2.release-grp.part" + std::to_string(i) + ".rar"),
                               r / "CD1" / ("par2.release-grp.part" + std::to_string(i) + ".rar"));
                Remove(r / "par2.release-grp.part3.rar");
                // Clears the files left at the top, so that no list there can report a gap of its
                // own.
                for (const fs::directory_entry& file : fs::directory_iterator(r)) {
                    // CD1 is a directory, so it passes this test by and keeps its volumes.
                    if (file.is_regular_file())
                        Remove(file.path());
                }
            },
            "CD1/volume 3 of 4 missing (par2.release-grp.part3.rar)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WatchFolderListing, OneReleaseForEachFolderArchiveAndSet)
{
    test::TempDir dir;
    fs::copy(fixturePath(kPar2), dir.path() / "Folder.Release");
    // Volume 1 is left out on purpose: the entry must still be named after it, and the gap must
    // say that it is missing.
    for (int i : {2, 3})
        fs::copy_file(fixturePath("rar5/newnaming/set.part" + std::to_string(i) + ".rar"),
                      dir.path() / ("set.part" + std::to_string(i) + ".rar"));
    fs::copy_file(fixturePath("rar4/oldnaming/set.rar"), dir.path() / "old.rar");
    fs::copy_file(fixturePath("rar4/oldnaming/set.r00"), dir.path() / "old.r00");
    fs::copy_file(fixturePath("zip/deflate.zip"), dir.path() / "deflate.zip");
    // Belongs to no archive or set, so it must not show up as an entry.
    std::ofstream(dir.path() / "notes.nfo") << "passed over";
    // A link to a release folder is not listed; otherwise the same release would appear under two
    // names.
    fs::create_directory_symlink(dir.path() / "Folder.Release", dir.path() / "Link.Release");

    WatchFolder folder(utf8(dir.path()));
    const WatchListing listing = folder.list();
    ASSERT_TRUE(listing.readable);
    // Each entry becomes one line of name, files and gap, so a single comparison covers all three
    // and the order as well. Capitals sort first, which puts Folder.Release before deflate.zip.
    std::vector<std::string> seen;
    for (const WatchEntry& entry : listing.entries) {
        std::string files;
        for (const std::string& file : entry.files)
            files += " " + file;
        seen.push_back(entry.name + ":" + files + " / " + folder.gapOf(entry));
    }
    // The set's first volume is not there yet: it names the release all the same.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "Folder.Release: / ",
                        "deflate.zip: deflate.zip / ",
                        "old.rar: old.r00 old.rar / volume 3 missing (old.r01)",
                        "set.part1.rar: set.part2.rar set.part3.rar / volume 1 of 3 missing (set.part1.rar)"}));
    // A folder release lists no files of its own in the entry, but its snapshot must still hold
    // them, because changes are noticed through the snapshot.
    EXPECT_FALSE(listing.entries[0].snapshot.files.empty());
}

TEST(WatchFolderListing, AFolderThatIsNotThereIsUnreadable)
{
    test::TempDir dir;
    // The folder is not created, so list() has to report the failure in its result. The readable
    // flag tells this case from a folder that is merely empty.
    WatchFolder folder(utf8(dir.path() / "gone"));
    const WatchListing listing = folder.list();
    EXPECT_FALSE(listing.readable);
    EXPECT_FALSE(listing.failure.empty());
}

}
}
