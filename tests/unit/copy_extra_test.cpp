// The copy step for kept extras of a release folder extracted elsewhere, and
// the creation of destination folders, on real files.
#include "core/extras/copy_extra.h"
#include "core/extras/create_folder.h"
#include "core/extras/extra_copy_worker.h"
#include "core/rows/path_names.h"

#include "release_folder_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>

namespace quillon::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as an empty
// string, so comparing with non-empty content also proves that the copy exists.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A release extracted elsewhere, with an empty extract-to folder that already exists. Tests that
// need copying to fail remove that folder again.
struct ExtraCopy : ReleaseFolder {
    ExtraCopy() : ReleaseFolder(false) { std::filesystem::create_directory(out); }

    // Writes the file before describing it, so the entry refers to something that can really be
    // copied. The content names its own path, which lets a test tell which source a copy came
    // from.
    CFileInformation Entry(const std::string& relative, int kind)
    {
        WriteFile((release / relative).make_preferred(), "content of " + relative);
        CFileInformation entry;
        entry.path = Path(relative);
        entry.folder = FolderOf(entry.path);
        entry.fileKind = kind;
        return entry;
    }

    // The entry is passed by reference because CopyExtra marks it as handled. A returned job is
    // work still to be done by a worker; nullopt means that nothing is left for one.
    std::optional<ExtraCopyJob> Copy(CFileInformation& entry, bool aborted = false)
    {
        return CopyExtra(row(), entry, utf8(out), settings, info, addError, aborted);
    }

    std::string Out(const std::string& relative) const { return utf8((out / relative).make_preferred()); }

    std::vector<ReportInfo> errors;
    // The sink captures this, so a copied fixture would go on reporting into the errors of the
    // original.
    ErrorEntrySink addError = [this](const ReportInfo& entry) { errors.push_back(entry); };
};

TEST(CopyExtra, NfoIsCopiedHere)
{
    ExtraCopy copy;
    CFileInformation entry = copy.Entry("movie.nfo", FileNfo);

    // A small file such as an NFO is copied within the call, so no job comes back and the entry is
    // handled at once.
    EXPECT_EQ(copy.Copy(entry), std::nullopt);

    EXPECT_TRUE(entry.handled);
    EXPECT_EQ(ReadAll(copy.out / "movie.nfo"), "content of movie.nfo");
    ASSERT_THAT(copy.info.lines, testing::SizeIs(1));
    EXPECT_EQ(copy.info.lines[0].file, "movie.nfo");
    EXPECT_EQ(copy.info.lines[0].text, "Copying file movie.nfo");
    EXPECT_EQ(copy.info.lines[0].kind, 211);
}

TEST(CopyExtra, CoversKeepTheirFolderSpelledAsInTheRelease)
{
    ExtraCopy copy;
    CFileInformation front = copy.Entry("Covers/front.jpg", FileCover);
    CFileInformation back = copy.Entry("Covers/back.jpg", FileCover);

    copy.Copy(front);
    // The second cover finds the folder already there. It must neither fail nor announce the
    // folder again, hence three info lines for two files.
    copy.Copy(back);

    EXPECT_TRUE(front.handled && back.handled);
    EXPECT_EQ(ReadAll(copy.out / "Covers" / "front.jpg"), "content of Covers/front.jpg");
    EXPECT_EQ(ReadAll(copy.out / "Covers" / "back.jpg"), "content of Covers/back.jpg");
    EXPECT_THAT(copy.info.Texts(), ElementsAre("Copying file front.jpg", "Created folder: " + copy.Out("Covers"),
                                               "Copying file back.jpg"));
    EXPECT_EQ(copy.info.lines[1].file, "");
    EXPECT_EQ(copy.info.lines[1].kind, 204);
}

TEST(CopyExtra, ProofPictureGoesToTheExtractToFolderItself)
{
    ExtraCopy copy;
    CFileInformation proof = copy.Entry("Proof/proof.jpg", FileCover);

    // Unlike Covers, the Proof folder is not recreated: the picture lands directly in the
    // extract-to folder and no folder line appears.
    copy.Copy(proof);

    EXPECT_TRUE(proof.handled);
    EXPECT_TRUE(std::filesystem::exists(copy.out / "proof.jpg"));
    EXPECT_THAT(copy.info.Texts(), ElementsAre("Copying file proof.jpg"));
}

