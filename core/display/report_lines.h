#pragma once

#include "core/report_info.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// An entry's message as the error reports show it: line breaks removed, one
// blank in front, and when longer than 260 characters a blank inserted at
// character 259 (and at 518 once longer than 520). Up to 260 characters it
// is one line; up to 520 the first 259 characters and the rest; beyond, the
// first 259, the 260 from character 259 and the rest from character 518.
std::vector<std::string> ReportMessageLines(std::string_view message);

// What a report line's width is measured on: the prepared message, of a cut
// one its first 260 characters.
std::string ReportMessageMeasure(std::string_view message);

// One line of a compact report with the index of its picture.
struct ReportLine {
    std::string text;
    int image = 0;

    friend bool operator==(const ReportLine&, const ReportLine&) = default;
};

// The lines of a compact report and the texts its column is made wide enough for.
struct CompactReportLines {
    std::vector<ReportLine> lines;
    std::vector<std::string> measured;
};

// Each error's message lines (the first with picture 0, continuations with
// 1), then " " and its detail (picture 2) when it has one.
CompactReportLines CompactErrorReportLines(const std::vector<ReportInfo>& errors);

// One line per entry: its message (its file when the message is empty),
// picture 0.
CompactReportLines CompactCleanupReportLines(const std::vector<ReportInfo>& failures);

}
