// Adding a batch of paths to the job list: refused types, RAR sets collapsed
// into one row, items already listed, preset keywords, and what the main
// window is told, on real files and archives.
#include "core/rows/add_items.h"

#include "job_list_fixture.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quillon {
namespace {

using test::fixturePath;
using test::utf8;

// Uses the platform's own separators, so the text can be compared with row paths as it stands. A
// missing fixture fails the test here.
std::string fixture(const char* relative) { return utf8(fixturePath(relative).make_preferred()); }

struct InfoLine {
    std::string file;  // file lines only
    std::string text;
    int kind = 0;
};

// Stands in for the main window: counts or stores each notice so a test can check it afterwards.
// `presetLaunch` works both ways: a test sets it to announce a pending launch, and AddItems drops
// it through clearPresetLaunch(). The last argument of addLine is not recorded.
class RecordingHost : public AddItemsHost {
public:
    void addLine(std::string_view file, std::string_view text, int kind, bool) override
    {
        lines.push_back({std::string(file), std::string(text), kind});
    }
    void postWrongTypesMessage() override { ++wrongTypesMessages; }
    void postSameSetMessage() override { ++sameSetMessages; }
    void postBatchAdded() override { ++batchAddedNotices; }
    void bringToFront() override { ++broughtToFront; }
    void setTaskbarOverlay(TaskbarOverlay overlay) override { overlays.push_back(overlay); }
    bool presetLaunchPending() const override { return presetLaunch; }
    void clearPresetLaunch() override { presetLaunch = false; }
    void startProcessing() override { ++processingStarts; }

    std::vector<InfoLine> lines;
    int wrongTypesMessages = 0;
    int sameSetMessages = 0;
    int batchAddedNotices = 0;
    int broughtToFront = 0;
    std::vector<TaskbarOverlay> overlays;
    bool presetLaunch = false;
    int processingStarts = 0;
};

struct AddItemsTest : testing::Test, test::JobListFixture {
    RecordingHost host;

    // Each call also checks that AddItems has emptied the batch's paths, whether they were listed,
    // refused or ignored.
    void add(std::string keyword, std::vector<std::string> paths)
    {
        ItemBatch batch{std::move(keyword), std::move(paths)};
        AddItems(list, batch, host);
        EXPECT_TRUE(batch.paths.empty());
    }

