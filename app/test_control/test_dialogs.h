#pragma once

#include <windows.h>

#include <iosfwd>
#include <string>

namespace quillon::app {

// The test control's view of the dialogs open over the main window (the
// options sheet and its pages, the password entry editor): their controls'
// states, and clicks and texts given to the dialog that has the input. The
// text of a password edit is never written.
class TestDialogs {
public:
    explicit TestDialogs(HWND mainWindow) : mainWindow_(mainWindow) {}

    // "dialog" lines for every open dialog, then "control", "listline" and
    // "treeitem" lines for the controls of the one that has the input; a
    // control line tells whether the control's text shows whole.
    void writeState(std::ostream& out) const;
    // "dlgclick <id>" (at once; a disabled control is not clicked),
    // "dlgpost <id>" (posted, for a button that opens a modal window),
    // "dlgtext <id> <text>", "dlgselect <id> <line>" (a list or tree line,
    // -1 none), "dlgkey <virtual key>" (posted to the focused control) and
    // "dlgalt <character>" (the character typed with Alt).
    bool handle(const std::string& verb, const std::string& argument) const;

private:
    HWND activeDialog() const;
    HWND control(int id) const;

    HWND mainWindow_;
};

}
