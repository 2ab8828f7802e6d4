#pragma once

namespace quillon {

// What the job list tells the window that shows it.
class JobListView {
public:
    virtual ~JobListView() = default;
    virtual void setItemCount(int count) = 0;
    virtual void redrawRow(int row) = 0;
    virtual void ensureVisible(int row) = 0;
    // The rows' `selected` flags changed: show them.
    virtual void selectionChanged() = 0;
    // Off while a command moves or changes many rows; on again redraws.
    virtual void setRedraw(bool) {}
    // The row with the keyboard's focus mark, scrolled into view.
    virtual void setFocusRow(int) {}
};

// For a job list no window shows: the console tool, benchmarks.
class HiddenJobListView : public JobListView {
public:
    void setItemCount(int) override {}
    void redrawRow(int) override {}
    void ensureVisible(int) override {}
    void selectionChanged() override {}
};

}
