// The release check in a row's life, end to end with no window: a release
// whose volumes are all there by name and size is extracted at once, the
// archives' own checksums its proof; one that differs is verified (and
// repaired) before the first archive; an extraction failing on damage takes
// back what it wrote, verifies, repairs and extracts once more. A release
// the check files condemn fails with every volume kept.
#include "driver_fixture.h"

#include "core/crc32.h"
#include "core/driver/release_check_stage.h"

#include "par2_crafting.h"

#include "support/fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

namespace quillon {
namespace {

namespace fs = std::filesystem;
using test::utf8;

constexpr char kOldShow[] = "Old.Show.S01E01-GRP";
constexpr char kFilm[] = "Old.Show.S01E01-GRP.mkv";
// Four volumes with a PAR2 set that recovers one volume's worth of blocks.
constexpr char kPar2Release[] = "repair/Par2.Release-GRP";
constexpr char kPar2Film[] = "Par2.Release-GRP.mkv";

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct ReleaseCheckDriverTest : testing::Test, test::DriverFixture {
    test::TempDir temp;
    fs::path release;

    // A copy of a release of the fixture set, as its own row.
    CListItem& releaseRow(const std::string& relative, bool cleanup = true, const std::string& parent = "in")
    {
        const std::string name = fs::path(relative).filename().string();
        release = temp.path() / parent / name;
        fs::create_directories(release.parent_path());
        fs::copy(test::fixturePath(relative.find('/') == std::string::npos ? "release/" + relative : relative), release,
                 fs::copy_options::recursive);
        const std::string path = utf8(fs::path(release).make_preferred());
        list.CreateRow({name, path, kItemFolder, -1});
        CListItem& row = *list.rowAt(list.rowCount() - 1);
        row.cleanup = cleanup;
        return row;
    }

    // Gives a volume of the SFV list another CRC32, the volume itself untouched.
    void misstateCrc(const std::string& sfvName, const std::string& volume)
    {
        const fs::path sfv = release / sfvName;
        std::string text = ReadAll(sfv);
        const std::size_t line = text.find(volume + " ");
        ASSERT_NE(line, std::string::npos) << volume << " is not listed";
        text.replace(line + volume.size() + 1, 8, "00000000");
        std::ofstream(sfv, std::ios::binary | std::ios::trunc) << text;
    }

    // Inverts `count` bytes in the middle of a file of the release.
    void damage(const std::string& name, std::size_t count)
    {
        const fs::path file = release / name;
        std::string data = ReadAll(file);
        ASSERT_GT(data.size(), count) << name;
        const std::size_t from = (data.size() - count) / 2;
        for (std::size_t i = from; i < from + count; ++i)
            data[i] = static_cast<char>(~data[i]);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << data;
    }

    std::string pathOf(const std::string& name) const { return utf8((release / name).make_preferred()); }

    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& [name, content] : contents())
            found.push_back(name);
        return found;
    }

    // Every file below the release folder with its content.
    std::map<std::string, std::string> contents() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(release))
            if (entry.is_regular_file())
                files[entry.path().lexically_relative(release).generic_string()] = ReadAll(entry.path());
        return files;
    }

    std::string folder() const { return utf8(fs::path(release).make_preferred()); }

    // The information lines, in order.
    std::vector<std::string> infoTexts() const
    {
        std::vector<std::string> texts;
        for (const test::HostLine& line : host.lines)
            texts.push_back(line.text);
        return texts;
    }

    bool anyLineStartsWith(const std::string& start) const
    {
        const std::vector<std::string> texts = infoTexts();
        return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.starts_with(start); });
    }

    // Each of `expected` among the lines, in that order.
    testing::AssertionResult linesInOrder(const std::vector<std::string>& expected) const
    {
        const std::vector<std::string> texts = infoTexts();
        auto at = texts.begin();
        for (const std::string& line : expected) {
            at = std::find(at, texts.end(), line);
            if (at == texts.end())
                return testing::AssertionFailure() << "not in order: " << line << "\nlines: " << testing::PrintToString(texts);
            ++at;
        }
        return testing::AssertionSuccess();
    }

    int handledOf(EngineMessageId id) const
    {
        return static_cast<int>(std::count_if(host.handled.begin(), host.handled.end(),
                                              [&](const EngineMessage& m) { return m.id == id; }));
    }

    std::vector<std::string> errorMessages(const CListItem& row) const
    {
        std::vector<std::string> messages;
        for (const ReportInfo& entry : row.errorReport)
            messages.push_back(entry.message);
        return messages;
    }

    void run(const std::function<void(const EngineMessage&)>& onMessage = {})
    {
        driver.Process();
        host.runUntilListDone(driver, onMessage);
        EXPECT_FALSE(driver.busy());
    }
};

