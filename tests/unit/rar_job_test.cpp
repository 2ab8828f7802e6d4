// RarJob over the real UnRAR library and real archives: every row of the
// mapping from library results to exit codes and report texts, the events in
// their order, stopping, measuring and hostile entry names.
#include "core/rar/rar_job.h"

#include "archive_test_support.h"
#include "core/rows/path_names.h"
#include "core/rar/rar_codes.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <fstream>
#include <gtest/gtest.h>

#ifndef _WIN32
#include "support/file_size_limit.h"
#endif

namespace quillon::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::StartsWith;

// The name is written as UTF-8 byte escapes, so it does not depend on the encoding the compiler
// assumes for this source. The dot after the last escape also ends it, since a hex escape takes in
// every hex digit that follows.
const std::string kCyrillicMovie = "\xD0\xA4\xD0\xB8\xD0\xBB\xD1\x8C\xD0\xBC.mkv";

// "{archive}" stands for the archive's path, "{folder}" for its folder with a separator.
std::string Expand(std::string text, const std::string& archive)
{
    // The + 1 keeps the separator, so "/f/set.part1.rar" gives "/f/". A path without a separator
    // gives an empty folder, because npos + 1 wraps to 0.
    const std::string folder = archive.substr(0, archive.rfind(kPathSeparator) + 1);
    for (auto [token, value] : {std::pair<std::string, std::string>{"{archive}", archive}, {"{folder}", folder}}) {
        // Each search starts again at the front of the text, so repeated tokens are all filled in.
        // The loop ends only if the value does not contain its own token.
        for (size_t at; (at = text.find(token)) != std::string::npos;)
            text.replace(at, token.size(), value);
    }
    return text;
}

// One run of Extract and everything it must leave behind. The entries may hold the tokens that
// Expand fills in, and their number must match exactly even though each text is compared as a
// prefix only.
struct RowCase {
    const char* name;
    const char* fixture;
    bool testMode;
    // An empty string means that no password is given: the encrypted rows with "" expect
    // kRarNoPassword, those with "wrong" expect kRarBadPassword.
    const char* password;
    int exitCode;
    std::vector<std::string> entries;  // report texts, compared as prefixes
    // Compared in order, so a list must follow the order in which FilesBelow returns the names,
    // with '/' between folders.
    std::vector<std::string> written;  // files below the destination afterwards
};

class RarMappingRow : public testing::TestWithParam<RowCase> {};

TEST_P(RarMappingRow, GivesItsExitCodeEntriesAndFiles)
{
    const RowCase& c = GetParam();
    TempDir destination;
    RecordingCallback callback;
    // Extracting and testing jobs are built with false here, the measuring jobs further down with
    // true.
    RarJob job(false);
    // The callback has to be in place before Extract for its events to be recorded. It is declared
    // before the job, so it is also destroyed after it.
    job.SetCallback(callback);
    job.SetTestMode(c.testMode);
    const std::string archive = Fixture(c.fixture);

    EXPECT_EQ(job.Extract(archive, Utf8Path(destination.path()), c.password), c.exitCode);

    std::vector<std::string> texts = callback.Texts(kEventError);
    // This must be an ASSERT: the loop below indexes c.entries by the position in texts, and a
    // surplus text would read past its end. On a mismatch the received texts are printed.
    ASSERT_EQ(texts.size(), c.entries.size()) << testing::PrintToString(texts);
    // A prefix is enough because the library or the system may add wording of its own after the
    // part that is fixed here.
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_THAT(texts[i], StartsWith(Expand(c.entries[i], archive)));
    // The job's own counter must agree with the error events. In the password rows both are 0
    // although the exit code is not success, so a missing or wrong password shows in the code
    // alone.
    EXPECT_EQ(job.reportedErrors(), static_cast<int>(c.entries.size()));
    // Checked after failures too. With damaged data docs/readme.txt stays while movie.mkv must be
    // gone, so a file that fails its checksum may not be left on disk.
    EXPECT_THAT(FilesBelow(destination.path()), ElementsAreArray(c.written));
}

// Expected files of the archives that several rows share, listed in the order FilesBelow gives
// them.
const std::vector<std::string> kSingle{"docs/readme.txt", "movie.mkv"};
const std::vector<std::string> kMovie{"movie.mkv"};
const std::vector<std::string> kNothing{};