TEST(CopyExtra, SampleBecomesAWorkerCopyIntoItsRecreatedFolder)
{
    ExtraCopy copy;
    CFileInformation sample = copy.Entry("Sample/sample.mkv", FileSample);

    const std::optional<ExtraCopyJob> job = copy.Copy(sample);

    // Stops the test here if there is no job, since the checks below dereference it.
    ASSERT_TRUE(job);
    EXPECT_EQ(job->fileKind, FileSample);
    EXPECT_EQ(job->source, sample.path);
    EXPECT_EQ(job->destination, copy.Out("Sample/sample.mkv"));
    // The file has not been copied yet. Marking it as handled already would let a failed worker
    // copy pass for a finished one.
    EXPECT_FALSE(sample.handled);
    // The folder has to be made before the job is run, because RunExtraCopy reports an error when
    // the destination's folder is missing.
    EXPECT_TRUE(std::filesystem::is_directory(copy.out / "Sample"));
    EXPECT_THAT(copy.info.Texts(), ElementsAre("Copying file sample.mkv", "Created folder " + copy.Out("Sample")));
}

TEST(CopyExtra, SubtitleBecomesAWorkerCopyWithoutItsFolder)
{
    ExtraCopy copy;
    CFileInformation subtitle = copy.Entry("Subs/movie.idx", FileSubtitle);

    const std::optional<ExtraCopyJob> job = copy.Copy(subtitle);

    ASSERT_TRUE(job);
    // The Subs part of the path is dropped, so the subtitle goes straight into the extract-to
    // folder.
    EXPECT_EQ(job->destination, copy.Out("movie.idx"));
    EXPECT_FALSE(std::filesystem::exists(copy.out / "Subs"));
}

struct NoCopyCase {
    const char* name;
    bool inPlace;
    bool testOnly;
    bool aborted;
    bool keep;
};

class CopyExtraSkipped : public testing::TestWithParam<NoCopyCase> {};

// The entries count as handled although nothing was copied: the flag says that no copy is
// outstanding, not that one was made. The NFO stands for files copied within the call, the sample
// for those passed to a worker.
TEST_P(CopyExtraSkipped, CopiesNothingAndGoesOn)
{
    const NoCopyCase& c = GetParam();
    ExtraCopy copy;
    copy.settings.NFO = copy.settings.Sample = c.keep;
    copy.row().testOnly = c.testOnly;
    CFileInformation nfo = copy.Entry("movie.nfo", FileNfo);
    CFileInformation sample = copy.Entry("Sample/sample.mkv", FileSample);
    // Extraction in place is expressed only by the extract-to path being the release folder
    // itself.
    const std::string extractTo = c.inPlace ? utf8(copy.release) : utf8(copy.out);

    EXPECT_EQ(CopyExtra(copy.row(), nfo, extractTo, copy.settings, copy.info, copy.addError, c.aborted), std::nullopt);
    EXPECT_EQ(CopyExtra(copy.row(), sample, extractTo, copy.settings, copy.info, copy.addError, c.aborted),
              std::nullopt);

    EXPECT_TRUE(nfo.handled && sample.handled);
    // This also rules out an empty Sample folder, so the decision to skip must come before the
    // folder is created.
    EXPECT_TRUE(std::filesystem::is_empty(copy.out));
    EXPECT_THAT(copy.info.lines, IsEmpty());
}

