#pragma once

namespace quillon {

// What the job list tells the window that shows it.
class JobListView {
public:
    virtual ~JobListView() = default;
    virtual void setItemCount(int count) = 0;
    virtual void redrawRow(int row) = 0;
};

}
