#pragma once

#include "app/win/dialog.h"

#include <commctrl.h>

#include <string>
#include <utility>
#include <vector>

namespace quillon::app {

// What the two big reports share: a modeless window made once and hidden
// when closed, one list without a visible header that fills the window, a
// size grip, and the placement kept under the report's name.
class BigReport : public Dialog {
public:
    ~BigReport() override;

    bool shown() const { return shown_; }
    int filter() const { return filter_; }
    // Hidden by Close, Escape or a new run.
    void hide();
    // For the test control: each line's picture and text as the list holds them.
    std::vector<std::pair<int, std::string>> listedLines() const;

protected:
    BigReport(int listId, const char* placement) : listId_(listId), placement_(placement) {}

    bool makeWindow(HWND owner, int templateId);
    void showActivated();
    HWND list() const { return item(listId_); }
    // Lines with their picture index; the column is made as wide as the
    // widest measured text, a vertical scroll bar and 8 pixels.
    void setLines(const std::vector<std::pair<std::string, int>>& lines, const std::vector<std::string>& measured);
    // The controls below the list keep their distance to the lower corners.
    virtual void layoutButtons(const RECT& /*client*/) {}
    virtual int listBottomMargin() const { return 0; }

    bool onInit() override;
    bool onCommand(int id, int code, HWND control) override;
    std::optional<INT_PTR> onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    int filter_ = -1;

private:
    void layout();

    int listId_;
    const char* placement_;
    bool shown_ = false;
};

}