// The first three cases keep the extras, so only the named condition can stop the copy; the last
// one has no other reason than the keep setting.
INSTANTIATE_TEST_SUITE_P(Rows, CopyExtraSkipped, testing::Values(
    NoCopyCase{"ExtractedInPlace", true, false, false, true},
    NoCopyCase{"TestOnlyRow", false, true, false, true},
    NoCopyCase{"Aborted", false, false, true, true},
    NoCopyCase{"KindNotKept", false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CopyExtra, FailedNfoCopyLeavesTheEntryForCleanupToSpare)
{
    ExtraCopy copy;
    CFileInformation nfo = copy.Entry("movie.nfo", FileNfo);
    // The folder is still empty at this point, so a plain remove succeeds and the copy has nowhere
    // to go.
    std::filesystem::remove(copy.out);

    copy.Copy(nfo);

    EXPECT_FALSE(nfo.handled);
    // A failed NFO copy does not fail the row. The entry left unhandled is the only trace of it.
    EXPECT_THAT(copy.errors, IsEmpty());
}

TEST(CopyExtra, CoverFolderThatCannotBeMadeFailsTheRow)
{
    ExtraCopy copy;
    CFileInformation cover = copy.Entry("Covers/front.jpg", FileCover);
    // Covers now lacks its parent. CreateFolder makes a single level only, so it fails, and unlike
    // a failed NFO copy this adds an error entry.
    std::filesystem::remove(copy.out);

    copy.Copy(cover);

    EXPECT_FALSE(cover.handled);
    ASSERT_THAT(copy.errors, testing::SizeIs(1));
    EXPECT_EQ(copy.errors[0].message, "Unable to create folder '" + copy.Out("Covers") + "'");
}

struct CreateCase {
    const char* name;
    std::string relative;  // below a temporary folder; "" for the folder itself
    CreateFolderResult expected;
};

class CreateFolderAt : public testing::TestWithParam<CreateCase> {};

TEST_P(CreateFolderAt, TellsWhatHappened)
{
    TempDir temp;
    WriteFile(temp.path() / "file.txt");
    std::vector<ReportInfo> errors;
    // The fixture's own folder results from an empty relative path, possibly with a separator at
    // its end, and must still count as existing.
    const std::string folder = utf8((temp.path() / GetParam().relative).make_preferred());

    EXPECT_EQ(CreateFolder(folder, [&](const ReportInfo& e) { errors.push_back(e); }), GetParam().expected);

    if (GetParam().expected == CreateFolderFailed) {
        ASSERT_THAT(errors, testing::SizeIs(1));
        EXPECT_EQ(errors[0].file, folder);
        EXPECT_EQ(errors[0].message, "Unable to create folder '" + folder + "'");
        EXPECT_FALSE(errors[0].detail.empty());
        // These paths are meant to stay below the limit, so the detail has to give the actual
        // reason and not blame the length.
        EXPECT_NE(errors[0].detail, "Total path length must not exceed 260 characters");
        EXPECT_EQ(errors[0].kind, 0);
    } else {
        EXPECT_THAT(errors, IsEmpty());
        // Only existence is checked because a file at that path also gives CreateFolderExisted. A
        // caller cannot conclude from that result that it has a folder.
        EXPECT_TRUE(std::filesystem::exists(folder));
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, CreateFolderAt, testing::Values(
    CreateCase{"New", "Out", CreateFolderCreated},
    CreateCase{"ExistingFolder", "", CreateFolderExisted},
    CreateCase{"ExistingFile", "file.txt", CreateFolderExisted},
    CreateCase{"MissingParent", "New/Out", CreateFolderFailed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CreateFolder, FailureOfALongPathNamesTheLimit)
{
    TempDir temp;
    // Joining an empty name adds a separator at the end, so the characters appended next form a
    // new name below Missing. That parent does not exist, so creation fails even where long paths
    // are allowed.
    std::string folder = utf8(temp.path() / "Missing" / "");
    // Fills the path up to 261 characters, one more than the limit: a start of 41 characters gets
    // 220 more. The start must not be longer than 261, or the unsigned subtraction wraps round.
    folder += std::string(261 - folder.size(), 'x');
    std::vector<ReportInfo> errors;

    EXPECT_EQ(CreateFolder(folder, [&](const ReportInfo& e) { errors.push_back(e); }), CreateFolderFailed);

    ASSERT_THAT(errors, testing::SizeIs(1));
    EXPECT_EQ(errors[0].detail, "Total path length must not exceed 260 characters");
}

// The parameter is the file kind, so each test runs once for a sample and once for a subtitle. The
// kinds share the copying behaviour and differ in their error messages.
class WorkerCopy : public testing::TestWithParam<int> {
protected:
    ExtraCopyJob Job(const std::string& source, const std::string& destination) const
    {
        return {GetParam(), source, destination};
    }

    TempDir temp;
    std::vector<ReportInfo> errors;
    ErrorEntrySink addError = [this](const ReportInfo& entry) { errors.push_back(entry); };
    // Passed to the copy by reference, so that a worker could see it change in the middle of a
    // file.
    std::atomic<bool> abort{false};
    SharedCounter doneBytes;
};

TEST_P(WorkerCopy, CopiesEveryBlockAndCountsIt)
{
    std::string content;
    // The growing numbers make each stretch of the text different, so a lost, repeated or swapped
    // block shows up. The loop ends at 12390 bytes, three times 4096 and 102 more, so the last
    // block is a partial one.
    for (int i = 0; content.size() < 3 * 4096 + 100; ++i)
        content += std::to_string(i) + ",";
    WriteFile(temp.path() / "source", content);

    const WorkerResult result =
        RunExtraCopy(Job(utf8(temp.path() / "source"), utf8(temp.path() / "copy")), doneBytes, addError, abort);

    EXPECT_EQ(result.end, WorkerEnd::ItemDone);
    EXPECT_TRUE(result.handled);
    EXPECT_EQ(ReadAll(temp.path() / "copy"), content);
    EXPECT_EQ(doneBytes.load(), content.size());
    EXPECT_THAT(errors, IsEmpty());
}

TEST_P(WorkerCopy, ReplacesAnOlderCopy)
{
    WriteFile(temp.path() / "source", "new");
    // The old file has 16 characters and the new one 3. Overwriting without truncating would leave
    // the old tail in place.
    WriteFile(temp.path() / "copy", "older and longer");

    RunExtraCopy(Job(utf8(temp.path() / "source"), utf8(temp.path() / "copy")), doneBytes, addError, abort);

    EXPECT_EQ(ReadAll(temp.path() / "copy"), "new");
}

TEST_P(WorkerCopy, AbortStopsTheRowAndLeavesNoPartialFile)
{
    WriteFile(temp.path() / "source", std::string(5 * 4096, 's'));
    // Set before the copy starts, so the outcome does not depend on timing.
    abort = true;

    const WorkerResult result =
        RunExtraCopy(Job(utf8(temp.path() / "source"), utf8(temp.path() / "copy")), doneBytes, addError, abort);

    // Only an abort ends the row. It is not an error either, so no entry is added and the
    // destination is not left behind.
    EXPECT_EQ(result.end, WorkerEnd::RowStopped);
    EXPECT_FALSE(result.handled);
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "copy"));
    EXPECT_THAT(errors, IsEmpty());
}

TEST_P(WorkerCopy, MissingSourceIsAnError)
{
    const std::string source = utf8(temp.path() / "gone.mkv");

    const WorkerResult result = RunExtraCopy(Job(source, utf8(temp.path() / "copy")), doneBytes, addError, abort);

    // A failed copy still ends as ItemDone, so the row can go on with its next item. The failure
    // shows in handled and in the error entry.
    EXPECT_EQ(result.end, WorkerEnd::ItemDone);
    EXPECT_FALSE(result.handled);
    // For a source that cannot be opened the two kinds use different verbs, so the message cannot
    // be built by swapping the kind's name alone.
    const std::string message = GetParam() == FileSample ? "Unable to open sample file" : "Unable to copy subtitle file";
    EXPECT_THAT(errors, ElementsAre(ReportInfo{source, message + source, {}, 0}));
}

TEST_P(WorkerCopy, UncreatableDestinationIsAnError)
{
    WriteFile(temp.path() / "source");
    // The worker does not create missing folders, so this destination cannot be opened for
    // writing. The entry names the destination here, not the source as above.
    const std::string destination = utf8(temp.path() / "Missing" / "copy");

    const WorkerResult result = RunExtraCopy(Job(utf8(temp.path() / "source"), destination), doneBytes, addError, abort);

    EXPECT_FALSE(result.handled);
    const std::string message =
        GetParam() == FileSample ? "Unable to create sample file" : "Unable to create subtitle file";
    EXPECT_THAT(errors, ElementsAre(ReportInfo{destination, message + destination, {}, 0}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, WorkerCopy, testing::Values(FileSample, FileSubtitle),
    [](const auto& info) { return std::string(info.param == FileSample ? "Sample" : "Subtitle"); });

}
}
