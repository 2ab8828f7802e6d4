#pragma once

#include <string_view>

namespace quillon {

// The kinds of the process information window's lines: each picks the
// line's tag word and icon; file lines take the icon of the key's file type.
enum InfoLineKind : int {
    kInfoAllOk = 200,
    kInfoDelete = 201,
    kInfoDeleteFailed = 202,
    kInfoAbort = 203,
    kInfoFolder = 204,
    kInfoFile = 205,          // a file line
    kInfoContinuation = 206,  // a file line, shown after " ... "
    kInfoArchive = 207,
    kInfoError = 208,
    kInfoInformation = 209,
    kInfoBlank = 210,
    kInfoCopiedFile = 211,  // a file line
    kInfoPassword = 212,
    kInfoExamine = 213,
    kInfoWarning = 214,
};

// Show levels of the process information window (`InfoBoxShowLevel`).
inline constexpr int kInfoLevelNothing = 0;
inline constexpr int kInfoLevelSmart = 1;  // file lines dropped on long runs
inline constexpr int kInfoLevelAll = 2;

// Where lines of the process information window go. A line's tag word and
// icon follow from its kind; a file line shows its file's name and type.
class InfoLines {
public:
    virtual ~InfoLines() = default;

    // A line tagged by its kind; a forced one gets through while an abort is
    // under way.
    void addInfoLine(std::string_view text, int kind, bool force = false) { addLine({}, text, kind, force); }
    // A line about one file (kinds 205, 206 and 211).
    void addFileLine(std::string_view file, std::string_view text, int kind) { addLine(file, text, kind, false); }

    // Where both arrive: `file` is empty except for file lines.
    virtual void addLine(std::string_view file, std::string_view text, int kind, bool force) = 0;
};

}
