// The dialogs open over the real program's main window, as its test control
// writes them: the sheet or editor that has the input, its visible controls,
// list lines and tree items, and the options the main window keeps.
#pragma once

#include "quillon_session.h"

#include <windows.h>

#include <string>
#include <vector>

namespace quillon::test {

struct DialogControl {
    int id = 0;
    std::string windowClass;
    bool checked = false;
    bool enabled = false;
    bool focused = false;
    bool fits = false;  // the text shows whole in the control's font
    std::string text;   // never a password edit's text
};

struct DialogsState {
    struct Dialog {
        HWND window = nullptr;
        bool enabled = false;
        std::string caption;
    };
    std::vector<Dialog> dialogs;
    std::vector<DialogControl> controls;              // of the dialog that has the input
    std::vector<std::vector<std::string>> listLines;  // selected, then the columns' texts
    std::vector<std::pair<bool, std::string>> treeItems;  // selected, text
    int rememberedPage = -1;
    bool tooltipsActive = false;
    std::string helpTopic;

    // The dialog that has the input, with this caption; null when it has another.
    HWND active(const std::string& caption) const;
    const DialogControl* control(int id) const;
    std::string selectedTreeItem() const;
    // The controls whose text does not show whole, for a failing test's message.
    std::string clipped() const;
};

DialogsState DialogsOf(const ProgramState& state);

// A control's text as it shows, without the "&" that underlines a letter.
std::string Shown(const std::string& text);

// Waits until the dialog with this caption has the input; null on time-out.
HWND WaitForDialog(const QuillonSession& quillon, const std::string& caption, DWORD timeoutMs = 10000);
// Waits until no dialog is open; false on time-out.
bool WaitForNoDialog(const QuillonSession& quillon, DWORD timeoutMs = 10000);

// The visible controls of a window that overlap one another or reach past
// its client area, by number ("1070/1071"), for a failing test's message.
std::string OverlappingControls(HWND window);

// A picture of a dialog once it has painted.
bool SaveDialogPicture(HWND dialog, const std::string& file);

}