    std::vector<std::string> rowPaths() const
    {
        std::vector<std::string> paths;
        for (int i = 0; i < list.rowCount(); ++i)
            paths.push_back(list.rowAt(i)->path);
        return paths;
    }
};

TEST_F(AddItemsTest, VolumesOfOneSetBecomeOneRowForTheFirstVolumeWithOneMessage)
{
    // Part 1 comes last in the batch, so the row must be picked by volume number and not by
    // arrival. Three paths of one set still give a single message.
    add(kKeywordDrop, {fixture("rar5/newnaming/set.part2.rar"), fixture("rar5/newnaming/set.part3.rar"),
                       fixture("rar5/newnaming/set.part1.rar")});

    EXPECT_EQ(rowPaths(), std::vector{fixture("rar5/newnaming/set.part1.rar")});
    EXPECT_EQ(list.rowAt(0)->itemType, kItemRar);
    EXPECT_EQ(list.rowAt(0)->displayName, "set.part1.rar");
    EXPECT_EQ(host.sameSetMessages, 1);
    EXPECT_EQ(host.broughtToFront, 1);
    EXPECT_EQ(host.batchAddedNotices, 1);
    EXPECT_EQ(view.shownRows.back(), 0);
}

// Each step blocks the message for one reason alone: the setting is off, a preset is to start at
// once, or a current row marks a run in progress. The sets collapse all the same, as the three
// rows at the end show.
TEST_F(AddItemsTest, SameSetMessageOnlyWhenIdleAllowedAndNoPresetStartsAtOnce)
{
    settings.SameRarSetShowMessage = 0;
    add(kKeywordDrop, {fixture("rar4/oldnaming/set.r01"), fixture("rar4/oldnaming/set.rar")});
    EXPECT_EQ(host.sameSetMessages, 0);

    settings.SameRarSetShowMessage = 1;
    settings.PresetsStartAtonce = 1;
    // Part 1 is left out of this batch and the last one, yet the row is for part 1.
    add("?Preset1?", {fixture("rar5/newnaming/set.part2.rar"), fixture("rar5/newnaming/set.part3.rar")});
    EXPECT_EQ(host.sameSetMessages, 0);

    settings.PresetsStartAtonce = 0;
    list.setCurrentRow(0);
    add(kKeywordDrop, {fixture("rar4/newnaming/set.part2.rar"), fixture("rar4/newnaming/set.part3.rar")});
    EXPECT_EQ(host.sameSetMessages, 0);

    EXPECT_EQ(rowPaths(), (std::vector{fixture("rar4/oldnaming/set.rar"), fixture("rar5/newnaming/set.part1.rar"),
                                       fixture("rar4/newnaming/set.part1.rar")}));
}

TEST_F(AddItemsTest, RefusedTypesGiveWarningLinesAndOneWrongTypesMessage)
{
    test::TempDir dir;
    const std::string sevenZip = utf8(dir.path() / "x.7z"), text = utf8(dir.path() / "y.txt");
    std::ofstream(sevenZip) << "7z";
    std::ofstream(text) << "text";

    // Two refused files give two lines but one message, and as nothing was listed there is no
    // batch notice.
    add(kKeywordDrop, {sevenZip, text});

    EXPECT_EQ(list.rowCount(), 0);
    ASSERT_EQ(host.lines.size(), 2u);
    EXPECT_EQ(host.lines[0].kind, kInfoWarning);
    EXPECT_EQ(host.lines[0].text, "Skipped " + sevenZip + ": Unsupported file type");
    // The number is checked beside the constant, so a change to the value of kInfoWarning fails
    // here too.
    EXPECT_EQ(host.lines[0].kind, 214);
    EXPECT_EQ(host.lines[1].text, "Skipped " + text + ": Unsupported file type");
    EXPECT_EQ(host.wrongTypesMessages, 1);
    EXPECT_EQ(host.batchAddedNotices, 0);
}

// The same file is refused twice: first idle with the setting off, then with the setting on but a
// current row set. The list stays empty throughout, so it is the current row and not the row count
// that makes it busy.
TEST_F(AddItemsTest, WrongTypesMessageNeedsTheSettingAndAnIdleList)
{
    settings.WrongTypesShowMessage = 0;
    add(kKeywordDrop, {fixture("MANIFEST")});
    EXPECT_EQ(host.wrongTypesMessages, 0);

    settings.WrongTypesShowMessage = 1;
    list.setCurrentRow(0);
    add(kKeywordDrop, {fixture("MANIFEST")});
    EXPECT_EQ(host.wrongTypesMessages, 0);
}

TEST_F(AddItemsTest, OverLongPathIsIgnoredWithoutAWarning)
{
    // The path has 1029 bytes and ends in a supported type, so its length is the only reason to
    // drop it. Unlike a refused type, it leaves no line.
    add(kKeywordAddButtons, {std::string(1025, 'a') + ".zip"});
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_TRUE(host.lines.empty());
}

// The underscore tells the two foldings apart: it is 0x5F, below "a" (0x61) but above "A" (0x41),
// so it comes first only when names are lower-cased. The folder sorts among the archives by name
// and gets no place of its own.
TEST_F(AddItemsTest, RowsFollowTheLowerCasedNamesInByteOrder)
{
    test::TempDir dir;
    // Only the folder is created. The three archives do not exist and are listed all the same.
    std::filesystem::create_directory(dir.path() / "c-folder");
    add(kKeywordAddButtons, {utf8(dir.path() / "c-folder"), utf8(dir.path() / "b.zip"), utf8(dir.path() / "A.zip"),
                             utf8(dir.path() / "_.zip")});

    std::vector<std::string> names;
    for (int i = 0; i < list.rowCount(); ++i)
        names.push_back(list.rowAt(i)->displayName);
    EXPECT_EQ(names, (std::vector<std::string>{"_.zip", "A.zip", "b.zip", "c-folder"}));
    EXPECT_EQ(list.rowAt(3)->itemType, kItemFolder);
    EXPECT_EQ(view.shownRows.back(), 3);
}

TEST_F(AddItemsTest, ListedItemInAnyCaseIsSelectedAndResetWithTheBatchPreset)
{
    settings.presets.resize(3);
    const std::string zip = fixture("zip/deflate.zip");
    std::string upper = zip;
    // The last 11 characters are the file name "deflate.zip", so the listed path differs from the
    // added one in case only.
    upper.replace(upper.size() - 11, 11, "DEFLATE.ZIP");
    list.CreateRow({"DEFLATE.ZIP", upper, kItemZip, -1});
    list.CreateRow({"other.zip", "other.zip", kItemZip, -1});
    list.rowAt(0)->state = StateFailed;
    list.rowAt(0)->statusText = "Failed";
    list.rowAt(1)->selected = true;

    // Preset3 becomes index 2, which is within the three presets set up above. The failed row goes
    // back to waiting, and the other row loses its selection, so only the item just added is
    // selected.
    add("?Preset3?", {zip});

    EXPECT_EQ(list.rowCount(), 2);
    EXPECT_TRUE(list.rowAt(0)->selected);
    EXPECT_FALSE(list.rowAt(1)->selected);
    EXPECT_EQ(list.rowAt(0)->state, StateWaiting);
    EXPECT_EQ(list.rowAt(0)->presetIndex, 2);
    EXPECT_EQ(view.shownRows.back(), 0);
    EXPECT_GE(view.selectionChanges, 1);
    EXPECT_EQ(host.broughtToFront, 1);
}

// With a current row set, adding a listed item again only selects it: the preset of the keyword is
// not applied and the index stays -1. The overlay then shows the pending count where an idle list
// would clear it.
TEST_F(AddItemsTest, ListedItemDuringARunIsSelectedButKeepsItsState)
{
    const std::string zip = fixture("zip/deflate.zip");
    list.CreateRow({"deflate.zip", zip, kItemZip, -1});
    list.CreateRow({"next.zip", "next.zip", kItemZip, -1});
    list.rowAt(1)->state = StateFailed;
    list.setCurrentRow(0);

    add("?Preset2?", {zip});

    EXPECT_TRUE(list.rowAt(0)->selected);
    EXPECT_EQ(list.rowAt(0)->presetIndex, -1);
    EXPECT_EQ(host.overlays, std::vector{TaskbarOverlay::PendingCount});
}

TEST_F(AddItemsTest, TaskbarOverlayIsClearedWhenIdleAndOnlyWithItsSetting)
{
    add(kKeywordDrop, {fixture("zip/stored.zip")});
    EXPECT_EQ(host.overlays, std::vector{TaskbarOverlay::Clear});

    settings.ProgressOnTaskbarButton = 0;
    add(kKeywordDrop, {fixture("zip/bzip2.zip")});
    // With the setting off the overlay is not touched at all: the one entry is still that of the
    // first batch.
    EXPECT_EQ(host.overlays.size(), 1u);
}

TEST_F(AddItemsTest, PresetLaunchStartsProcessingOnceWhenAllowed)
{
    settings.presets.resize(2);
    settings.PresetsStartAtonce = 1;
    host.presetLaunch = true;

    add("?Preset2?", {fixture("zip/stored.zip")});
    EXPECT_EQ(list.rowAt(0)->presetIndex, 1);
    EXPECT_EQ(host.processingStarts, 1);
    EXPECT_FALSE(host.presetLaunch);

    // The first batch cleared the pending launch, so the same keyword with the same setting now
    // adds a row and starts nothing.
    add("?Preset2?", {fixture("zip/bzip2.zip")});
    EXPECT_EQ(host.processingStarts, 1);

    // A preset keyword without a valid number still counts as a preset launch.
    host.presetLaunch = true;
    add("?Preset", {fixture("zip/deflate.zip")});
    EXPECT_EQ(list.rowAt(2)->presetIndex, -1);
    EXPECT_EQ(host.processingStarts, 2);

    // When the setting forbids the start, the launch is not used up: the flag stays set.
    settings.PresetsStartAtonce = 0;
    host.presetLaunch = true;
    add("?Preset1?", {fixture("zip/aes256.zip")});
    EXPECT_EQ(host.processingStarts, 2);
    EXPECT_TRUE(host.presetLaunch);
}

// The volume is never written, yet it is listed as a RAR row and not refused as a wrong type. The
// failed open is the first line, with kind 208 instead of the 214 of a refused file.
TEST_F(AddItemsTest, MissingVolumeIsARarRowAfterTheLibrarysMessage)
{
    test::TempDir dir;
    const std::string missing = utf8(dir.path() / "x.r07");
    add(kKeywordDrop, {missing});

    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.rowAt(0)->itemType, kItemRar);
    ASSERT_FALSE(host.lines.empty());
    EXPECT_EQ(host.lines[0].text, "Cannot open " + missing);
    EXPECT_EQ(host.lines[0].kind, 208);
}

