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
