#pragma once
// The compact reports of a quick extraction: CompactReport, the resizable
// window they share, and CMiniErrorReport (its errors, dialog 142) and
// CMiniCleanupReport (the files its cleanup left, dialog 141).

#include "app/win/dialog.h"
#include "app/win/owned_image_list.h"
#include "core/display/report_lines.h"

#include <commctrl.h>

#include <string>
#include <vector>

namespace quillon::app {

// A modal, resizable report of a quick extraction's entries: one list
// without a visible header, its own 16 x 16 pictures, the placement kept
// under the report's name.
class CompactReport : public Dialog {
public:
    ~CompactReport() override;

    void showModal(HWND owner);
    // The lines as the list holds them, read from a hidden window that is
    // made, filled and destroyed (for a run under test control).
    std::vector<ReportLine> shownLines();

protected:
    struct Look {
        int templateId;
        int listId;
        const wchar_t* column;
        const char* placement;
        std::vector<int> icons;
        int extraWidth;  // beyond the widest measured text
    };
    CompactReport(Look look, CompactReportLines lines) : look_(std::move(look)), lines_(std::move(lines)) {}

    bool onInit() override;
    bool onCommand(int id, int code, HWND control) override;
    std::optional<INT_PTR> onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void fill();
    void layout();

    Look look_;
    CompactReportLines lines_;
    bool keepPlacement_ = true;
    OwnedImageList images_;
};

// The errors of a quick extraction (dialog 142).
class CMiniErrorReport : public CompactReport {
public:
    explicit CMiniErrorReport(const std::vector<ReportInfo>& errors);
};

// The files a quick extraction's cleanup left (dialog 141).
class CMiniCleanupReport : public CompactReport {
public:
    explicit CMiniCleanupReport(const std::vector<ReportInfo>& failures);
};

}
