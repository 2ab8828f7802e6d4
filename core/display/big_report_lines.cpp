/*
 * Flattens the reports of the job list's rows into display lines with a picture for each.
 * ReportShowsRow is the filter common to both reports. The error report goes row by row and also
 * collects the texts to measure for the column width; the cleanup report first sorts the entries
 * of all shown rows by kind and then writes the groups, without naming the rows.
 */
#include "core/display/big_report_lines.h"

#include "core/cleanup/cleanup_entries.h"
#include "core/display/report_lines.h"

#include <array>

namespace quillon {

int ErrorReportImage(ErrorReportPicture picture)
{
    switch (picture) {
    case ErrorReportPicture::Error: return 1;
    case ErrorReportPicture::Continuation: return 24;
    case ErrorReportPicture::RowHeader: return 28;
    case ErrorReportPicture::Detail: return 33;
    }
    // Reached only by a value outside the enumeration, which gets the error picture.
    return 1;
}

bool ReportShowsRow(const CListItem& row, int index, int filter)
{
    // The filter for the whole run looks at inRun alone; a single index shows its row whether or
    // not it took part in the run.
    return filter == kReportAllRowsOfTheRun ? row.inRun : index == filter;
}

ErrorReportLines BigErrorReportLines(const JobList& list, int filter, const ErrorEntriesOf& entriesOf)
{
    ErrorReportLines report;
    for (int index = 0; index < list.rowCount(); ++index) {
        const CListItem& row = *list.rowAt(index);
        if (!ReportShowsRow(row, index, filter))
            continue;
        // The entries come from the callback, not from row.errorReport directly, and this one copy
        // serves the whole row, so the emptiness test and the lines agree.
        const std::vector<ReportInfo> entries = entriesOf(row);
        if (entries.empty())
            continue;
        // The separator is added before a row rather than after it, so rows without entries leave
        // no gap and the report does not end with an empty line.
        if (!report.lines.empty())
            report.lines.push_back({"", ErrorReportPicture::Continuation});
        const std::string header =
            (row.EffectiveTestOnly() ? " Test operation failed in: " : " Extraction failed in: ") + row.displayName;
        report.lines.push_back({header, ErrorReportPicture::RowHeader});
        report.measured.push_back(header);
        for (const ReportInfo& entry : entries) {
            // Only the first line of a message carries the error picture; a message of three lines
            // gives one Error and two Continuation lines.
            ErrorReportPicture picture = ErrorReportPicture::Error;
            for (std::string& line : ReportMessageLines(entry.message)) {
                report.lines.push_back({std::move(line), picture});
                picture = ErrorReportPicture::Continuation;
            }
            // The message is measured once per entry, not per line, so measured and lines differ
            // in length and cannot be paired by index.
            report.measured.push_back(ReportMessageMeasure(entry.message));
            if (!entry.detail.empty()) {
                report.lines.push_back({" " + entry.detail, ErrorReportPicture::Detail});
                report.measured.push_back(" " + entry.detail);
            }
        }
    }
    return report;
}

std::vector<CleanupReportLine> CleanupReportLines(const JobList& list, int filter)
{
    struct Group {
        int kind;
        const char* header;
        // Pointers into the rows' cleanupReport vectors: they hold because nothing in this
        // function changes a report.
        std::vector<const ReportInfo*> entries;
    };
    // The order here is the order of the groups in the window.
    std::array<Group, 3> groups{{
        {CleanupRemaining, " As a precaution the following files wasn't deleted:", {}},
        {CleanupFileFailed, " Unable to delete the following files:", {}},
        {CleanupFolderFailed, " Unable to delete the following folders:", {}},
    }};
    for (int index = 0; index < list.rowCount(); ++index) {
        const CListItem& row = *list.rowAt(index);
        if (!ReportShowsRow(row, index, filter) || row.state != StateCleanupFailed)
            continue;
        for (const ReportInfo& entry : row.cleanupReport) {
            for (Group& group : groups) {
                // An entry whose kind matches no group is left out of the report.
                if (group.kind == entry.kind)
                    group.entries.push_back(&entry);
            }
        }
    }
    std::vector<CleanupReportLine> lines;
    for (const Group& group : groups) {
        // Empty groups get no header, so the result is empty when nothing was collected.
        if (group.entries.empty())
            continue;
        lines.push_back({group.header, CleanupReportPicture::GroupHeader, {}});
        const CleanupReportPicture picture =
            group.kind == CleanupFolderFailed ? CleanupReportPicture::Folder : CleanupReportPicture::FileType;
        for (const ReportInfo* entry : group.entries) {
            // A failed delete may carry no message; its path still says what stayed.
            lines.push_back({entry->message.empty() ? entry->file : entry->message, picture, entry->file});
        }
    }
    return lines;
}

}
