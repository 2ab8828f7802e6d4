#pragma once

#include "core/job_list/job_list.h"
#include "core/report_info.h"

#include <functional>
#include <string>
#include <vector>

namespace quillon {

// The report windows' row filter: one row's index, or every row of the run.
inline constexpr int kReportAllRowsOfTheRun = -1;

// The row at `index` is shown by a report with this filter.
bool ReportShowsRow(const CListItem& row, int index, int filter);

enum class ErrorReportPicture { Error, Continuation, RowHeader, Detail };

// A line's picture as an index into the status image list.
int ErrorReportImage(ErrorReportPicture picture);

struct ErrorReportLine {
    std::string text;
    ErrorReportPicture picture = ErrorReportPicture::Error;

    friend bool operator==(const ErrorReportLine&, const ErrorReportLine&) = default;
};

// The lines of the big error report and the texts its column is made wide enough for.
struct ErrorReportLines {
    std::vector<ErrorReportLine> lines;
    std::vector<std::string> measured;
};

// A row's error entries as they are now: a worker may add to them while a
// report is filled.
using ErrorEntriesOf = std::function<std::vector<ReportInfo>(const CListItem&)>;

// Per shown row with errors, in list order: an empty line between rows, the
// row's header, then each entry's message lines and its detail.
ErrorReportLines BigErrorReportLines(const JobList& list, int filter, const ErrorEntriesOf& entriesOf);

enum class CleanupReportPicture { GroupHeader, Folder, FileType };

struct CleanupReportLine {
    std::string text;
    CleanupReportPicture picture = CleanupReportPicture::GroupHeader;
    std::string file;  // whose type's icon a FileType line shows

    friend bool operator==(const CleanupReportLine&, const CleanupReportLine&) = default;
};

// The cleanup entries of the shown rows that ended "Cleanup failed", in
// three groups under their headers: files left as a precaution, files that
// could not be deleted, folders that could not be removed. Empty when no
// shown row has such entries, and then the report is not (or no longer) shown.
std::vector<CleanupReportLine> CleanupReportLines(const JobList& list, int filter);

}
