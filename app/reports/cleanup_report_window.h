#pragma once
// CCleanupReport, the big cleanup report window (dialog 137): what cleanup
// left of one row or of every row of the run, with "&Delete remaining" and
// "&Close".

#include "app/reports/big_report.h"
#include "app/win/owned_image_list.h"
#include "app/win/tooltips.h"
#include "core/display/big_report_lines.h"

#include <functional>

namespace quillon::app {

class CCleanupReport : public BigReport {
public:
    CCleanupReport();
    ~CCleanupReport() override;

    // Made on first use; `deleteRemaining` runs for the button.
    void make(HWND owner, std::function<void()> deleteRemaining);
    void fill(const JobList& list, int filter);
    void show() { showActivated(); }
    // The button's tooltip follows ShowTooltips as it is now.
    void activateTooltips(bool on);
    bool tooltipsActive() const { return hwnd_ && tooltips_.active(); }
    // Hidden after a short pause, so the emptied list is seen first.
    void hideSoon();

protected:
    bool onInit() override;
    bool onCommand(int id, int code, HWND control) override;
    std::optional<INT_PTR> onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void layoutButtons(const RECT& client) override;
    int listBottomMargin() const override { return listMargin_; }

private:
    void setButtonPicture(int id, int icon);

    OwnedImageList images_;
    Tooltips tooltips_;
    std::function<void()> deleteRemaining_;
    // Taken from the template: what the buttons keep to the lower corners.
    POINT deleteFromLowerLeft_{};
    POINT closeFromLowerRight_{};
    int listMargin_ = 0;
};

}