// Check files whose checksums lie, with every name and size right: a pass
// that hashed the volumes would condemn the release. The row extracts at
// once, the archives' checksums its proof, and cleanup takes the check files.
struct LyingCheckFiles {
    const char* name;
    const char* release;
    std::function<void(ReleaseCheckDriverTest&)> lie;
    std::vector<std::string> left;
};

class ChecksumsNeverComputed : public ReleaseCheckDriverTest, public testing::WithParamInterface<LyingCheckFiles> {};

TEST_P(ChecksumsNeverComputed, WhenNamesAndSizesMatchTheReleaseIsExtractedAtOnce)
{
    CListItem& row = releaseRow(GetParam().release);
    GetParam().lie(*this);
    std::vector<std::string> statuses;
    run([&](const EngineMessage&) { statuses.push_back(row.statusText); });

    EXPECT_EQ(row.state, StateAllOk) << (row.errorReport.empty() ? row.statusText : row.errorReport[0].message);
    EXPECT_EQ(handledOf(EngineMessageId::Checked), 0);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), kVerifyingText), 0);
    EXPECT_FALSE(anyLineStartsWith("Verifying release")) << testing::PrintToString(infoTexts());
    EXPECT_TRUE(linesInOrder({"Quick check, names and sizes match: " + folder(), "All OK"}));
    EXPECT_EQ(host.timers, std::vector<std::string>{"start"});
    EXPECT_EQ(names(), GetParam().left) << "the check files deleted with the volumes";
}

