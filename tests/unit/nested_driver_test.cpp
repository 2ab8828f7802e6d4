// Archives inside archives in a row's life, end to end with no window: what
// an extraction wrote is looked into, the archives found are extracted where
// they lie with the row's passwords, down to three levels, and deleted once
// they extracted well; a failing one fails the row and keeps every file.
#include "driver_fixture.h"

#include "core/nested/nested_archives.h"

#include "support/fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace quillon {
namespace {

namespace fs = std::filesystem;
using test::utf8;

// Puts rows through the driver over temporary folders and compares what is left on disk, the
// host's lines and the row's state with the fixtures. NestedDriverTest sets up `in` and `out`;
// addRow() copies a fixture and makes a row of it, run() processes the list to its end, and
// outputs() and hasLine() read the result. Settings and row flags have to be in place before
// run(). NestedRulesTest needs no driver: it hands paths and chains of outer archives straight to
// the functions of `nested`.
std::string ReadAll(const fs::path& path)
{
    // Binary, so that line ends are not translated and archives compare byte for byte. A file that
    // can't be opened reads as an empty string, not as an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every file below a folder with its content, by "/" path.
std::map<std::string, std::string> Contents(const fs::path& root)
{
    std::map<std::string, std::string> files;
    // The recursive iterator throws on a folder that does not exist, so a missing root counts as
    // empty.
    if (!fs::exists(root))
        return files;
    // Only regular files are entered: an empty folder left behind does not show in the map. Keys
    // are relative with "/" on every platform, so Set\a.txt on Windows is found as "Set/a.txt".
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(root).generic_string()] = ReadAll(entry.path());
    return files;
}

// Goes through ReadAll(), so a mistyped fixture name gives an empty string and shows up as a
// content mismatch.
std::string Expected(const std::string& name)
{
    return ReadAll(test::fixturePath("nested/expected/" + name));
}

// For expected texts that hold a path: the host's lines carry the platform's separator, while the
// tests write "/". The argument is a copy, changed in place.
std::string Native(std::string path)
{
    std::replace(path.begin(), path.end(), '/', kPathSeparator);
    return path;
}

struct NestedDriverTest : testing::Test, test::DriverFixture {
    test::TempDir temp;
    // `in` and `out` are initialised from `temp`, so `temp` has to stay declared before them.
    fs::path in = temp.path() / "in";
    fs::path out = temp.path() / "out";
    // An archive of the user's, in the extract-to folder before the run.
    std::string usersZip;

    NestedDriverTest()
    {
        fs::create_directories(in);
        fs::create_directories(out);
        // This is a chain of archives itself: were it looked into by mistake, its files would turn
        // up in outputs() and break the comparisons there.
        fs::copy(test::fixturePath("nested/chain.zip"), out / "users.zip");
        usersZip = ReadAll(out / "users.zip");
    }

    // A fixture copied into the input folder, as a row extracting into `out`.
    CListItem& addRow(const std::string& relative, bool cleanup)
    {
        // The copy keeps the fixture's file name, and fs::copy fails on a file that exists, so the
        // same zip can't be added twice in one test.
        const fs::path source = test::fixturePath(relative);
        const fs::path copy = in / source.filename();
        fs::copy(source, copy, fs::copy_options::recursive);
        // Whatever is not a folder becomes a zip row, so a fixture passed here as a single file
        // has to be a zip.
        const bool folder = fs::is_directory(copy);
        // make_preferred() changes the path it is called on, hence the temporary copy; `copy` is
        // still used below.
        const std::string path = utf8(fs::path(copy).make_preferred());
        list.CreateRow({copy.filename().string(), path, folder ? kItemFolder : kItemZip, -1});
        // The row just created is taken to be the last one; the same index is used for its
        // extract-to folder.
        CListItem& row = *list.rowAt(list.rowCount() - 1);
        row.sameFolder = false;
        list.SetExtractTo(list.rowCount() - 1, utf8(fs::path(out).make_preferred()));
        row.cleanup = cleanup;
        return row;
    }

    // Process() starts the list and the host then runs until the driver reports it done, so the
    // checks after it see the final state. The user's archive is compared here, which covers each
    // test that calls run(); a deleted one reads as empty and fails too.
    void run()
    {
        driver.Process();
        host.runUntilListDone(driver);
        EXPECT_FALSE(driver.busy());
        EXPECT_EQ(ReadAll(out / "users.zip"), usersZip) << "an archive that was there before is left alone";
    }

    // Leaves out the user's archive, which run() has already compared, so that tests can match the
    // whole map and catch any file too many.
    std::map<std::string, std::string> outputs() const
    {
        std::map<std::string, std::string> files = Contents(out);
        files.erase("users.zip");
        return files;
    }

