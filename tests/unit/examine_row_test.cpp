// The scan at the start of a row: which files of a real release folder are
// extracted, copied, deleted or left behind, which folders are removed, and
// that links and unreadable files never reach the deletion lists.
#include "core/rows/examine_row.h"

#include "core/job_list/process_order.h"
#include "job_list_fixture.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace quillon {
namespace {

using test::utf8;

using Listing = std::set<std::pair<std::string, int>>;

// A test sets root, adds a row for it and calls examine(), which fills lists and the row's cleanup
// report. The expectations then compare both with paths relative to root.
struct ExamineRowTest : testing::Test, test::JobListFixture {
    test::TempDir dir;
    std::string root;  // the release folder under test
    WorkingLists lists;
    std::atomic<bool> abortRequested{false};
    // Collects what the scan says through its message callback; the tests that check it expect
    // silence.
    std::vector<std::string> rarMessages;

    // Copies a release of the fixture set into the temporary folder.
    void copyRelease(const char* name)
    {
        const auto target = dir.path() / "in" / name;
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy(test::fixturePath(std::string("release/") + name), target,
                              std::filesystem::copy_options::recursive);
        // The row, the relative paths and the in-place test build on root, so the release has to
        // be copied before they are used.
        root = utf8(std::filesystem::path(target).make_preferred());
    }

    // Adds a folder row for root, which must be set by then. Cleanup is on by default because the
    // deletion lists and the report are what most expectations look at.
    CListItem& folderRow(bool cleanup = true)
    {
        list.CreateRow({NameOf(root), root, kItemFolder, -1});
        CListItem& row = *list.rowAt(list.rowCount() - 1);
        row.cleanup = cleanup;
        return row;
    }

    // The options are taken from the row at this moment, so cleanup and preset have to be set on
    // it before the call.
    void examine(CListItem& row, const std::string& extractTo)
    {
        ExamineRow(row, ExaminationOptionsOf(row), extractTo, lists, abortRequested,
                   [this](const std::string& message) { rarMessages.push_back(message); });
    }

    // Just a path that differs from root; the folder is not created here.
    std::string outside() const { return utf8(std::filesystem::path(dir.path() / "out").make_preferred()); }

    // Paths below the release folder, "/"-separated, for readable expectations.
    std::string relative(const std::string& path) const
    {
        // root itself becomes ".", and for anything below it the root and one separator are cut:
        // with root "/t/Rel", "/t/Rel/Sub/a.nfo" gives "Sub/a.nfo". The path must lie below root,
        // as nothing checks that it starts with it.
        std::string tail = path == root ? "." : path.substr(root.size() + 1);
        std::replace(tail.begin(), tail.end(), kPathSeparator, '/');
        return tail;
    }

    // Pairs path and kind, so a file in the right list with the wrong kind fails too. A set is
    // used because the order of a folder scan is not fixed; it also hides an entry listed twice,
    // which a size check on the list itself would show.
    Listing listing(const std::vector<CFileInformation>& items) const
    {
        Listing result;
        for (const CFileInformation& item : items)
            result.emplace(relative(item.path), item.fileKind);
        return result;
    }

    std::set<std::string> relativeFolders(const std::vector<std::string>& folders) const
    {
        std::set<std::string> result;
        for (const std::string& folder : folders)
            result.insert(relative(folder));
        return result;
    }