// Neither part 4 nor part 2 is the first volume, so the row's path has to be worked out from a
// name with bytes outside ASCII.
TEST_F(AddItemsTest, UnicodeSetNamesCollapseToTheirFirstVolume)
{
    const char* set = "unicode/\xD0\xA4\xD0\xB8\xD0\xBB\xD1\x8C\xD0\xBC.2010.part";
    add(kKeywordDrop, {fixture((std::string(set) + "4.rar").c_str()), fixture((std::string(set) + "2.rar").c_str())});
    EXPECT_EQ(rowPaths(), std::vector{fixture((std::string(set) + "1.rar").c_str())});
}

// One keyword and what parsing it must give. `presetIndex` counts from 0, with -1 for no preset.
// `name` becomes part of the test's name, so it must be unique and made of letters and digits.
struct KeywordCase {
    const char* name;
    const char* keyword;
    bool presetLaunch;
    int presetIndex;
};

class PresetKeywords : public testing::TestWithParam<KeywordCase> {};

TEST_P(PresetKeywords, GiveTheLaunchAndTheIndex)
{
    const PresetKeyword parsed = ParsePresetKeyword(GetParam().keyword);
    EXPECT_EQ(parsed.presetLaunch, GetParam().presetLaunch);
    EXPECT_EQ(parsed.presetIndex, GetParam().presetIndex);
}

// The launch flag and the index are separate results: 20 is the highest number accepted (index
// 19), while 21 or no number still counts as a launch but gives -1. With two numbers in one
// keyword the lower wins even when it comes second, so Preset3 followed by Preset1 gives index 0.
INSTANTIATE_TEST_SUITE_P(Keywords, PresetKeywords, testing::Values(
    KeywordCase{"First", "?Preset1?", true, 0},
    KeywordCase{"Twelfth", "?Preset12?", true, 11},
    KeywordCase{"Last", "?Preset20?", true, 19},
    KeywordCase{"BeyondTheLast", "?Preset21?", true, -1},
    KeywordCase{"NoNumber", "?Preset", true, -1},
    KeywordCase{"LowestNumberWins", "?Preset3??Preset1?", true, 0},
    KeywordCase{"AddToQuillon", "?AddToQN?", false, -1},
    KeywordCase{"Drop", "?dragNdrop?", false, -1}),
    [](const auto& info) { return std::string(info.param.name); });

}
}