INSTANTIATE_TEST_SUITE_P(Release, ChecksumsNeverComputed, testing::Values(
    LyingCheckFiles{"SfvCrc", kOldShow,
                    [](ReleaseCheckDriverTest& t) { t.misstateCrc("old.show.s01e01-grp.sfv", "old.show.s01e01-grp.r00"); },
                    {kFilm, "old.show.s01e01-grp.nfo"}},
    // A set of its own describing each volume by its name and length, with
    // the hashes of zeros.
    LyingCheckFiles{"Par2Hashes", kPar2Release,
                    [](ReleaseCheckDriverTest& t) {
                        test::Par2Craft craft(4096);
                        for (int n = 1; n <= 4; ++n) {
                            const std::string name = "par2.release-grp.part" + std::to_string(n) + ".rar";
                            craft.add(name, std::string(static_cast<std::size_t>(fs::file_size(t.release / name)), '\0'));
                        }
                        for (const char* name : {"par2.release-grp.vol00+08.par2", "par2.release-grp.vol08+12.par2",
                                                 "par2.release-grp.sfv"})
                            fs::remove(t.release / name);
                        std::ofstream(t.release / "par2.release-grp.par2", std::ios::binary | std::ios::trunc)
                            << craft.index();
                    },
                    {kPar2Film, "par2.release-grp.nfo"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The option off, from the settings or from the row's preset: the list is
// not read, the row runs as it always did, and the .sfv is still cleaned up.
struct OptionOff : ReleaseCheckDriverTest, testing::WithParamInterface<bool> {};

TEST_P(OptionOff, TheSfvIsNotReadAndTheRowRunsAsBefore)
{
    const bool fromPreset = GetParam();
    settings.Repair = fromPreset ? 1 : 0;
    if (fromPreset) {
        settings::CPresets preset;
        preset.Name = "No check";
        preset.CleanUp = preset.OutputToInput = preset.NFO = 1;
        preset.Repair = 0;
        settings.presets.push_back(preset);
    }
    CListItem& row = releaseRow(kOldShow);
    row.presetIndex = fromPreset ? 0 : -1;
    misstateCrc("old.show.s01e01-grp.sfv", "old.show.s01e01-grp.r00");

    run();

    EXPECT_EQ(row.state, StateAllOk) << (row.errorReport.empty() ? row.statusText : row.errorReport[0].message);
    EXPECT_EQ(handledOf(EngineMessageId::Checked), 0);
    EXPECT_TRUE(fs::exists(release / kFilm));
    EXPECT_FALSE(fs::exists(release / "old.show.s01e01-grp.sfv"));
}

INSTANTIATE_TEST_SUITE_P(FromSettingsOrPreset, OptionOff, testing::Bool(),
                         [](const auto& info) { return info.param ? "Preset" : "Settings"; });

// Damage the PAR2 set can make good: the volume is rebuilt as it was, the
// film extracted, and cleanup takes the volumes with every check file.
struct Recoverable {
    const char* name;
    std::function<void(ReleaseCheckDriverTest&)> harm;
    bool renamed;
    // Same names and sizes: only the extraction can find it.
    bool foundByTheExtraction;
};

class RecoverableDamage : public ReleaseCheckDriverTest, public testing::WithParamInterface<Recoverable> {};

TEST_P(RecoverableDamage, IsRepairedExtractedAndCleanedUp)
{
    CListItem& row = releaseRow(kPar2Release);
    GetParam().harm(*this);
    std::vector<std::string> statuses;
    run([&](const EngineMessage&) { statuses.push_back(row.statusText); });

    EXPECT_EQ(row.state, StateAllOk) << (row.errorReport.empty() ? row.statusText : row.errorReport[0].message);
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), kVerifyingText), statuses.end());
    EXPECT_EQ(handledOf(EngineMessageId::Checked), 1) << "one full check";
    EXPECT_EQ(anyLineStartsWith("Extraction failed"), GetParam().foundByTheExtraction);
    EXPECT_EQ(anyLineStartsWith("Quick check: "), !GetParam().foundByTheExtraction)
        << "a volume missing by name is verified and repaired before any extraction";
    EXPECT_EQ(names(), (std::vector<std::string>{kPar2Film, "par2.release-grp.nfo"}))
        << "volumes, .par2 and .sfv all cleaned up, nothing left over";
    EXPECT_TRUE(row.cleanupReport.empty()) << row.cleanupReport[0].message;
    const std::vector<std::string> info = host.linesOfKind(kInfoInformation);
    EXPECT_NE(std::find(info.begin(), info.end(), "Repaired and verified: " + utf8(fs::path(release).make_preferred())), info.end())
        << "the verdict is told";
    if (GetParam().renamed) {
        const bool told = std::any_of(info.begin(), info.end(), [](const std::string& line) {
            return line.find("renamed to") != std::string::npos;
        });
        EXPECT_TRUE(told) << "the rename is told";
    }
}

INSTANTIATE_TEST_SUITE_P(OneVolume, RecoverableDamage, testing::Values(
    Recoverable{"Damaged", [](ReleaseCheckDriverTest& t) { t.damage("par2.release-grp.part2.rar", 5000); }, false,
                true},
    Recoverable{"Missing", [](ReleaseCheckDriverTest& t) { fs::remove(t.release / "par2.release-grp.part3.rar"); },
                false, false},
    Recoverable{"Misnamed",
                [](ReleaseCheckDriverTest& t) {
                    fs::rename(t.release / "par2.release-grp.part2.rar", t.release / "par2.release-grp.part2.bin");
                },
                true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The volumes look complete, so the extraction runs at once and finds the
// damage itself (the library drops the broken film), the set repairs the
// volume, and the second extraction gives the film byte for byte as an
// undamaged copy of the release does. A file that was there stays.
TEST_F(ReleaseCheckDriverTest, DamageTheExtractionFindsIsRepairedAndExtractedAgain)
{
    releaseRow(kPar2Release, true, "reference");
    const fs::path reference = release;
    CListItem& row = releaseRow(kPar2Release, false, "damaged");
    damage("par2.release-grp.part2.rar", 5000);
    std::ofstream(release / "notes.txt", std::ios::binary) << "the user's own";
    const int damagedRow = list.rowCount() - 1;
    settings.ShowErrorReports = 1;
    std::vector<std::string> statuses;
    run([&](const EngineMessage&) {
        if (list.currentRow() == damagedRow)
            statuses.push_back(row.statusText);
    });

    EXPECT_EQ(row.state, StateAllOk) << (row.errorReport.empty() ? row.statusText : row.errorReport[0].message);
    ASSERT_TRUE(fs::exists(reference / kPar2Film));
    EXPECT_TRUE(ReadAll(release / kPar2Film) == ReadAll(reference / kPar2Film)) << "byte-exact after the repair";
    EXPECT_EQ(ReadAll(release / "notes.txt"), "the user's own");
    EXPECT_TRUE(linesInOrder({"Quick check, names and sizes match: " + folder(),
                              "Extraction failed, verifying release: " + folder(), "Repaired and verified: " + folder(),
                              "Extracting again", "Completed OK", "All OK"}));
    EXPECT_TRUE(row.errorReport.empty()) << "the first attempt's errors are gone with it";
    EXPECT_EQ(host.errorReportsShown, 0) << "nor were they shown while the repair could take them away";
    const auto verifying = std::find(statuses.begin(), statuses.end(), kVerifyingText);
    EXPECT_NE(verifying, statuses.end()) << "the Status cell says what runs";
    EXPECT_TRUE(std::find(verifying, statuses.end(), "") != statuses.end()) << "and gives way to the extraction again";
    EXPECT_EQ(handledOf(EngineMessageId::Checked), 1);
}

// The check files agree with the damaged volume (made after the damage):
// the check finds nothing to repair and the extraction's own errors stand.
TEST_F(ReleaseCheckDriverTest, VolumesTheCheckFindsWholeLeaveTheExtractionsErrorsStanding)
{
    CListItem& row = releaseRow(kOldShow);
    damage("old.show.s01e01-grp.r00", 5000);
    std::string sfv;
    for (const auto& [name, bytes] : contents()) {
        if (name.find(".r") == std::string::npos)
            continue;
        char crc[9];
        std::snprintf(crc, sizeof crc, "%08X", static_cast<unsigned>(Crc32(0, bytes.data(), bytes.size())));
        sfv += name + " " + crc + "\r\n";
    }
    std::ofstream(release / "old.show.s01e01-grp.sfv", std::ios::binary | std::ios::trunc) << sfv;
    settings.ShowErrorReports = 1;

    run();

    EXPECT_EQ(row.state, StateFailed);
    EXPECT_TRUE(linesInOrder({"Extraction failed, verifying release: " + folder(), "Verified, every file whole: " + folder()}));
    EXPECT_FALSE(anyLineStartsWith("Extracting again"));
    ASSERT_FALSE(row.errorReport.empty());
    EXPECT_NE(errorMessages(row)[0].find("CRC failed"), std::string::npos) << testing::PrintToString(errorMessages(row));
    EXPECT_GE(host.errorReportsShown, 1) << "errors that stand are shown once the row ends";
}

// With an SFV list alone nothing can be repaired: the row fails naming the
// volume whose CRC is wrong, with the files the attempt wrote removed (the
// ZIP's first entry came out whole before its second failed) and every
// volume kept.
struct SfvDamage {
    const char* name;
    const char* release;
    const char* volume;
    // Where to break it: past the first occurrence of this text, or the middle.
    const char* after;
    int removed;
};

class SfvOnlyDamage : public ReleaseCheckDriverTest, public testing::WithParamInterface<SfvDamage> {};

TEST_P(SfvOnlyDamage, NamesTheBadVolumeAndKeepsEveryVolume)
{
    CListItem& row = releaseRow(GetParam().release);
    const fs::path volume = release / GetParam().volume;
    std::string bytes = ReadAll(volume);
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08X", static_cast<unsigned>(Crc32(0, bytes.data(), bytes.size())));
    if (GetParam().after) {
        std::ofstream(release / "release.sfv", std::ios::binary) << GetParam().volume << " " << crc << "\r\n";
        const std::size_t at = bytes.find(GetParam().after);
        ASSERT_NE(at, std::string::npos);
        for (std::size_t i = at + std::strlen(GetParam().after); i < at + std::strlen(GetParam().after) + 8; ++i)
            bytes[i] = static_cast<char>(~bytes[i]);
        std::ofstream(volume, std::ios::binary | std::ios::trunc) << bytes;
    } else {
        damage(GetParam().volume, 5000);
    }
    const auto before = contents();

    run();

    EXPECT_EQ(row.state, StateFailed);
    EXPECT_EQ(errorMessages(row), std::vector<std::string>{pathOf(GetParam().volume) + ": CRC32 does not match the SFV list"});
    EXPECT_EQ(contents(), before) << "what the attempt wrote removed, the volumes as they were";
    std::vector<std::string> expected{"Extraction failed, verifying release: " + folder()};
    if (GetParam().removed > 0)
        expected.push_back("Removed " + std::to_string(GetParam().removed) + " files this attempt wrote");
    expected.push_back("Checksums do not match the SFV list: " + folder());
    EXPECT_TRUE(linesInOrder(expected));
    EXPECT_EQ(anyLineStartsWith("Removed "), GetParam().removed > 0);
}

INSTANTIATE_TEST_SUITE_P(Release, SfvOnlyDamage, testing::Values(
    SfvDamage{"RarVolume", kOldShow, "old.show.s01e01-grp.r00", nullptr, 0},
    SfvDamage{"ZipSecondEntry", "Zipped.Release-GRP", "zipped.release-grp.zip", "file_id.diz", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReleaseCheckDriverTest, TooMuchDamageFailsTheRowNamingTheVolumesAndKeepsEveryFile)
{
    CListItem& row = releaseRow(kPar2Release);
    // Eleven blocks or more of the first volume and the thirteen of the
    // third, against twenty recovery blocks.
    damage("par2.release-grp.part1.rar", 90000);
    fs::remove(release / "par2.release-grp.part3.rar");
    const auto before = contents();

    run();

    EXPECT_EQ(row.state, StateFailed);
    EXPECT_EQ(handledOf(EngineMessageId::RunItem), 0) << "nothing was extracted";
    EXPECT_EQ(contents(), before) << "every file as it was, no backup or part left";
    const std::vector<std::string> errors = errorMessages(row);
    ASSERT_EQ(errors.size(), 2u) << testing::PrintToString(errors);
    EXPECT_TRUE(errors[0].starts_with(pathOf("par2.release-grp.part1.rar") + ": damaged,")) << errors[0];
    EXPECT_TRUE(errors[1].starts_with(pathOf("par2.release-grp.part3.rar") + ": missing,")) << errors[1];
    for (const std::string& error : errors) {
        EXPECT_NE(error.find(" blocks missing, "), std::string::npos) << error;
        EXPECT_TRUE(error.ends_with(" recovery blocks")) << error;
    }
    EXPECT_EQ(row.errorReport[0].file, pathOf("par2.release-grp.part1.rar"));
}

// A test writes nothing: it verifies, and a damaged set fails the row as
// damaged, the volumes left as they were.
TEST_F(ReleaseCheckDriverTest, ATestVerifiesWithoutRepairing)
{
    CListItem& row = releaseRow(kPar2Release, false);
    row.testOnly = true;
    damage("par2.release-grp.part2.rar", 5000);
    const auto before = contents();

    run();

    EXPECT_EQ(row.state, StateFailed);
    EXPECT_EQ(contents(), before);
    ASSERT_FALSE(row.errorReport.empty());
    EXPECT_EQ(row.errorReport[0].file, pathOf("par2.release-grp.part2.rar"));
    EXPECT_TRUE(errorMessages(row)[0].starts_with(pathOf("par2.release-grp.part2.rar") + ": damaged,"))
        << "the check's finding replaces the test's";
    EXPECT_TRUE(linesInOrder({"Extraction failed, verifying release: " + folder(), "Repair is off"}));
    EXPECT_FALSE(anyLineStartsWith("Removed ")) << "a test wrote nothing";
    EXPECT_FALSE(anyLineStartsWith("Extracting again"));
}

TEST_F(ReleaseCheckDriverTest, AbortDuringTheCheckStopsTheRowAndKeepsEveryFile)
{
    CListItem& row = releaseRow(kOldShow);
    // A volume missing by name: the full check runs before any extraction.
    fs::remove(release / "old.show.s01e01-grp.r01");
    const auto before = contents();
    run([&](const EngineMessage& message) {
        if (message.id == EngineMessageId::Examined)
            driver.Abort();
    });

    EXPECT_EQ(row.state, StateStopped);
    EXPECT_EQ(handledOf(EngineMessageId::RunItem), 0);
    EXPECT_EQ(contents(), before);
    EXPECT_TRUE(row.statusText == "Stopped by user") << row.statusText;
}

// Check files that check nothing: the archives' own checksums prove the
// extraction, so the row goes on with a warning, and cleanup takes the check
// files with the rest.
struct CheckingNothing {
    const char* name;
    const char* release;
    std::function<void(ReleaseCheckDriverTest&)> harm;
    const char* reason;
    std::vector<std::string> left;
};

class CheckFilesCheckingNothing : public ReleaseCheckDriverTest, public testing::WithParamInterface<CheckingNothing> {};

TEST_P(CheckFilesCheckingNothing, WarnAndTheRowGoesOn)
{
    CListItem& row = releaseRow(GetParam().release);
    GetParam().harm(*this);

    run();

    EXPECT_EQ(row.state, StateAllOk) << (row.errorReport.empty() ? row.statusText : row.errorReport[0].message);
    EXPECT_EQ(host.linesOfKind(kInfoWarning),
              std::vector<std::string>{"Not verified: " + utf8(fs::path(release).make_preferred()) + ": " + GetParam().reason});
    EXPECT_EQ(names(), GetParam().left) << "the check files cleaned up with the volumes";
}

INSTANTIATE_TEST_SUITE_P(Release, CheckFilesCheckingNothing, testing::Values(
    CheckingNothing{"SfvWithNoUsableEntry", kOldShow,
                    [](ReleaseCheckDriverTest& t) {
                        std::ofstream(t.release / "old.show.s01e01-grp.sfv", std::ios::trunc) << "; no entry\r\nname only\r\n";
                    },
                    "the SFV lists name no file", {kFilm, "old.show.s01e01-grp.nfo"}},
    CheckingNothing{"Par2WithNoReadableSet", kPar2Release,
                    [](ReleaseCheckDriverTest& t) {
                        for (const char* name : {"par2.release-grp.par2", "par2.release-grp.vol00+08.par2",
                                                 "par2.release-grp.vol08+12.par2"})
                            std::ofstream(t.release / name, std::ios::trunc) << std::string(3000, 'x');
                        fs::remove(t.release / "par2.release-grp.sfv");
                    },
                    "no readable main packet in the PAR2 files", {kPar2Film, "par2.release-grp.nfo"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReleaseCheckDriverTest, AVolumeListedButMissingStillStopsTheRow)
{
    CListItem& row = releaseRow(kOldShow);
    fs::remove(release / "old.show.s01e01-grp.r00");

    run();

    EXPECT_EQ(row.state, StateFailed);
    EXPECT_EQ(errorMessages(row), std::vector<std::string>{pathOf("old.show.s01e01-grp.r00") + ": missing, listed in the SFV list"});
    EXPECT_EQ(handledOf(EngineMessageId::RunItem), 0);
}

// Named pipes are a POSIX file kind; Windows lists none in a folder.
#ifndef _WIN32
// Pipes are never opened: not by the examination, not by the check, not
// by the archive library looking for the next volume. The row ends (the
// host waits a bounded time for each message) and the pipes stay.
TEST_F(ReleaseCheckDriverTest, NamedPipesInTheFolderHangNothing)
{
    CListItem& row = releaseRow(kOldShow);
    for (const char* name : {"notes.sfv", "old.show.s01e01-grp.srr"})
        ASSERT_EQ(::mkfifo((release / name).c_str(), 0600), 0);

    run();

    EXPECT_EQ(row.state, StateCleanupFailed) << (row.errorReport.empty() ? row.statusText : row.errorReport[0].message);
    EXPECT_TRUE(fs::exists(release / kFilm));
    std::vector<std::string> reported;
    for (const ReportInfo& entry : row.cleanupReport)
        reported.push_back(entry.message);
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(reported, (std::vector<std::string>{pathOf("notes.sfv") + ": not a regular file",
                                                  pathOf("old.show.s01e01-grp.srr") + ": not a regular file"}));
    EXPECT_TRUE(fs::is_fifo(release / "notes.sfv"));
}

TEST_F(ReleaseCheckDriverTest, APipeUnderAVolumesNameEndsTheRowWithoutTheCheck)
{
    settings.Repair = 0;
    CListItem& row = releaseRow(kOldShow);
    fs::remove(release / "old.show.s01e01-grp.r01");
    ASSERT_EQ(::mkfifo((release / "old.show.s01e01-grp.r01").c_str(), 0600), 0);

    run();

    EXPECT_EQ(row.state, StateFailed);
    EXPECT_TRUE(fs::is_fifo(release / "old.show.s01e01-grp.r01"));
}
#endif

}
}
