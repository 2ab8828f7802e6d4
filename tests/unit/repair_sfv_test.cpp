/*
 * Covers SFV lists from the parsing of their lines to the verdict of a release check that has only
 * such a list to go by. An SFV list can show which volumes are wrong or absent but carries nothing
 * to mend them with, so the checks run with repair switched on and still expect BadChecksums and
 * unchanged files. The last test adds the PAR2 set again and expects it to take over.
 */
#include "core/repair/release_check.h"
#include "core/repair/sfv.h"
#include "support/par2_release.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace quillon::repair {
namespace {

using test::utf8;

TEST(ParseSfv, LinesCommentsNamesWithBlanksAndLineEnds)
{
    // The CRC is the last eight hex digits of a line, in either case, and what stands before it is
    // the name, with inner blanks kept and outer blanks and tabs dropped. Lines with no CRC, seven
    // digits or a letter beyond f give no entry. The indented comment ends in a valid CRC, so only
    // its semicolon can rule it out.
    const struct {
        const char* text;
        std::vector<SfvEntry> entries;
    } cases[] = {
        {"a.rar 0123abcd\n", {{"a.rar", 0x0123abcd}}},
        {"; made by a group\r\n;\r\na.r00 DEADBEEF\r\nb.r01 00000001\r\n",
            {{"a.r00", 0xdeadbeef}, {"b.r01", 0x00000001}}},
        {"My Movie part1.rar   89abcdef  \n", {{"My Movie part1.rar", 0x89abcdef}}},
        {"\tname.rar\t01234567", {{"name.rar", 0x01234567}}},
        {"no-crc.rar\nshort.rar 1234567\nbad.rar 0123456g\n  ;indented comment 01234567\n", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseSfv(c.text), c.entries) << c.text;
}

class NullObserver : public CheckObserver {
public:
    void onStage(CheckStage) override {}
    void onProgress(std::uint64_t, std::uint64_t) override {}
    bool abortRequested() const override { return false; }
};

class SfvCheckTest : public ::testing::Test {
protected:
    SfvCheckTest() : release(temp.path() / "Par2.Release-GRP") {}

    CheckResult checkSfvOnly()
    {
        // The par2 list stays empty, so the SFV decides although the PAR2 files still lie in the
        // folder.
        ReleaseCheckFiles files;
        files.sfv = release.checkFiles().sfv;
        return CheckRelease(utf8(release.folder()), files, true, observer);
    }

    test::TempDir temp;
    test::Par2ReleaseCopy release;
    NullObserver observer;
};

TEST_F(SfvCheckTest, EveryCrcRight_Whole)
{
    const CheckResult result = checkSfvOnly();
    EXPECT_EQ(result.verdict, CheckVerdict::Whole);
    EXPECT_TRUE(result.damaged.empty());
    EXPECT_TRUE(result.missing.empty());
}

TEST_F(SfvCheckTest, OneWrongCrc_NamesThatVolumeAndRepairsNothing)
{
    release.flip(release.volume(3), 70000, 1);
    // Read after the flip: the damaged bytes must still be there when the check is done.
    const std::string damaged = test::ReadBytes(release.volume(3));

    const CheckResult result = checkSfvOnly();

    EXPECT_EQ(result.verdict, CheckVerdict::BadChecksums);
    EXPECT_EQ(result.damaged, std::vector<std::string>{utf8(release.volume(3))});
    EXPECT_TRUE(result.missing.empty());
    EXPECT_EQ(test::ReadBytes(release.volume(3)), damaged);
}

TEST_F(SfvCheckTest, MissingVolume_NamedAsMissing)
{
    std::filesystem::remove(release.volume(2));
    const CheckResult result = checkSfvOnly();
    EXPECT_EQ(result.verdict, CheckVerdict::BadChecksums);
    EXPECT_EQ(result.missing, std::vector<std::string>{utf8(release.volume(2))});
    EXPECT_TRUE(result.damaged.empty());
}

TEST_F(SfvCheckTest, NameOutsideTheFolder_NeverRead)
{
    // The file exists beside the release folder, so finding it under missing shows that the name
    // was not followed.
    const auto outside = temp.path() / "outside.rar";
    std::filesystem::copy_file(release.volume(1), outside);
    test::WriteBytes(release.file("list.sfv"), "../outside.rar " + std::string("00000000") + "\r\n");
    ReleaseCheckFiles files;
    files.sfv.push_back(utf8(release.file("list.sfv")));
    const CheckResult result = CheckRelease(utf8(release.folder()), files, true, observer);
    EXPECT_EQ(result.verdict, CheckVerdict::BadChecksums);
    EXPECT_EQ(result.missing.size(), 1u);
}

// The archives' own checksums still prove the extraction: such a list
// verifies nothing, and says why.
TEST_F(SfvCheckTest, UnreadableOrEmptyList_LeavesTheReleaseUnverified)
{
    test::WriteBytes(release.file("empty.sfv"), "; nothing listed\r\n");
    // The first list is there but names no file; the second is never created.
    for (const char* name : {"empty.sfv", "absent.sfv"}) {
        ReleaseCheckFiles files;
        files.sfv.push_back(utf8(release.file(name)));
        const CheckResult result = CheckRelease(utf8(release.folder()), files, true, observer);
        EXPECT_EQ(result.verdict, CheckVerdict::Unverified) << name;
        EXPECT_FALSE(result.failure.empty()) << name;
    }
}

TEST_F(SfvCheckTest, Par2SetPresent_DecidesOverTheSfv)
{
    // The same damage as in OneWrongCrc above; only the PAR2 files passed along turn BadChecksums
    // into Repaired.
    release.flip(release.volume(3), 70000, 1);
    const CheckResult result = CheckRelease(utf8(release.folder()), release.checkFiles(), true, observer);
    EXPECT_EQ(result.verdict, CheckVerdict::Repaired);
}

}
}