    // The same form for the cleanup report, with the report's kind in place of the file kind.
    Listing report(const CListItem& row) const
    {
        Listing result;
        for (const ReportInfo& entry : row.cleanupReport)
            result.emplace(relative(entry.file), entry.kind);
        return result;
    }
};

constexpr char kMovie[] = "Movie.2010.720p-GRP";

TEST_F(ExamineRowTest, ReleaseWithEveryKeepOptionListsExtrasForCopyAndDeletion)
{
    copyRelease(kMovie);
    CListItem& row = folderRow();
    examine(row, outside());

    // The set of volumes stands here with its first part alone, since extraction finds the others
    // from there. The extras are listed because they are to be copied to the other folder.
    EXPECT_EQ(listing(lists.processList), (Listing{
        {"movie.2010.720p-grp.part1.rar", FileRar},
        {"movie.2010.720p-grp.nfo", FileNfo},
        {"Sample/movie.2010.720p-grp-sample.mkv", FileSample},
        {"Covers/front.jpg", FileCover},
        {"Proof/proof.jpg", FileCover},
        {"Subs/movie.2010.720p-grp.idx", FileSubtitle},
        {"Subs/movie.2010.720p-grp.sub", FileSubtitle}}));
    // The extras appear again, now for deletion after their copy, joined by the .sfv, which is
    // deleted without being copied. The archive volumes are not listed by the scan, nor does it
    // report them as left over.
    EXPECT_EQ(listing(lists.cleanupList.entries()), (Listing{
        {"movie.2010.720p-grp.nfo", FileNfo},
        {"movie.2010.720p-grp.sfv", FileCheck},
        {"Sample/movie.2010.720p-grp-sample.mkv", FileSample},
        {"Covers/front.jpg", FileCover},
        {"Proof/proof.jpg", FileCover},
        {"Subs/movie.2010.720p-grp.idx", FileSubtitle},
        {"Subs/movie.2010.720p-grp.sub", FileSubtitle}}));
    // The release folder itself may go because the output lies elsewhere; compare the in-place
    // test below.
    EXPECT_EQ(relativeFolders(lists.removeFolders), (std::set<std::string>{".", "Covers", "Proof", "Sample", "Subs"}));
    EXPECT_EQ(relativeFolders(lists.keepFolders), std::set<std::string>{"."});
    EXPECT_EQ(report(row), (Listing{{"readme.txt", 1}}));
    // For a leftover the message is the full path, without a reason after it.
    EXPECT_EQ(row.cleanupReport[0].message, root + kPathSeparator + "readme.txt");
    EXPECT_TRUE(rarMessages.empty());
}

TEST_F(ExamineRowTest, ReleaseWithoutKeepOptionsListsExtrasForDeletionOnly)
{
    // These four switches take the sample, covers and subtitles out of the process list. The .nfo
    // stays in it even so.
    settings.Covers = settings.NFO = settings.Sample = settings.Subs = 0;
    copyRelease(kMovie);
    CListItem& row = folderRow();
    examine(row, outside());

    EXPECT_EQ(listing(lists.processList), (Listing{
        {"movie.2010.720p-grp.part1.rar", FileRar},
        {"movie.2010.720p-grp.nfo", FileNfo}}));
    // The same seven as with the options on: .nfo, .sfv, sample, two pictures and two subtitle
    // files. Not keeping an extra does not spare it from deletion.
    EXPECT_EQ(lists.cleanupList.entries().size(), 7u);
    EXPECT_TRUE(lists.keepFolders.empty());
}

TEST_F(ExamineRowTest, PresetKeepOptionsOverrideTheSettings)
{
    settings.presets.resize(1);
    settings.presets[0].CleanUp = 1;
    // Sample is left out of the preset while the settings still have it, so the sample missing
    // from the process list shows that the preset decides.
    settings.presets[0].NFO = settings.presets[0].Covers = settings.presets[0].Subs = 1;
    copyRelease(kMovie);
    // The row's own cleanup is off. That readme.txt is reported below shows that the preset's
    // CleanUp was taken instead.
    CListItem& row = folderRow(false);
    row.presetIndex = 0;
    examine(row, outside());

    EXPECT_FALSE(listing(lists.processList).contains({"Sample/movie.2010.720p-grp-sample.mkv", FileSample}));
    EXPECT_TRUE(listing(lists.cleanupList.entries()).contains({"Sample/movie.2010.720p-grp-sample.mkv", FileSample}));
    EXPECT_EQ(report(row), (Listing{{"readme.txt", 1}}));
}

TEST_F(ExamineRowTest, WithoutCleanupNothingIsReportedAsRemaining)
{
    copyRelease(kMovie);
    // The release still contains readme.txt, so the empty report comes from cleanup being off and
    // not from a lack of leftovers.
    CListItem& row = folderRow(false);
    examine(row, outside());
    EXPECT_TRUE(row.cleanupReport.empty());
}

TEST_F(ExamineRowTest, ExtractedInPlaceTheFolderItselfIsNeverRemovedButItsSubfoldersAre)
{
    copyRelease(kMovie);
    CListItem& row = folderRow();
    // The target is root with a separator at its end. The scan has to see that it is the same
    // folder, or the folder just extracted to would be put up for removal.
    examine(row, root + kPathSeparator);
    EXPECT_EQ(relativeFolders(lists.removeFolders), (std::set<std::string>{"Covers", "Proof", "Sample", "Subs"}));
}

TEST_F(ExamineRowTest, VolumesOfOneOldNamingSetGiveOneEntryForTheDotRar)
{
    copyRelease("Old.Show.S01E01-GRP");
    CListItem& row = folderRow();
    examine(row, outside());

    // The further volumes of the set get no entry of their own and are not reported as remaining
    // either, which would make cleanup look incomplete.
    EXPECT_EQ(listing(lists.processList), (Listing{
        {"old.show.s01e01-grp.rar", FileRar},
        {"old.show.s01e01-grp.nfo", FileNfo}}));
    EXPECT_EQ(listing(lists.cleanupList.entries()), (Listing{
        {"old.show.s01e01-grp.nfo", FileNfo},
        {"old.show.s01e01-grp.sfv", FileCheck}}));
    EXPECT_TRUE(row.cleanupReport.empty());
}

// PAR2 index and recovery volumes, in any letter case, belong to the release
// like its SFV list: deleted after a good row, never left over, and gathered
// per folder for the check before extraction.
TEST_F(ExamineRowTest, Par2AndSfvFilesAreReleaseCheckFilesGatheredPerFolder)
{
    copyRelease("Old.Show.S01E01-GRP");
    for (const char* file : {"old.show.s01e01-grp.par2", "old.show.s01e01-grp.vol00+01.par2",
                             "old.show.s01e01-grp.VOL01+02.PAR2", "CD2/cd2.par2", "CD2/cd2.sfv"}) {
        const auto path = std::filesystem::u8path(root) / file;
        std::filesystem::create_directories(path.parent_path());
        // Even the .sfv gets this content, so the kind can come from the name alone. "CD2" does
        // not exist in the release and is made on the way.
        std::ofstream(path) << "PAR2";
    }
    CListItem& row = folderRow();
    examine(row, outside());

    EXPECT_EQ(listing(lists.cleanupList.entries()), (Listing{
        {"old.show.s01e01-grp.nfo", FileNfo},
        {"old.show.s01e01-grp.sfv", FileCheck},
        {"old.show.s01e01-grp.par2", FileCheck},
        {"old.show.s01e01-grp.vol00+01.par2", FileCheck},
        {"old.show.s01e01-grp.VOL01+02.PAR2", FileCheck},
        {"CD2/cd2.par2", FileCheck},
        {"CD2/cd2.sfv", FileCheck}}));
    EXPECT_TRUE(row.cleanupReport.empty()) << row.cleanupReport[0].message;
    EXPECT_TRUE(rarMessages.empty());

    std::map<std::string, std::pair<std::set<std::string>, std::set<std::string>>> perFolder;
    for (const FolderCheckFiles& folder : lists.checkFiles) {
        // The brackets create the folder's entry at its first use, and the reference binds both
        // names to the sets inside the map. With a copy the inserts below would be lost.
        auto& [par2, sfv] = perFolder[relative(folder.folder)];
        for (const std::string& path : folder.files.par2)
            par2.insert(relative(path));
        for (const std::string& path : folder.files.sfv)
            sfv.insert(relative(path));
    }
    using Files = std::set<std::string>;
    // Two folders, the release and "CD2". Entries for the same folder are merged in this map, so
    // the count says which folders were gathered, not how many entries the scan made for them.
    EXPECT_EQ(perFolder.size(), 2u);
    EXPECT_EQ(perFolder["."].first, (Files{"old.show.s01e01-grp.par2", "old.show.s01e01-grp.vol00+01.par2",
                                           "old.show.s01e01-grp.VOL01+02.PAR2"}));
    EXPECT_EQ(perFolder["."].second, Files{"old.show.s01e01-grp.sfv"});
    EXPECT_EQ(perFolder["CD2"].first, Files{"CD2/cd2.par2"});
    EXPECT_EQ(perFolder["CD2"].second, Files{"CD2/cd2.sfv"});
}

TEST_F(ExamineRowTest, FolderTestsTakeSampleCoverAndProofNamesInAnyCase)
{
    // This release is made by hand, so root is set here instead of by copyRelease().
    root = utf8(std::filesystem::path(dir.path() / "Rel").make_preferred());
    for (const char* file : {"VobSamples/a.vob", "SAMPLE/b.jpg", "proof/c.jpg", "Trailer/d.mkv", "Covers2/e.jpg",
                             "f.wmv", "g.jpg", "Subs/h.srt", "file_id.diz"}) {
        const auto path = dir.path() / "Rel" / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << file;
    }
    CListItem& row = folderRow();
    examine(row, outside());

    // The folder's name and the file's type decide together: a video in "VobSamples" is a sample,
    // but a picture in "SAMPLE" counts as a cover.
    EXPECT_EQ(listing(lists.cleanupList.entries()), (Listing{
        {"VobSamples/a.vob", FileSample},
        {"SAMPLE/b.jpg", FileCover},
        {"proof/c.jpg", FileCover},
        {"Subs/h.srt", FileSubtitle},
        {"file_id.diz", FileCheck}}));
    // "Covers2" is not taken for a cover folder although "VobSamples" passes as a sample folder,
    // and a video or picture directly in the release is not an extra. What is not recognised is
    // left alone and reported.
    EXPECT_EQ(report(row), (Listing{{"Trailer/d.mkv", 1}, {"Covers2/e.jpg", 1}, {"f.wmv", 1}, {"g.jpg", 1}}));
}

TEST_F(ExamineRowTest, ArchiveRowExaminesOnlyItsFile)
{
    // The row points straight at the fixture and not at a copy, as the scan just fills lists and
    // leaves deleting to later steps.
    root = utf8(test::fixturePath("rar5/newnaming").make_preferred());
    const std::string archive = root + kPathSeparator + "set.part1.rar";
    list.CreateRow({"set.part1.rar", archive, kItemRar, -1});
    CListItem& row = *list.rowAt(0);
    row.cleanup = true;
    examine(row, outside());

    // Cleanup is on, yet the neighbours in the folder are neither listed nor reported, and the
    // folder is not up for removal: a row for one archive has no claim on what lies around it.
    EXPECT_EQ(listing(lists.processList), (Listing{{"set.part1.rar", FileRar}}));
    EXPECT_TRUE(lists.cleanupList.entries().empty());
    EXPECT_TRUE(lists.removeFolders.empty());
    EXPECT_TRUE(row.cleanupReport.empty());
}

TEST_F(ExamineRowTest, AbortStopsTheScan)
{
    copyRelease(kMovie);
    CListItem& row = folderRow();
    // Set before the scan starts, so not even the first file is taken in and readme.txt is missing
    // from the report as well.
    abortRequested = true;
    examine(row, outside());
    EXPECT_TRUE(lists.processList.empty());
    EXPECT_TRUE(lists.cleanupList.entries().empty());
    EXPECT_TRUE(row.cleanupReport.empty());
}

// A file the scan cannot open: a Unix socket natively (even root cannot open
// one), a file held open without sharing on Windows.
class Unopenable {
public:
    // Creates the file itself, so the path must not exist yet. The object has to live until the
    // scan is over, because on Windows the file can be opened again once the handle is closed.
    explicit Unopenable(const std::filesystem::path& path)
    {
#ifdef _WIN32
        handle_ = CreateFileW(path.wstring().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(handle_, INVALID_HANDLE_VALUE);
#else
        socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // Zeroed as a whole, which leaves an end mark behind the path: the copy below fills at
        // most one character less than the array holds. Socket paths are short, so a deep
        // temporary folder would fail the size check.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string text = path.string();
        EXPECT_LT(text.size(), sizeof(address.sun_path));
        text.copy(address.sun_path, sizeof(address.sun_path) - 1);
        // Binding is what makes the socket appear as a file at this path.
        EXPECT_EQ(::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
#endif
    }
    // Releases the handle or socket; the file stays on disk, in the temporary folder.
    ~Unopenable()
    {
#ifdef _WIN32
        CloseHandle(handle_);
#else
        ::close(socket_);
#endif
    }

private:
#ifdef _WIN32
    HANDLE handle_;
#else
    int socket_;
#endif
};

TEST_F(ExamineRowTest, UnopenableFileIsReportedWithTheSystemsReasonAndNotListed)
{
    copyRelease(kMovie);
    const auto locked = dir.path() / "in" / kMovie / "locked.nfo";
    // Declared before the scan and alive to the end of the test, so the file stays unopenable
    // while it is examined.
    Unopenable holder(locked);
    CListItem& row = folderRow();
    examine(row, outside());

    EXPECT_FALSE(listing(lists.cleanupList.entries()).contains({"locked.nfo", FileNfo}));
    // Kind 2 is a file that could not be opened, as opposed to one left over. As an .nfo it would
    // otherwise be listed for copying and deletion.
    EXPECT_EQ(report(row), (Listing{{"readme.txt", 1}, {"locked.nfo", 2}}));
    const auto entry = std::find_if(row.cleanupReport.begin(), row.cleanupReport.end(),
                                    [](const ReportInfo& e) { return e.kind == 2; });
    const std::string prefix = utf8(std::filesystem::path(locked).make_preferred()) + ": ";
    EXPECT_TRUE(entry->message.starts_with(prefix)) << entry->message;
    // The reason differs with the system and its language, so the test asks just that some text
    // follows the prefix.
    EXPECT_GT(entry->message.size(), prefix.size());
    // System messages on Windows end with a line break, which has to be cut for the entry to stay
    // on one line.
    EXPECT_EQ(entry->message.find_first_of("\r\n"), std::string::npos);
}

#ifndef _WIN32
// Cleanup must never reach outside the release folder through a link.
TEST_F(ExamineRowTest, LinksAreNeitherEnteredNorListedButRemain)
{
    copyRelease(kMovie);
    const auto elsewhere = dir.path() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    // A real archive, so that a scan which followed the folder link would find something to
    // extract and be caught by the loop below.
    std::filesystem::copy_file(test::fixturePath("rar5/single.rar"), elsewhere / "other.rar");
    std::ofstream(elsewhere / "other.nfo") << "not this release's";
    const auto release = dir.path() / "in" / kMovie;
    std::filesystem::create_directory_symlink(elsewhere, release / "Extras");
    std::filesystem::create_symlink(elsewhere / "other.nfo", release / "linked.nfo");

    CListItem& row = folderRow();
    examine(row, outside());

    for (const CFileInformation& item : lists.processList)
        EXPECT_EQ(item.path.find("other"), std::string::npos) << item.path;
    EXPECT_FALSE(listing(lists.cleanupList.entries()).contains({"linked.nfo", FileNfo}));
    EXPECT_FALSE(relativeFolders(lists.removeFolders).contains("Extras"));
    // Each link is reported under its own name as a leftover. Nothing from behind "Extras"
    // appears, which shows that the scan stopped at the link.
    EXPECT_EQ(report(row), (Listing{{"readme.txt", 1}, {"Extras", 1}, {"linked.nfo", 1}}));
}
#endif

}
}