    // Matches the kind and the complete text, not a part of it.
    bool hasLine(int kind, const std::string& text) const
    {
        const std::vector<std::string> lines = host.linesOfKind(kind);
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }

    // Text for a failed expectation: the first reported error if there is one, otherwise the row's
    // status.
    static std::string Why(const CListItem& row)
    {
        return row.errorReport.empty() ? row.statusText : row.errorReport.front().message;
    }
};

TEST_F(NestedDriverTest, ReleaseHoldingZipHoldingRarSetEndsWithTheFinalFilesOnly)
{
    settings.MainFolder = 0;  // straight into the extract-to folder, beside the user's archive
    CListItem& row = addRow("nested/Nested.Release-GRP", true);

    run();

    EXPECT_EQ(row.state, StateAllOk) << Why(row);
    // The map is compared as a whole, so a leftover volume or bundle.zip would fail the test just
    // as a missing film would.
    const std::map<std::string, std::string> expected{{"Set/Nested.Film.mkv", Expected("Nested.Film.mkv")},
                                                      {"notes.txt", Expected("notes.txt")},
                                                      {"nested.release-grp.nfo", ReadAll(test::fixturePath(
                                                           "nested/Nested.Release-GRP/nested.release-grp.nfo"))}};
    EXPECT_EQ(outputs(), expected) << "bundle.zip and the three volumes of its set are gone";
    EXPECT_FALSE(fs::exists(in / "Nested.Release-GRP")) << "the row's cleanup took the release";
    EXPECT_TRUE(hasLine(kInfoInformation, std::string(nested::kExtractingText) + "bundle.zip"));
    EXPECT_TRUE(hasLine(kInfoInformation, std::string(nested::kExtractingText) + Native("Set/inner.part1.rar")));
    // The set is announced by its first volume, but its deletion is reported for the other volumes
    // as well; the third stands for them.
    EXPECT_TRUE(hasLine(kInfoDelete, std::string(kDeletedNestedText) + Native("Set/inner.part3.rar")));
    // The announcement comes before the nested archive's own lines.
    const auto announced = std::find_if(host.lines.begin(), host.lines.end(), [](const test::HostLine& line) {
        return line.text == std::string(nested::kExtractingText) + "bundle.zip";
    });
    // Both asserts guard the dereference below: the announcement must exist and must not be the
    // last line.
    ASSERT_NE(announced, host.lines.end());
    ASSERT_NE(announced + 1, host.lines.end());
    EXPECT_EQ((announced + 1)->text, "Extracting from: " + utf8((out / "bundle.zip").make_preferred()));
}

TEST_F(NestedDriverTest, ChainOfZipsIsExtractedThreeLevelsDownAndTheFourthStays)
{
    CListItem& row = addRow("nested/chain.zip", false);

    run();

    EXPECT_EQ(row.state, StateAllOk) << Why(row);
    std::map<std::string, std::string> files = outputs();
    // Checked by name and then taken out, so that the remaining map holds texts only. Any of the
    // upper nested zips still lying there would make the comparison fail.
    ASSERT_TRUE(files.contains("level4.zip"));
    files.erase("level4.zip");
    EXPECT_EQ(files, (std::map<std::string, std::string>{{"chain.txt", Expected("chain.txt")},
                                                         {"level1.txt", Expected("level1.txt")},
                                                         {"level2.txt", Expected("level2.txt")},
                                                         {"level3.txt", Expected("level3.txt")}}));
    EXPECT_TRUE(hasLine(kInfoInformation, std::string(nested::kTooDeepText) + "level4.zip"));
    EXPECT_TRUE(fs::exists(in / "chain.zip")) << "no cleanup asked for: the row's archive stays";
}

TEST_F(NestedDriverTest, DamagedNestedRarFailsTheRowAndKeepsEveryArchive)
{
    CListItem& row = addRow("nested/damaged.zip", true);

    run();

    EXPECT_EQ(row.state, StateFailed);
    // Without this the loop below would pass on an empty report.
    ASSERT_FALSE(row.errorReport.empty());
    for (const ReportInfo& entry : row.errorReport)
        EXPECT_TRUE(entry.message.starts_with("Nested archive broken.rar: ")) << entry.message;
    // Compares the content and not just the presence. Cleanup was asked for in addRow(), so it is
    // the failure that holds it back.
    EXPECT_EQ(ReadAll(in / "damaged.zip"), ReadAll(test::fixturePath("nested/damaged.zip")))
        << "the row's cleanup deletes nothing";
    EXPECT_TRUE(fs::exists(out / "broken.rar")) << "the failing nested archive stays";
    // What the outer archive delivered beside the damaged one stays extracted.
    EXPECT_EQ(ReadAll(out / "ok.txt"), Expected("ok.txt"));
}

TEST_F(NestedDriverTest, NestedArchiveOpensWithAPasswordOfTheStoredList)
{
    settings.PasswordPrompt = 0;
    // The order matters: the wrong password comes first, so the right one is reported as the 2nd.
    settings.passwords = {{"first", "wrong"}, {"second", test::kFixturePassword}};
    CListItem& row = addRow("nested/locked.zip", false);

    run();

    EXPECT_EQ(row.state, StateAllOk) << Why(row);
    // Nothing but the text is left, so the locked archive was deleted after it opened.
    EXPECT_EQ(outputs(), (std::map<std::string, std::string>{{"secret.txt", Expected("secret.txt")}}));
    EXPECT_TRUE(hasLine(kInfoPassword, "Trying the 2nd password in the Password List"));
    EXPECT_EQ(driver.currentPassword(), test::kFixturePassword);
}

// Off from the settings, off from the row's preset, or a test: the row runs
// as it always did and what it wrote stays as written.
enum class Off { Settings, Preset, Test };

// Each value of Off switches nested extraction off in one place and leaves the other two alone, so
// each switch is shown to be enough by itself.
struct NestedOptionOff : NestedDriverTest, testing::WithParamInterface<Off> {};

TEST_P(NestedOptionOff, ArchivesInsideStayAsWritten)
{
    if (GetParam() == Off::Settings)
        settings.Nested = 0;
    if (GetParam() == Off::Preset) {
        settings::CPresets preset;
        preset.Name = "Flat";
        // The preset brings its own output path; it points to the same `out`, so outputs() sees
        // the files in this case too.
        preset.OutputPath = utf8(fs::path(out).make_preferred());
        preset.Nested = 0;
        settings.presets.push_back(preset);
    }
    CListItem& row = addRow("nested/chain.zip", false);
    // Index 0 is the preset pushed above; addRow() creates the row with -1.
    if (GetParam() == Off::Preset)
        row.presetIndex = 0;
    if (GetParam() == Off::Test)
        row.testOnly = true;

    run();

    EXPECT_EQ(row.state, StateAllOk) << Why(row);
    const std::map<std::string, std::string> files = outputs();
    // A test writes no files, while the other two cases leave the first level: chain.txt and the
    // unopened level1.zip.
    if (GetParam() == Off::Test) {
        EXPECT_TRUE(files.empty());
    } else {
        EXPECT_EQ(files.size(), 2u);
        EXPECT_EQ(files.count("chain.txt"), 1u);
        EXPECT_EQ(files.count("level1.zip"), 1u);
    }
    // Neither an announcement nor a nested failure may appear among the lines, whichever switch
    // was used.
    for (const test::HostLine& line : host.lines)
        EXPECT_FALSE(line.text.starts_with("Nested archive") || line.text.starts_with(nested::kExtractingText))
            << line.text;
}

INSTANTIATE_TEST_SUITE_P(Nested, NestedOptionOff, testing::Values(Off::Settings, Off::Preset, Off::Test),
                         [](const auto& info) {
                             // GoogleTest builds the test's name from this and does not accept an
                             // empty one, so a new value of Off needs a case here.
                             switch (info.param) {
                             case Off::Settings: return "Settings";
                             case Off::Preset: return "Preset";
                             case Off::Test: return "Test";
                             }
                             return "";
                         });

// The rules behind it, on real files.
struct NestedRulesTest : testing::Test {
    test::TempDir temp;
    // Handed to FindNested() and left false throughout, so no search is cut short.
    std::atomic<bool> abort{false};

