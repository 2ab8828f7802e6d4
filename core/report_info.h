#pragma once

#include <string>

namespace quillon {

// One entry of a row's error or cleanup report.
struct ReportInfo {
    std::string file;     // the archive, file or folder the entry is about
    std::string message;  // the text shown for the entry
    std::string detail;   // extra text, as a rule the system's error text
    int kind = 0;         // 0 for entries made by the engine

    friend bool operator==(const ReportInfo&, const ReportInfo&) = default;
};

}
