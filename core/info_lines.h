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

// Where lines of the process information window go: a key (tag word or file
// name), the text, the kind, and whether the line gets through while an abort
// is under way.
class InfoLines {
public:
    virtual ~InfoLines() = default;
    virtual void addInfoLine(std::string_view key, std::string_view text, int kind, bool force) = 0;
};

}
