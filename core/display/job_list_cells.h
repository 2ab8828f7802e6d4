#pragma once

#include "core/rgb.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

class JobList;

// The job list's columns in the order they are created; a `ColumnSize`
// with fewer widths creates only the first ones.
enum class ColumnRole { Name, Preset, Test, Cleanup, Status, ExtractTo };
inline constexpr int kColumnRoleCount = 6;

// The widths of `ColumnSize` ("230;43;…;"): reading stops at the first empty
// or unreadable piece and after six widths.
std::vector<int> ColumnWidths(std::string_view columnSize);

// Column titles, by role.
const char* ColumnTitle(ColumnRole role);

// What a cell shows; the Test and Cleanup cells show only a picture.
std::string CellText(JobList& list, int row, ColumnRole role);
// An index into the status image list, or nothing.
std::optional<int> CellPicture(const JobList& list, int row, ColumnRole role);
// The picture of the Test or Cleanup header's check box: greyed while a run
// is under way, when it cannot be clicked.
int HeaderBoxPicture(bool checked, bool running);

// The Status text's colour for a final state; nothing means the normal text colour.
std::optional<Rgb> StatusColour(int state);
// Extract To of a row that extracts next to its archives.
inline constexpr Rgb kSameFolderColour{17, 76, 177};
inline constexpr Rgb kDropHighlightColour{100, 100, 100};
inline constexpr Rgb kProgressInteriorColour{224, 224, 224};

// The filled width of a row's progress bar inside a frame of that width:
// values above 100 fill it, never more.
int ProgressFill(int frameInnerWidth, int progress);

}
