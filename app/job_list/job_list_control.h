#pragma once

#include "app/job_list/cell_painter.h"
#include "app/job_list/cell_tooltip.h"
#include "app/job_list/header_boxes.h"
#include "app/job_list/row_drag.h"
#include "core/display/job_list_cells.h"
#include "core/job_list/job_list_view.h"

#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace quillon {
class JobList;
struct ProgressColours;
namespace settings {
struct SettingsRecord;
}
}

namespace quillon::app {

// The job list control: a virtual list view whose cells are all painted
// from the rows (cell_painter.h). It turns the mouse into the list
// commands: clicks on the check-box pictures, the header boxes, dragging
// rows (row_drag.h), and shows the cells' tooltips.
class JobListControl : public JobListView {
public:
    void attach(HWND list, JobList& rows, const ProgressColours& colours, settings::SettingsRecord& settings);
    ~JobListControl() override;
    // The columns of `ColumnSize`, as many as it holds widths.
    void createColumns(const std::vector<int>& widths);
    std::vector<int> columnWidths() const;
    void fitColumns();
    void fitColumn(int column);
    void setActive(bool active);
    // Greys the header boxes while a run is under way.
    void setRunning(bool running);

    // WM_NOTIFY of the list; the result when handled.
    std::optional<LRESULT> onNotify(const NMHDR& header);
    HWND hwnd() const { return list_; }
    HIMAGELIST statusImages() const { return statusImages_; }
    int rowAt(POINT client) const;

    void setItemCount(int count) override;
    void redrawRow(int row) override;
    void ensureVisible(int row) override;
    void selectionChanged() override;
    void setRedraw(bool on) override;
    void setFocusRow(int row) override;

    // What the mouse does, for tests that cannot move it: a click on a
    // cell's picture or a header box, a drag from one row onto another (-1:
    // below the rows), the pointer resting on a cell.
    void clickCellPicture(int row, int column);
    void clickHeaderBox(int column);
    // A press `fromLeft` pixels into a column's header box, single or double.
    void pressHeaderBox(int column, int fromLeft, bool doubleClick);
    void dragRows(int from, int onto);
    // A drag begun on a row and the pointer moved to a point of the list's
    // client area (beyond it too), the button still down.
    void startDrag(int row);
    void moveDragPointer(POINT client);
    bool dragging() const { return drag_.active(); }
    int dragHover() const { return drag_.hover(); }
    // The auto-scroll zones whose timer runs, one bit per zone.
    unsigned zoneTimers() const { return drag_.zoneTimers(); }
    void restOnCell(int row, int column);
    // A column's divider dragged to a width, or double-clicked.
    void dragDivider(int column, int width);
    void doubleClickDivider(int column);
    void selectRows(const std::vector<int>& rows);
    void activateHeaderTips(bool on) { headerBoxes_.activateTips(on); }
    const std::string& shownTip() const { return cellTip_.shown(); }

private:
    std::optional<LRESULT> onListMessage(HWND list, UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> onHeaderMessage(HWND header, UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> onHeaderNotify(const NMHEADERW& notify);

    std::optional<ColumnRole> roleAt(int column) const;
    int columnOf(ColumnRole role) const;
    LRESULT customDraw(NMLVCUSTOMDRAW& draw);
    RECT cellRect(int row, int column) const;
    void syncSelection();
    void showHeaderBoxes();
    void keepMinimumWidth(int column);
    int headerMargin() const;

    // A click on the list: true when it hit a check-box picture and is spent.
    bool onButtonDown(POINT point);
    void onHeaderBox(int column);

    void beginDrag(int row);

    void trackPointer(POINT point);
    void showTipAt(POINT point);

    HWND list_ = nullptr;
    JobList* rows_ = nullptr;
    settings::SettingsRecord* settings_ = nullptr;
    HIMAGELIST statusImages_ = nullptr;
    std::vector<ColumnRole> roles_;
    bool active_ = true;
    bool running_ = false;
    HeaderBoxes headerBoxes_;
    CellPainter painter_;
    RowDrag drag_;

    // The cell under the pointer and whether it is on the cell's picture.
    CellTooltip cellTip_;
    std::tuple<int, int, bool> pointerCell_{-1, -1, false};
};

}
