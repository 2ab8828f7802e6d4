// What the big report windows list: which rows, their headers and groups,
// the pictures of the lines, and when the cleanup report has nothing left.
#include "core/cleanup/cleanup_entries.h"
#include "core/display/big_report_lines.h"
#include "core/display/status_images.h"
#include "job_list_fixture.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

using test::JobListFixture;
using Pic = ErrorReportPicture;

// Builds a three-row job list and checks the lines that the error and cleanup reports make from
// it. Tests fill a row's report entries and state, then ask for one row by index or for all rows
// of the run. The results are compared as whole lists, so order, headers, pictures and separators
// all count. A separate test follows each picture to its status image and icon.
struct ReportRows : testing::Test, JobListFixture {
    // Rows "Movie.A", "Movie.B", "Movie.C": the first two in the run.
    ReportRows()
    {
        for (const char* name : {"Movie.A", "Movie.B", "Movie.C"}) {
            list.CreateRow({.name = name, .path = test::native(std::string("\\In\\") + name), .itemType = "folder"});
            // The new row is the last one, so rowCount() - 1 reaches it.
            list.rowAt(list.rowCount() - 1)->displayName = name;
        }
        // Movie.C stays out of the run, which lets tests tell the filter for all rows of the run
        // from one that names a row.
        list.rowAt(2)->inRun = false;
    }

    CListItem& row(int i) { return *list.rowAt(i); }

    ErrorReportLines errors(int filter) const
    {
        // Reads the entries stored on the row; one test passes its own reader instead to show that
        // the reader decides.
        return BigErrorReportLines(list, filter, [](const CListItem& r) { return r.errorReport; });
    }
};

TEST_F(ReportRows, ErrorReportHeadsEachRowAndSeparatesRowsWithAnEmptyLine)
{
    // The first entry has no detail text and the second has "Disk full", so only the second is
    // followed by a Detail line.
    row(0).errorReport = {{"a.rar", "CRC failed in movie.mkv", "", 0}, {"a.rar", "Unexpected end", "Disk full", 0}};
    // Changes the header's wording from extraction to test operation.
    row(1).testOnly = true;
    row(1).errorReport = {{"b.rar", "Wrong password", "", 0}};
    row(2).errorReport = {{"c.rar", "Not in the run", "", 0}};
    const ErrorReportLines report = errors(kReportAllRowsOfTheRun);
    EXPECT_EQ(report.lines, (std::vector<ErrorReportLine>{
                                {" Extraction failed in: Movie.A", Pic::RowHeader},
                                {" CRC failed in movie.mkv", Pic::Error},
                                {" Unexpected end", Pic::Error},
                                {" Disk full", Pic::Detail},
                                {"", Pic::Continuation},
                                {" Test operation failed in: Movie.B", Pic::RowHeader},
                                {" Wrong password", Pic::Error},
                            }));
    // Seven lines but six measured texts: the empty separator between the rows is left out.
    EXPECT_EQ(report.measured, (std::vector<std::string>{" Extraction failed in: Movie.A", " CRC failed in movie.mkv",
                                                         " Unexpected end", " Disk full",
                                                         " Test operation failed in: Movie.B", " Wrong password"}));
}

TEST_F(ReportRows, ErrorReportForOneRowShowsOnlyThatRowEvenOutsideTheRun)
{
    row(0).errorReport = {{"a.rar", "CRC failed", "", 0}};
    row(2).errorReport = {{"c.rar", "Damaged header", "", 0}};
    // The filter is a row index here, so 2 picks Movie.C although it is not in the run.
    EXPECT_EQ(errors(2).lines, (std::vector<ErrorReportLine>{{" Extraction failed in: Movie.C", Pic::RowHeader},
                                                             {" Damaged header", Pic::Error}}));
    EXPECT_TRUE(errors(1).lines.empty()) << "a row without entries shows an empty list";
}

TEST_F(ReportRows, LongErrorContinuesOnLinesWithTheContinuationPicture)
{
    row(0).errorReport = {{"a.rar", std::string(600, 'x'), "", 0}};
    const ErrorReportLines report = errors(0);
    // One header and three pieces: the first piece takes 259 characters, and the two continuation
    // lines share the rest. Asserted, because the checks below index into the list.
    ASSERT_EQ(report.lines.size(), 4u);
    EXPECT_EQ(report.lines[1].picture, Pic::Error);
    EXPECT_EQ(report.lines[1].text.size(), 259u);
    EXPECT_EQ(report.lines[2].picture, Pic::Continuation);
    EXPECT_EQ(report.lines[2].text[0], ' ');
    EXPECT_EQ(report.lines[3].picture, Pic::Continuation);
    // Index 1 is the error after the header. Its measured text is one character longer than the
    // 259 shown on its first line.
    EXPECT_EQ(report.measured[1].size(), 260u) << "a cut text is measured on its first 260 characters";
}

