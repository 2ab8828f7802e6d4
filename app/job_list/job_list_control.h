#pragma once

#include "core/display/job_list_cells.h"
#include "core/job_list_view.h"

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <vector>

namespace quillon {
class JobList;
struct ProgressColours;
}

namespace quillon::app {

// The job list control: a virtual list view whose cells are all painted
// here from the rows; clicks on the Test and Cleanup pictures toggle them.
class JobListControl : public JobListView {
public:
    void attach(HWND list, JobList& rows, const ProgressColours& colours);
    ~JobListControl() override;
    // The columns of `ColumnSize`, as many as it holds widths.
    void createColumns(const std::vector<int>& widths);
    std::vector<int> columnWidths() const;
    void fitColumns();
    void setActive(bool active);

    // WM_NOTIFY of the list; the result when handled.
    std::optional<LRESULT> onNotify(const NMHDR& header);
    HWND hwnd() const { return list_; }
    HIMAGELIST statusImages() const { return statusImages_; }
    int rowAt(POINT client) const;

    void setItemCount(int count) override;
    void redrawRow(int row) override;
    void ensureVisible(int row) override;
    void selectionChanged() override;

private:
    std::optional<ColumnRole> roleAt(int column) const;
    int columnOf(ColumnRole role) const;
    LRESULT customDraw(NMLVCUSTOMDRAW& draw);
    void paintCell(HDC dc, int row, int column);
    void paintProgress(HDC dc, RECT cell, int progress);
    RECT cellRect(int row, int column) const;
    RECT pictureRect(const RECT& cell, ColumnRole role) const;
    void onClick(const NMITEMACTIVATE& click);
    void syncSelection();

    HWND list_ = nullptr;
    JobList* rows_ = nullptr;
    const ProgressColours* colours_ = nullptr;
    HIMAGELIST statusImages_ = nullptr;
    std::vector<ColumnRole> roles_;
    bool active_ = true;
};

}
