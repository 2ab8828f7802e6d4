// RAR items and sets: which files are RAR archives, how any volume leads to
// its set's first volume (both numberings, missing first volumes), and how
// an item is classified, on real archives.
#include "core/rows/rar_sets.h"

#include "core/rows/path_names.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace quillon {
namespace {

using test::fixturePath;
using test::utf8;

// Windows paths here use backslashes only, as the shell hands them over.
std::string fixture(const char* relative) { return utf8(fixturePath(relative).make_preferred()); }

// Copies fixture files into `dir` under new names: {from, to} pairs.
std::string copyInto(const test::TempDir& dir, std::initializer_list<std::pair<const char*, const char*>> files)
{
    // This form of copy_file throws on failure, including when the target exists, so a broken
    // setup fails the test at once.
    for (const auto& [from, to] : files)
        std::filesystem::copy_file(fixturePath(from), dir.path() / to);
    // The returned folder ends with a separator, so callers can append a bare file name to it.
    return utf8(std::filesystem::path(dir.path()).make_preferred()) + kPathSeparator;
}

struct Messages {
    std::vector<std::string> lines;
    // The returned function keeps a pointer to this object, so the object must outlive every use
    // of the sink. Tests that do not look at messages pass {} instead.
    RarMessageSink sink() { return [this](const std::string& line) { lines.push_back(line); }; }
};

// The volume is a path among the fixtures, while the expected first volume is a bare name in the
// same folder.
struct FirstVolumeCase {
    const char* name;
    const char* volume;
    const char* first;
};

class FirstVolumeOfSet : public testing::TestWithParam<FirstVolumeCase> {};

TEST_P(FirstVolumeOfSet, LeadsToTheFirstVolume)
{
    Messages messages;
    std::string volume = fixture(GetParam().volume);
    // FolderOf returns the folder without its closing separator, so one is put in here.
    std::string expected = FolderOf(volume) + kPathSeparator + GetParam().first;
    EXPECT_EQ(FirstVolumeOf(volume, true, messages.sink()), expected);
    // A lookup that succeeds must stay silent.
    EXPECT_TRUE(messages.lines.empty());
}

// The rows cover both numberings: set.part3.rar leads to set.part1.rar, and set.r01 to set.rar.
// First volumes and single archives must come back unchanged, so the function can be applied to
// any archive.
INSTANTIATE_TEST_SUITE_P(Sets, FirstVolumeOfSet, testing::Values(
    FirstVolumeCase{"Rar5NewNaming", "rar5/newnaming/set.part3.rar", "set.part1.rar"},
    FirstVolumeCase{"Rar4NewNaming", "rar4/newnaming/set.part2.rar", "set.part1.rar"},
    FirstVolumeCase{"Rar4OldNaming", "rar4/oldnaming/set.r01", "set.rar"},
    // New-naming flag on a volume renamed to old names: the extension decides.
    FirstVolumeCase{"Rar5RenamedToOldNaming", "rar5/oldnaming/set.r00", "set.rar"},
    FirstVolumeCase{"FirstVolumeUnchanged", "rar5/newnaming/set.part1.rar", "set.part1.rar"},
    FirstVolumeCase{"SingleArchiveUnchanged", "rar5/single.rar", "single.rar"},
    FirstVolumeCase{"UnicodeName", "unicode/\xD0\xA4\xD0\xB8\xD0\xBB\xD1\x8C\xD0\xBC.2010.part3.rar",
                    "\xD0\xA4\xD0\xB8\xD0\xBB\xD1\x8C\xD0\xBC.2010.part1.rar"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FirstVolumeMissing, SameNameWithOtherExtensionIsFoundWhenItIsTheFirstVolume)
{
    test::TempDir dir;
    // The first volume is present but renamed, so the expected name set.rar does not exist in this
    // folder.
    std::string folder = copyInto(dir, {{"rar4/oldnaming/set.rar", "set.000"},
                                        {"rar4/oldnaming/set.r00", "set.r00"},
                                        {"rar4/oldnaming/set.r01", "set.r01"}});
    // With false the answer is still set.000 and not the computed set.rar, because a real first
    // volume was found under the other extension.
    EXPECT_EQ(FirstVolumeOf(folder + "set.r01", false, {}), folder + "set.000");
}

// The search takes the first qualifying file in the order the file system
// lists them, so each fixture holds exactly one file that qualifies, beside
// files that only look alike.
TEST(FirstVolumeMissing, SearchFallbackTakesAVolumeOfTheSamePrefixAndLength)
{
    test::TempDir dir;
    // The asked volume's extension is in no volume list, so set.r00 is the one volume of the length.
    std::string folder = copyInto(dir, {{"rar4/oldnaming/set.r00", "set.r00"},
                                        {"rar4/oldnaming/set.r01", "set.x01"}});
    // It has the prefix and the length of set.r00, seven characters, but no archive inside, so
    // matching by name alone would wrongly accept it.
    std::ofstream(dir.path() / "set.nfo") << "not a volume";

    // The flag decides what happens when there is no first volume: with true the result is a
    // volume that exists, with false the name the first volume ought to have, whether or not it
    // exists.
    EXPECT_EQ(FirstVolumeOf(folder + "set.x01", true, {}), folder + "set.r00");
    EXPECT_EQ(FirstVolumeOf(folder + "set.x01", false, {}), folder + "set.rar");
}

TEST(FirstVolumeMissing, NewNamingFallsBackToAnExistingPartOfTheSameWidth)
{
    test::TempDir dir;
    // The second file is a real volume, but "set.part10.rar" is one character longer than
    // "set.part3.rar", so it must not be taken for a part of the same width.
    std::string folder = copyInto(dir, {{"rar5/newnaming/set.part3.rar", "set.part3.rar"},
                                        {"rar5/newnaming/set.part2.rar", "set.part10.rar"}});
    // This one has the right length of 13 characters but the wrong extension and content. That
    // leaves set.part3.rar as the only candidate, and the call with true returns the very volume
    // it was given.
    std::ofstream(dir.path() / "set.part2.sfv") << "not a volume";

    EXPECT_EQ(FirstVolumeOf(folder + "set.part3.rar", true, {}), folder + "set.part3.rar");
    EXPECT_EQ(FirstVolumeOf(folder + "set.part3.rar", false, {}), folder + "set.part1.rar");
}

// One file name, its content if it exists, and the two things expected: the verdict, and whether a
// message about opening is sent.
struct RarItemCase {
    const char* name;
    const char* file;     // made in a temporary folder
    const char* content;  // nullptr: the file does not exist
    bool rar;
    bool cannotOpenMessage;
};

class RarItems : public testing::TestWithParam<RarItemCase> {};

TEST_P(RarItems, AreJudgedByContentThenByName)
{
    const RarItemCase& c = GetParam();
    test::TempDir dir;
    // A null content leaves the file out altogether. Otherwise the unnamed stream is closed at the
    // end of its statement, so the text is on disk before the check reads it.
    if (c.content)
        std::ofstream(dir.path() / c.file) << c.content;
    Messages messages;
    std::string path = utf8(dir.path()) + kPathSeparator + c.file;
    EXPECT_EQ(IsRarArchive(path, messages.sink()), c.rar);
    // Asserts the exact number of messages, which also makes lines[0] below valid to read.
    ASSERT_EQ(messages.lines.size(), c.cannotOpenMessage ? 1u : 0u);
    if (c.cannotOpenMessage) {
        // The line break at the front is part of the message.
        EXPECT_EQ(messages.lines[0], "\nCannot open " + path);
    }
}

// ARCHIVE.RAR is accepted by name alone, in capitals and with no file behind it, so no message
// comes. Other names are opened first: notes.r01 exists and its text rules it out. When opening
// fails the name decides after the message, so x.r07 and README count as RAR and x.txt does not.
INSTANTIATE_TEST_SUITE_P(Files, RarItems, testing::Values(
    RarItemCase{"RarNameIsNotOpened", "ARCHIVE.RAR", nullptr, true, false},
    RarItemCase{"TextFileWithVolumeName", "notes.r01", "just notes", false, false},
    RarItemCase{"MissingVolumeName", "x.r07", nullptr, true, true},
    RarItemCase{"MissingWithoutExtension", "README", nullptr, true, true},
    RarItemCase{"MissingOtherName", "x.txt", nullptr, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RarItems, ArchiveUnderAnotherNameIsFoundByItsSignature)
{
    test::TempDir dir;
    // Content wins over the name in both directions: a RAR archive called setup.exe is accepted,
    // and a zip with the volume name notes.r00 is refused.
    std::string folder = copyInto(dir, {{"rar5/single.rar", "setup.exe"}, {"zip/deflate.zip", "notes.r00"}});
    EXPECT_TRUE(IsRarArchive(folder + "setup.exe", {}));
    EXPECT_FALSE(IsRarArchive(folder + "notes.r00", {}));
}

TEST(RarItems, HeaderEncryptedArchiveIsRarAndKeepsItsPath)
{
    std::string archive = fixture("rar5/encrypted-headers.rar");
    EXPECT_TRUE(IsRarArchive(archive, {}));
    // There is no way to pass a password here, so the path must come back unchanged without the
    // file headers being read.
    EXPECT_EQ(FirstVolumeOf(archive, true, {}), archive);
}

// The file headers of these need the password; the plain archive header
// still tells a later volume.
TEST(RarSets, LaterVolumeOfAHeaderEncryptedRar4SetLeadsToItsFirst)
{
    for (const char* set : {"rar4/encrypted-headers-oldnaming/", "rar4/encrypted-headers-newnaming/"}) {
        // The folder name tells which numbering the set uses, and with it the names of the first
        // and later volumes: "newnaming" goes with set.part1.rar, "oldnaming" with set.rar.
        const bool newNaming = std::string_view(set).find("new") != std::string_view::npos;
        const std::string first = fixture((std::string(set) + (newNaming ? "set.part1.rar" : "set.rar")).c_str());
        for (const char* later : newNaming ? std::vector<const char*>{"set.part2.rar", "set.part3.rar"}
                                           : std::vector<const char*>{"set.r00", "set.r01"}) {
            const std::string volume = fixture((std::string(set) + later).c_str());
            EXPECT_EQ(FirstVolumeOf(volume, true, {}), first) << volume;
            // Classifying must lead to the same first volume as the direct lookup, so any volume
            // of a set stands for the same item.
            EXPECT_EQ(ClassifyItem(volume, {}).path, first) << volume;
        }
        EXPECT_EQ(FirstVolumeOf(first, true, {}), first);
    }
}

TEST(RarSets, VolumesOfOneSetBelongTogetherAndOthersDoNot)
{
    // Neither path is the first volume here, so the two can only be matched through the first
    // volume they share. The next check pairs a later volume with the first.
    EXPECT_TRUE(SameRarSet(fixture("rar5/newnaming/set.part2.rar"), fixture("rar5/newnaming/set.part3.rar"), {}));
    EXPECT_TRUE(SameRarSet(fixture("rar4/oldnaming/set.r00"), fixture("rar4/oldnaming/set.rar"), {}));
    EXPECT_FALSE(SameRarSet(fixture("rar5/newnaming/set.part2.rar"), fixture("rar5/single.rar"), {}));
}

TEST(ClassifyItems, FoldersZipsAndRarSetsInThatOrder)
{
    test::TempDir dir;
    std::string folder = copyInto(dir, {{"rar5/newnaming/set.part1.rar", "set.part1.rar"},
                                        {"rar5/newnaming/set.part2.rar", "set.part2.rar"}});
    // A folder with a zip name: it must be recognised as a folder before its extension is looked
    // at.
    std::filesystem::create_directory(dir.path() / "Release.zip");
    std::ofstream(dir.path() / "notes.txt") << "text";

    ClassifiedItem release = ClassifyItem(folder + "Release.zip", {});
    EXPECT_EQ(release.kind, kItemFolder);
    EXPECT_EQ(release.path, folder + "Release.zip");

    // No such file was made, so the extension alone decides, in capitals too.
    ClassifiedItem zip = ClassifyItem(folder + "archive.ZIP", {});
    EXPECT_EQ(zip.kind, kItemZip);

    ClassifiedItem volume = ClassifyItem(folder + "set.part2.rar", {});
    EXPECT_EQ(volume.kind, kItemRar);
    // The item's path is that of the set's first volume, not of the volume that was asked about.
    EXPECT_EQ(volume.path, folder + "set.part1.rar");

    // An empty kind means that the item is none of the three.
    EXPECT_TRUE(ClassifyItem(folder + "notes.txt", {}).kind.empty());
}

}
}