    // The stream is a temporary, closed at the end of its statement, so the bytes are on disk
    // before the path is returned.
    std::string file(const std::string& name, const std::string& bytes)
    {
        std::ofstream(temp.path() / name, std::ios::binary) << bytes;
        return utf8((temp.path() / name).make_preferred());
    }
    std::string fixtureCopy(const std::string& relative, const std::string& name)
    {
        fs::copy(test::fixturePath(relative), temp.path() / name);
        return utf8((temp.path() / name).make_preferred());
    }
};

TEST_F(NestedRulesTest, OnlyArchivesTheExtractionBroughtAreLookedAt)
{
    // The file has to exist before note() is called for it: that is what marks it as not brought
    // by this extraction.
    const std::string before = fixtureCopy("nested/chain.zip", "before.zip");
    nested::WrittenArchives written;
    written.clear();
    written.startArchive();
    written.note(before);  // was there: replaced, not looked into
    const std::string fresh = utf8((temp.path() / "fresh.zip").make_preferred());
    // Noted while the file does not exist yet; it is copied into place only afterwards. The second
    // note() finds it there, yet it must stay listed, and once only.
    written.note(fresh);
    written.note(utf8((temp.path() / "film.mkv").make_preferred()));
    fs::copy(test::fixturePath("nested/chain.zip"), temp.path() / "fresh.zip");
    written.note(fresh);  // written again by a rerun: still this run's
    EXPECT_EQ(written.ofArchive(), std::vector<std::string>{fresh});
    // Starting the next archive empties the list of the one before.
    written.startArchive();
    EXPECT_TRUE(written.ofArchive().empty());
}

TEST_F(NestedRulesTest, AnArchiveThatIsAnOuterOneAgainIsLeft)
{
    const std::string outer = fixtureCopy("nested/chain.zip", "outer.zip");
    // The same bytes under another name, so a comparison of paths alone would not recognise it.
    const std::string again = fixtureCopy("nested/chain.zip", "again.zip");
    const std::string other = fixtureCopy("nested/locked.zip", "other.zip");
    const std::optional<nested::ArchiveIdentity> outerSize = nested::SizeOf(outer);
    ASSERT_TRUE(outerSize);

    const nested::Findings found = nested::FindNested({again, other}, {*outerSize}, {}, abort);

    EXPECT_EQ(found.sameAsOuter, std::vector<std::string>{again});
    ASSERT_EQ(found.archives.size(), 1u);
    EXPECT_EQ(found.archives[0].path, other);
    ASSERT_EQ(found.archives[0].outers.size(), 2u) << "the chain, then itself";
    EXPECT_EQ(found.archives[0].outers[1].path, other);
}

TEST_F(NestedRulesTest, DepthLimitLeavesWhatLiesBelowTheThirdLevel)
{
    const std::string zip = fixtureCopy("nested/locked.zip", "deep.zip");
    std::vector<nested::ArchiveIdentity> chain;
    // Builds one outer archive more than the limit. With a limit of 3, levels 0 to 3 give four
    // files of 1 to 4 bytes, each entered with its true size; level 0 stands for the row's own
    // archive.
    for (int level = 0; level <= nested::kDepthLimit; ++level)
        chain.push_back({file("level" + std::to_string(level), std::string(static_cast<size_t>(level + 1), 'x')),
                         static_cast<std::uint64_t>(level + 1), std::nullopt});

    const nested::Findings found = nested::FindNested({zip}, chain, {}, abort);
    EXPECT_TRUE(found.archives.empty());
    EXPECT_EQ(found.tooDeep, std::vector<std::string>{zip});

    // With one outer less, the same zip lies on the last level allowed and is found.
    chain.pop_back();
    EXPECT_EQ(nested::FindNested({zip}, chain, {}, abort).archives.size(), 1u);
}

TEST_F(NestedRulesTest, RarSetIsOneArchiveByItsFirstVolume)
{
    const fs::path release = temp.path() / "rel";
    fs::copy(test::fixturePath("nested/Nested.Release-GRP"), release);
    const auto volume = [&](int n) {
        return utf8((release / ("nested.release-grp.part" + std::to_string(n) + ".rar")).make_preferred());
    };
    // The volumes are passed in reverse, so the first volume is not simply the first path of the
    // list.
    const nested::Findings found = nested::FindNested({volume(2), volume(1)}, {}, {}, abort);
    ASSERT_EQ(found.archives.size(), 1u);
    EXPECT_EQ(found.archives[0].path, volume(1));
    EXPECT_FALSE(found.archives[0].zip);
    EXPECT_TRUE(nested::FindNested({volume(2)}, {}, {}, abort).archives.empty())
        << "a set whose first volume was not written is not this extraction's";
}

TEST(NestedTexts, NamesAreRelativeToTheExtractToFolder)
{
    const std::string folder = Native("/out/Film");
    EXPECT_EQ(nested::RelativeToFolder(Native("/out/Film/Set/a.rar"), folder), Native("Set/a.rar"));
    // A separator at the end of the folder makes no difference to the result.
    EXPECT_EQ(nested::RelativeToFolder(Native("/out/Film/a.zip"), folder + kPathSeparator), "a.zip");
    // A path outside the folder comes back whole.
    EXPECT_EQ(nested::RelativeToFolder(Native("/elsewhere/a.zip"), folder), Native("/elsewhere/a.zip"));
    EXPECT_EQ(nested::FailureMessage("a.zip", "a.zip: Damaged or not a zip file"),
              "Nested archive a.zip: a.zip: Damaged or not a zip file");
}

}
}
