#pragma once

#include "app/win/dialog.h"
#include "app/win/link_label.h"

#include <optional>

namespace quillon::app {

// The about window (dialog 140): the program's name and version, links to
// the home page and the maker's e-mail address, and the release notes,
// which follow the window's size. It opens where it was last closed.
class AboutWindow : public Dialog {
public:
    ~AboutWindow() override;

protected:
    bool onInit() override;
    bool onCommand(int id, int code, HWND control) override;
    std::optional<INT_PTR> onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::optional<LRESULT> onNotesMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void layOut();
    void shuffleNotesColours();

    LinkLabel homePage_;
    LinkLabel mail_;
    HICON smallIcon_ = nullptr;
    HFONT titleFont_ = nullptr;
    HBRUSH notesBrush_ = nullptr;
    COLORREF notesBackground_ = 0;
    COLORREF notesText_ = 0;
    RECT notesMargins_{};  // the notes edit's distance to the client edges, from the template
};

// The system menu's "About Quillon...": the about window, modal.
void ShowAbout(HWND owner);
// Closes the about window when it is open (the program is ending).
void CloseAboutWindow();

}
