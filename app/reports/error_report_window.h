#pragma once
// CErrorReport, the big error report window (dialog 138): the error entries
// of one row or of every row of the run, each row under its header.

#include "app/reports/big_report.h"
#include "core/display/big_report_lines.h"

namespace quillon::app {

class CErrorReport : public BigReport {
public:
    CErrorReport();
    ~CErrorReport() override;

    // Made hidden with the main window; its lines show pictures of the
    // status image list, which the job list owns.
    void make(HWND owner, HIMAGELIST statusImages);
    void fill(const JobList& list, int filter, const ErrorEntriesOf& entriesOf);
    void show() { showActivated(); }

protected:
    bool onInit() override;

private:
    HIMAGELIST statusImages_ = nullptr;
};

}