// The lambda turns each row's name into the test's name, so names must be unique and use only
// letters, digits and underscores. As an example, MissingMiddleVolume expects kRarOpenError, one
// text that begins with "Cannot find volume", the archive's folder and "set.part2.rar", and an
// empty destination. A broken file header gives kRarCrc as damaged data does, but there both files
// are still expected on disk.
INSTANTIATE_TEST_SUITE_P(Archives, RarMappingRow, testing::Values(
    RowCase{"Rar5Single", "rar5/single.rar", false, "", kRarSuccess, {}, kSingle},
    RowCase{"Rar4Single", "rar4/single.rar", false, "", kRarSuccess, {}, kSingle},
    RowCase{"Rar5Solid", "rar5/solid.rar", false, "", kRarSuccess, {},
            {"chapter1.txt", "chapter2.txt", "chapter3.txt", "chapter4.txt", "chapter5.txt", "poster.bin"}},
    RowCase{"Rar5NewNamingSet", "rar5/newnaming/set.part1.rar", false, "", kRarSuccess, {}, kMovie},
    RowCase{"Rar5OldNamingSet", "rar5/oldnaming/set.rar", false, "", kRarSuccess, {}, kMovie},
    RowCase{"Rar4OldNamingSet", "rar4/oldnaming/set.rar", false, "", kRarSuccess, {}, kMovie},
    RowCase{"Rar4NewNamingSet", "rar4/newnaming/set.part1.rar", false, "", kRarSuccess, {}, kMovie},
    RowCase{"UnicodeNamedSet", "unicode/\xD0\xA4\xD0\xB8\xD0\xBB\xD1\x8C\xD0\xBC.2010.part1.rar", false, "",
            kRarSuccess, {}, {kCyrillicMovie}},
    RowCase{"PasswordOfAnEarlierArchiveIsHarmless", "rar5/single.rar", false, kFixturePassword, kRarSuccess, {}, kSingle},
    RowCase{"MissingMiddleVolume", "rar5/missing-middle/set.part1.rar", false, "", kRarOpenError,
            {"Cannot find volume {folder}set.part2.rar"}, kNothing},
    RowCase{"Rar5DataNoPassword", "rar5/encrypted-data.rar", false, "", kRarNoPassword, {}, kNothing},
    RowCase{"Rar5DataWrongPassword", "rar5/encrypted-data.rar", false, "wrong", kRarBadPassword, {}, kNothing},
    RowCase{"Rar5DataRightPassword", "rar5/encrypted-data.rar", false, kFixturePassword, kRarSuccess, {}, kSingle},
    RowCase{"Rar5HeadersNoPassword", "rar5/encrypted-headers.rar", false, "", kRarNoPassword, {}, kNothing},
    RowCase{"Rar5HeadersWrongPassword", "rar5/encrypted-headers.rar", false, "wrong", kRarBadPassword, {}, kNothing},
    RowCase{"Rar5HeadersRightPassword", "rar5/encrypted-headers.rar", false, kFixturePassword, kRarSuccess, {}, kSingle},
    RowCase{"Rar4DataNoPassword", "rar4/encrypted-data.rar", false, "", kRarNoPassword, {}, kNothing},
    RowCase{"Rar4DataWrongPassword", "rar4/encrypted-data.rar", false, "wrong", kRarBadPassword, {}, kNothing},
    RowCase{"Rar4DataRightPassword", "rar4/encrypted-data.rar", false, kFixturePassword, kRarSuccess, {}, kSingle},
    RowCase{"Rar4HeadersNoPassword", "rar4/encrypted-headers.rar", false, "", kRarNoPassword, {}, kNothing},
    RowCase{"Rar4HeadersWrongPassword", "rar4/encrypted-headers.rar", false, "wrong", kRarBadPassword, {}, kNothing},
    RowCase{"Rar4HeadersRightPassword", "rar4/encrypted-headers.rar", false, kFixturePassword, kRarSuccess, {}, kSingle},
    RowCase{"Rar5DamagedDataIsRemoved", "rar5/damaged-data.rar", false, "", kRarCrc,
            {"movie.mkv            - CRC failed"}, {"docs/readme.txt"}},
    RowCase{"Rar4DamagedDataIsRemoved", "rar4/damaged-data.rar", false, "", kRarCrc,
            {"movie.mkv            - CRC failed"}, {"docs/readme.txt"}},
    RowCase{"Rar5BrokenFileHeader", "rar5/damaged-header.rar", false, "", kRarCrc,
            {"{archive}: the file header is corrupt"}, kSingle},
    RowCase{"Rar4BrokenFileHeader", "rar4/damaged-header.rar", false, "", kRarCrc,
            {"{archive}: the file header is corrupt"}, kSingle},
    RowCase{"NotFirstVolume", "rar5/newnaming/set.part2.rar", false, "", kRarOpenError,
            {"{archive}: WARNING: You need to start extraction from a previous volume to unpack movie.mkv"}, kNothing},
    RowCase{"NewerCompression", "rar5/newer-method.rar", false, "", kRarFatal,
            {"{archive}: The archive is either in unknown format or damaged"}, kNothing},
    RowCase{"NotRarArchive", "release/Movie.2010.720p-GRP/movie.2010.720p-grp.nfo", false, "", kRarWarning,
            {"{archive} is not RAR archive"}, kNothing},
    RowCase{"TestWritesNothing", "rar5/single.rar", true, "", kRarSuccess, {}, kNothing},
    RowCase{"TestFindsDamagedData", "rar5/damaged-data.rar", true, "", kRarCrc,
            {"movie.mkv            - CRC failed"}, kNothing},
    RowCase{"TestAsksForPassword", "rar4/encrypted-data.rar", true, "", kRarNoPassword, {}, kNothing}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RarJobFailures, MissingArchiveCannotBeOpened)
{
    TempDir destination;
    RecordingCallback callback;
    RarJob job(false);
    job.SetCallback(callback);
    // The folder has just been made and is empty, so this path cannot exist.
    const std::string archive = Utf8Path(destination.path() / "absent.rar");

    EXPECT_EQ(job.Extract(archive, Utf8Path(destination.path()), ""), kRarOpenError);
    // ElementsAre with one matcher also demands that the failure is reported exactly once.
    EXPECT_THAT(callback.Texts(kEventError), ElementsAre(StartsWith("Cannot open " + archive)));
}

TEST(RarJobFailures, UncreatableFileNamesTheDestinationWithTheSystemText)
{
    TempDir root;
    // A regular file stands where the destination folder should be, so nothing can be created
    // below it. The stream lives in its own braces on the next line, which closes the file before
    // the extraction begins.
    const std::filesystem::path blocker = root.path() / "file-not-folder";
    { std::ofstream(blocker) << "x"; }
    RecordingCallback callback;
    RarJob job(false);
    job.SetCallback(callback);

    EXPECT_EQ(job.Extract(Fixture("rar5/single.rar"), Utf8Path(blocker), ""), kRarCreateError);
    std::vector<std::string> texts = callback.Texts(kEventError);
    // Guards front() below. Only the first text is examined, so the number of further reports is
    // left open.
    ASSERT_FALSE(texts.empty());
    const std::string expected = "Cannot create " + Utf8Path(blocker / "movie.mkv") + ": ";
    EXPECT_THAT(texts.front(), StartsWith(expected));
    // The system's wording differs between platforms and languages, so the test only asks that
    // something follows the colon and space.
    EXPECT_GT(texts.front().size(), expected.size()) << "the system's text is missing";
}

#ifndef _WIN32
TEST(RarJobFailures, RefusedWriteStopsWithTheDestinationAndTheSystemText)
{
    TempDir destination;
    RecordingCallback callback;
    RarJob job(false);
    job.SetCallback(callback);
    // Declared outside the block so that the result outlives the limit.
    int code = 0;
    {
        // The limit is confined to this block, around the extraction alone. 1 << 20 is 1,048,576,
        // and large.bin has to grow beyond it for the write to be refused.
        FileSizeLimit limit(1 << 20);
        code = job.Extract(Fixture("rar5/large.rar"), Utf8Path(destination.path()), "");
    }
    EXPECT_EQ(code, kRarWriteError);
    const std::vector<std::string> texts = callback.Texts(kEventError);
    ASSERT_FALSE(texts.empty());
    const std::string expected = "Write error in the file " + Utf8Path(destination.path() / "large.bin") + ": ";
    EXPECT_THAT(texts.front(), StartsWith(expected));
    EXPECT_GT(texts.front().size(), expected.size()) << "the system's text is missing";
    // Tells a write error from a failure of one entry: the job may not go on to the next file
    // after it.
    EXPECT_FALSE(std::filesystem::exists(destination.path() / "after.txt")) << "a write error stops the archive";
}
#endif

TEST(RarJobEvents, ComeInOrderWithEveryVolumeFileAndBlock)
{
    TempDir destination;
    RecordingCallback callback;
    RarJob job(false);
    job.SetCallback(callback);
    const std::string folder = Utf8Path(destination.path());

    // An ASSERT, since the event checks below have no meaning unless the whole set was extracted.
    ASSERT_EQ(job.Extract(Fixture("rar5/newnaming/set.part1.rar"), folder, ""), kRarSuccess);

    ASSERT_FALSE(callback.events.empty());
    EXPECT_EQ(callback.events.front().code, kEventExtractStart);
    // Opening the first volume is enough: the later two are found by the job, and each is
    // announced once, by its full path and in volume order.
    EXPECT_THAT(callback.Texts(kEventArchive),
        ElementsAre(Fixture("rar5/newnaming/set.part1.rar"), Fixture("rar5/newnaming/set.part2.rar"),
            Fixture("rar5/newnaming/set.part3.rar")));
    std::vector<RecordedEvent> files = callback.Of(kEventFile);
    // The file is spread over three volumes but starts only once, so there is one file event. The
    // ASSERT also guards files[0].
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].text1, "movie.mkv");
    EXPECT_EQ(files[0].text2, folder + kPathSeparator + "movie.mkv");
    // The event carries the size of the whole unpacked file, not of the part held by the first
    // volume.
    EXPECT_EQ(files[0].value, 300004u);
    EXPECT_EQ(std::filesystem::file_size(destination.path() / "movie.mkv"), 300004u);
    // Three volumes mean two crossings, and each one names the file that goes on.
    EXPECT_THAT(callback.Texts(kEventContinuation), ElementsAre("movie.mkv", "movie.mkv"));
    // The blocks must add up to exactly the file's size, so that progress built on them ends at
    // the total, without gaps or bytes counted twice.
    EXPECT_EQ(callback.Sum(kEventProgress), 300004u);

    // The first volume, then the file; the library opens the later volumes
    // while it reads ahead, before the (here single) block is written.
    std::vector<int> order;
    // Runs of the same code shrink to one entry, so A, B, B, C becomes A, B, C. The order check
    // then does not depend on how many blocks the library delivers.
    for (const RecordedEvent& e : callback.events) {
        if (order.empty() || order.back() != e.code)
            order.push_back(e.code);
    }
    EXPECT_THAT(order, ElementsAre(kEventExtractStart, kEventArchive, kEventFile, kEventArchive, kEventContinuation,
                           kEventArchive, kEventContinuation, kEventProgress));
}

