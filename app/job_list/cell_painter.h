#pragma once

#include "core/display/job_list_cells.h"

#include <windows.h>
#include <commctrl.h>

#include <string>

namespace quillon {
class JobList;
struct ProgressColours;
}

namespace quillon::app {

// The status pictures, 16 x 16 in the order of their numbers: the cells,
// the header boxes, the tray and the reports all draw from this list.
HIMAGELIST LoadStatusImages();
// Where a cell's picture lies: at the left of a name, centred in the other
// columns. A click or a resting pointer there means the picture.
RECT PictureRect(const RECT& cell, ColumnRole role);

// Paints the job list's cells from the rows: the background for the
// selection, the drop target and alternate rows, a cell's picture, the
// progress bar of the row at work, the text in its state's colour.
class CellPainter {
public:
    void attach(HWND list, JobList& rows, const ProgressColours& colours, HIMAGELIST pictures);
    // `active`: the program is in front, so selected rows show the highlight.
    void paint(HDC dc, int row, ColumnRole role, const RECT& cell, bool active) const;
    // The focus frame, on the focused row while the list has the focus.
    void paintFocus(HDC dc, int row) const;

private:
    void paintProgress(HDC dc, RECT cell, int progress, const std::string& text) const;

    HWND list_ = nullptr;
    JobList* rows_ = nullptr;
    const ProgressColours* colours_ = nullptr;
    HIMAGELIST pictures_ = nullptr;
};

}