TEST_F(ReportRows, ErrorReportReadsEntriesThroughTheGivenReader)
{
    row(1).errorReport = {{"b.rar", "stale", "", 0}};
    // The reader gives the opposite of what is stored: Movie.A has no entries of its own but gets
    // "fresh", and Movie.B's "stale" is withheld. Movie.B then gets no header either.
    const ErrorReportLines report = BigErrorReportLines(list, kReportAllRowsOfTheRun, [](const CListItem& r) {
        return r.displayName == "Movie.A" ? std::vector<ReportInfo>{{"a.rar", "fresh", "", 0}}
                                          : std::vector<ReportInfo>{};
    });
    EXPECT_EQ(report.lines, (std::vector<ErrorReportLine>{{" Extraction failed in: Movie.A", Pic::RowHeader},
                                                          {" fresh", Pic::Error}}));
}

TEST(ErrorReportImages, EachLineKindShowsItsStatusPicture)
{
    struct Case {
        Pic picture;
        int image;
        int icon;
    } cases[] = {
        {Pic::Error, 1, 151},
        {Pic::Continuation, 24, 383},
        {Pic::RowHeader, 28, 498},
        {Pic::Detail, 33, 535},
    };
    for (const Case& c : cases) {
        const int image = ErrorReportImage(c.picture);
        EXPECT_EQ(image, c.image) << static_cast<int>(c.picture);
        // Follows the second step, from image index to icon number: Error gives image 1, and entry
        // 1 of the table must be 151. at() throws on an index outside the table instead of reading
        // past it.
        EXPECT_EQ(kStatusImageIcons.at(static_cast<std::size_t>(image)), c.icon) << static_cast<int>(c.picture);
    }
}

using CPic = CleanupReportPicture;

TEST_F(ReportRows, CleanupReportGroupsEntriesByKindOverTheCleanupFailedRows)
{
    row(0).state = StateCleanupFailed;
    // The kinds are stored as file, folder, remaining, but the report is expected to list
    // remaining files first, then failed files, then failed folders.
    row(0).cleanupReport = {{"A\\x.rar", "A\\x.rar", "", CleanupFileFailed},
                            {"A", "A: The directory is not empty.", "", CleanupFolderFailed},
                            {"A\\odd.bin", "A\\odd.bin", "", CleanupRemaining}};
    row(1).state = StateCleanupFailed;
    // This entry has no message, and its line is expected to show the file name instead.
    row(1).cleanupReport = {{"B\\y.r00", "", "", CleanupFileFailed}};
    // Same state as the others, but the row is outside the run, so C\z.rar must not appear.
    row(2).state = StateCleanupFailed;
    row(2).cleanupReport = {{"C\\z.rar", "C\\z.rar", "", CleanupFileFailed}};
    // Files of both rows share one group. The last field carries the entry's path: the folder line
    // shows the full message but keeps just "A", and group headers keep an empty string.
    EXPECT_EQ(CleanupReportLines(list, kReportAllRowsOfTheRun),
              (std::vector<CleanupReportLine>{
                  {" As a precaution the following files wasn't deleted:", CPic::GroupHeader, ""},
                  {"A\\odd.bin", CPic::FileType, "A\\odd.bin"},
                  {" Unable to delete the following files:", CPic::GroupHeader, ""},
                  {"A\\x.rar", CPic::FileType, "A\\x.rar"},
                  {"B\\y.r00", CPic::FileType, "B\\y.r00"},
                  {" Unable to delete the following folders:", CPic::GroupHeader, ""},
                  {"A: The directory is not empty.", CPic::Folder, "A"},
              }));
}

TEST_F(ReportRows, CleanupReportOfOneRowAndOfRowsThatAreNotCleanupFailed)
{
    struct Case {
        int state;
        int filter;
        std::size_t lines;
    };
    // Two lines are a group header and one file. Filter 0 gives none because the entry sits on row
    // 1, and rows in another state give none under either filter.
    const Case cases[] = {
        {StateCleanupFailed, 1, 2}, {StateCleanupFailed, 0, 0}, {StateCleanupFailed, kReportAllRowsOfTheRun, 2},
        {StateAllOk, 1, 0},         {StateFailed, kReportAllRowsOfTheRun, 0},
    };
    for (const Case& c : cases) {
        // State and report are set anew each round, so no case depends on the one before it.
        row(1).state = c.state;
        row(1).cleanupReport = {{"B\\y.rar", "B\\y.rar", "", CleanupFileFailed}};
        EXPECT_EQ(CleanupReportLines(list, c.filter).size(), c.lines) << c.state << " filter " << c.filter;
    }
}

}
}