TEST(RarJobEvents, FoldersAreAnnouncedWhenExtractedOnly)
{
    TempDir destination;
    RecordingCallback extracting;
    // One job serves both runs, which also shows that the callback and the test mode can be
    // changed between two calls of Extract.
    RarJob job(false);
    job.SetCallback(extracting);
    ASSERT_EQ(job.Extract(Fixture("rar5/single.rar"), Utf8Path(destination.path()), ""), kRarSuccess);
    EXPECT_THAT(extracting.Texts(kEventFolder), ElementsAre(Utf8Path(destination.path() / "docs")));

    RecordingCallback tested;
    // Takes the place of the first callback, so the events of the test run are recorded apart from
    // those of the extraction.
    job.SetCallback(tested);
    job.SetTestMode(true);
    // A destination is passed on purpose: in test mode it must be ignored, as the empty paths
    // checked below show.
    ASSERT_EQ(job.Extract(Fixture("rar5/single.rar"), Utf8Path(destination.path()), ""), kRarSuccess);
    EXPECT_THAT(tested.Texts(kEventFolder), IsEmpty());
    for (const RecordedEvent& file : tested.Of(kEventFile))
        EXPECT_EQ(file.text2, "") << "a test writes nowhere";
    EXPECT_EQ(job.destination(), "");
}

