#pragma once

#include "app/win/dialog.h"

#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace quillon::app {

// A page of a TreeSheet: a child dialog (DS_CONTROL | WS_CHILD, extended
// style WS_EX_CONTROLPARENT) made the first time the page is shown.
class SheetPage : public Dialog {
public:
    bool created() const { return hwnd_ != nullptr; }
};

// A modal property sheet whose pages are listed in a tree at the left, with
// the active page's caption above the page and OK, Cancel and Help below.
// Keys: Tab and Alt with an underlined letter across the tree, the page and
// the buttons; Ctrl+Tab and Ctrl+Shift+Tab (or Ctrl+Page Down / Page Up)
// to the next and previous page; Enter is OK, Esc is Cancel, F1 is Help.
class TreeSheet : public Dialog {
public:
    static constexpr int kTreeWidth = 130;
    static constexpr int kTree = 1300;
    static constexpr int kCaption = 1301;
    static constexpr int kRule = 1302;

    struct Events {
        std::function<void(std::size_t position)> pageShown;  // each time a page becomes active
        std::function<void()> help;
        std::function<void()> confirmed;  // OK, while the pages still exist
    };

    // `pageSize` in dialog units: every page template has this size.
    TreeSheet(std::string caption, SIZE pageSize, Events events);
    ~TreeSheet() override;

    void addPage(SheetPage& page, int templateId, std::string caption);
    // Shows the sheet at this page and returns IDOK or IDCANCEL.
    INT_PTR show(HWND owner, std::size_t firstPage);

    void selectPage(std::size_t position);

protected:
    bool onInit() override;
    bool onCommand(int id, int code, HWND control) override;
    std::optional<INT_PTR> onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void onDestroyed() override;

private:
    struct Entry {
        SheetPage* page;
        int templateId;
        std::string caption;
        HTREEITEM item = nullptr;
    };

    void layOut();
    void activate(std::size_t position);
    bool sheetKey(const MSG& message);
    void end(INT_PTR result);

    std::string caption_;
    SIZE pageSize_;
    Events events_;
    std::vector<Entry> pages_;
    std::size_t active_ = static_cast<std::size_t>(-1);
    std::size_t first_ = 0;
    RECT pageRect_{};
    HFONT captionFont_ = nullptr;
    bool ended_ = false;
    INT_PTR result_ = IDCANCEL;
};

}