// The parameter is handed to SetTestMode: false extracts, true only tests.
class RarJobAbort : public testing::TestWithParam<bool> {};

TEST_P(RarJobAbort, StopsAtTheNextBlockAndLeavesNoPartialFile)
{
    TempDir destination;
    RecordingCallback callback;
    // Has to be set before Extract, because the callback asks for the stop while the job is
    // running.
    callback.abortAfterBlocks = 3;
    RarJob job(false);
    job.SetCallback(callback);
    job.SetTestMode(GetParam());

    EXPECT_EQ(job.Extract(Fixture("rar5/large.rar"), Utf8Path(destination.path()), ""), kRarUserBreak);
    // Exactly three: the block at which the stop is asked for is still counted, and none may
    // follow it.
    EXPECT_EQ(callback.Count(kEventProgress), 3);
    // A stop by the user is not an error, so it shows in the exit code and gives no report.
    EXPECT_THAT(callback.Texts(kEventError), IsEmpty());
    // When extracting, this proves that the partly written file was removed. When testing, nothing
    // was to be written in the first place.
    EXPECT_THAT(FilesBelow(destination.path()), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Modes, RarJobAbort, testing::Values(false, true),
    [](const auto& info) { return std::string(info.param ? "Testing" : "Extracting"); });

// An archive or the first volume of a set, with the unpacked size and the number of files that
// measuring it must give.
struct MeasureCase {
    const char* name;
    const char* fixture;
    std::uint64_t bytes;
    std::uint64_t files;
};

class RarMeasure : public testing::TestWithParam<MeasureCase> {};

TEST_P(RarMeasure, CountsEachFileOnceAcrossVolumes)
{
    RecordingCallback callback;
    RarJob job(true);
    job.SetCallback(callback);

    EXPECT_EQ(job.MeasureArchive(Fixture(GetParam().fixture)), GetParam().bytes);
    EXPECT_EQ(job.measuredFiles(), GetParam().files);
    // There is one listed event per file, not per volume: the sets below have several volumes but
    // expect 1.
    EXPECT_EQ(callback.Count(kEventListed), static_cast<long>(GetParam().files));
    ASSERT_FALSE(callback.events.empty());
    // The measured event closes the run and repeats the returned total. The ASSERT before it keeps
    // back() from being called on an empty list.
    EXPECT_EQ(callback.events.back().code, kEventMeasured);
    EXPECT_EQ(callback.events.back().value, GetParam().bytes);
    // Counts cannot be negative, so a sum of 0 means that neither kind of event was raised.
    // Measuring must not look like an extraction to the receiver.
    EXPECT_EQ(callback.Count(kEventArchive) + callback.Count(kEventFile), 0);
    EXPECT_EQ(job.exitCode(), kRarSuccess);
}

// For single.rar the total is 204804 + 1257 = 206061 bytes in two files; the docs folder that an
// extraction announces is not counted. The new-naming set gives 300004, the same size that the
// extraction test finds on disk.
INSTANTIATE_TEST_SUITE_P(Archives, RarMeasure, testing::Values(
    MeasureCase{"Rar5Single", "rar5/single.rar", 204804 + 1257, 2},
    MeasureCase{"Rar5NewNamingSet", "rar5/newnaming/set.part1.rar", 300004, 1},
    MeasureCase{"Rar4OldNamingSet", "rar4/oldnaming/set.rar", 300004, 1},
    MeasureCase{"UnicodeNamedSet", "unicode/\xD0\xA4\xD0\xB8\xD0\xBB\xD1\x8C\xD0\xBC.2010.part1.rar", 153604, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RarMeasureFailures, BrokenFileHeaderIsReportedWithItsFormat)
{
    RecordingCallback callback;
    RarJob job(true);
    job.SetCallback(callback);
    const std::string archive = Fixture("rar5/damaged-header.rar");

    job.MeasureArchive(archive);

    std::vector<RecordedEvent> errors = callback.Of(kEventError);
    ASSERT_EQ(errors.size(), 1u);
    // The full text is compared here, not a prefix. The event carries the finished text first,
    // then the archive's path that went into it, then the format it was made from.
    EXPECT_EQ(errors[0].text1, archive + ": the file header is corrupt");
    EXPECT_EQ(errors[0].text2, archive);
    EXPECT_EQ(errors[0].text3, rar_format::kFileHeaderCorrupt);
    EXPECT_EQ(job.exitCode(), kRarCrc);
    EXPECT_TRUE(callback.headerCheck);
}

TEST(RarMeasureFailures, MissingVolumeIsNotABrokenHeader)
{
    RecordingCallback callback;
    RarJob job(true);
    job.SetCallback(callback);
    const std::string archive = Fixture("rar5/missing-middle/set.part1.rar");

    job.MeasureArchive(archive);

    std::vector<RecordedEvent> errors = callback.Of(kEventError);
    // A single report is expected: the walk must not go on to complain about volumes behind the
    // missing one.
    ASSERT_EQ(errors.size(), 1u);
    const std::string folder = archive.substr(0, archive.rfind(kPathSeparator) + 1);
    EXPECT_EQ(errors[0].text1, "Cannot find volume " + folder + "set.part2.rar");
    // The format separates this failure from a corrupt header, so a receiver can tell them apart
    // without parsing the text.
    EXPECT_EQ(errors[0].text3, rar_format::kCannotFindVolume);
}

TEST(RarMeasureFailures, EncryptedHeadersWithoutPasswordMeasureNothingSilently)
{
    RecordingCallback callback;
    RarJob job(true);
    job.SetCallback(callback);

    // No password is given to the job, so the file headers stay unreadable and the total is 0.
    // That alone would look like an empty archive; the exit code below makes the difference.
    EXPECT_EQ(job.MeasureArchive(Fixture("rar5/encrypted-headers.rar")), 0u);
    EXPECT_EQ(job.exitCode(), kRarNoPassword);
    EXPECT_EQ(callback.Count(kEventError), 0);
}

struct HostileCase {
    const char* name;
    const char* fixture;
    std::vector<std::string> refused;  // entry names as the library gives them here
};

class RarHostileNames : public testing::TestWithParam<HostileCase> {};

TEST_P(RarHostileNames, NothingLandsOutsideTheFolder)
{
    TempDir root;
    // The destination lies two levels below the temporary root, so a name that climbs with ".."
    // still lands where the test can see it. For example "../escape.txt" would end up as
    // a/escape.txt.
    const std::filesystem::path folder = root.path() / "a" / "b";
    std::filesystem::create_directories(folder);
    RecordingCallback callback;
    RarJob job(false);
    job.SetCallback(callback);

    // Refused names decide the exit code even though the good entries are extracted.
    EXPECT_EQ(job.Extract(Fixture(GetParam().fixture), Utf8Path(folder), ""), kRarCreateError);

    std::vector<std::string> expected;
    for (const std::string& name : GetParam().refused)
        expected.push_back("ERROR: Invalid file name " + name);
    // The texts are compared whole but in any order, so a refusal that is missing, doubled or
    // unexpected fails the test.
    EXPECT_THAT(callback.Texts(kEventError), testing::UnorderedElementsAreArray(expected));
    std::vector<std::string> reported;
    for (const RecordedEvent& file : callback.Of(kEventFile)) {
        EXPECT_TRUE(std::filesystem::is_regular_file(FromUtf8(file.text2))) << file.text2;
        // Made relative to the destination and written with '/', which is the form FilesBelow
        // returns. The relation is worked out from the text of the paths alone.
        reported.push_back(utf8(FromUtf8(file.text2).lexically_relative(folder).generic_u8string()));
    }
    // Disk and events must agree in both directions: no file may be written without an event, and
    // none announced without being written.
    EXPECT_THAT(FilesBelow(folder), testing::UnorderedElementsAreArray(reported));
    // Looks from the root down, so anything dropped in the root itself or directly in "a" lacks
    // the prefix and fails.
    EXPECT_THAT(FilesBelow(root.path()), testing::Each(StartsWith("a/b/")));
    // A refused name skips only its own entry. This also keeps the check above from passing on an
    // empty folder.
    EXPECT_TRUE(std::filesystem::exists(folder / "good.txt"));
}

// The library itself turns ':' into '_' and RAR 5 backslashes into '_' on
// Windows, and RAR 4 backslashes into '/' elsewhere, before a name reaches us.
INSTANTIATE_TEST_SUITE_P(Archives, RarHostileNames, testing::Values(
#ifdef _WIN32
    HostileCase{"Rar5", "rar5/adversarial.rar",
                {"..\\escape.txt", "\\abs\\escape.txt", "CON", "aux.txt", "sub\\.. \\.. \\escape.txt",
                 "sub\\..  .\\dots.txt"}},
    HostileCase{"Rar4", "rar4/adversarial.rar", {"..\\escape.txt", "\\abs\\escape.txt", "sub\\.. \\.. \\escape.txt"}}
#else
    HostileCase{"Rar5", "rar5/adversarial.rar",
                {"../escape.txt", "/abs/escape.txt", "C:/drive.txt", "good.txt:stream", "CON", "aux.txt",
                 "sub/.. /.. /escape.txt", "sub/..  ./dots.txt", "\\\\server\\share\\unc.txt"}},
    HostileCase{"Rar4", "rar4/adversarial.rar", {"../escape.txt", "/abs/escape.txt", "sub/.. /.. /escape.txt"}}
#endif
    ),
    [](const auto& info) { return std::string(info.param.name); });

}
}
