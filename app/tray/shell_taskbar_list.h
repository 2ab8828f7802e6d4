#pragma once

#include "app/quick_extract/taskbar_progress.h"
#include "core/tray/taskbar_list.h"

#include <commctrl.h>

namespace quillon::app {

// The main window's taskbar button through ITaskbarList3: the thumbnail
// toolbar with its bitmaps, the overlay badge and the progress.
class ShellTaskbarList : public TaskbarList {
public:
    ShellTaskbarList() = default;
    ShellTaskbarList(const ShellTaskbarList&) = delete;
    ShellTaskbarList& operator=(const ShellTaskbarList&) = delete;
    ~ShellTaskbarList() override;

    void attach(HWND window) { window_ = window; }

    bool create() override;
    void addThumbButtons(const std::vector<ThumbButton>& buttons) override;
    void setOverlay(int icon) override;
    void setProgress(int percent) override;
    void clearProgress() override;

    // What the button was last told, for the test control: the overlay icon
    // (0 none, -1 never set) and the progress (-1 none).
    int lastOverlay() const { return lastOverlay_; }
    int lastProgress() const { return lastProgress_; }

private:
    HWND window_ = nullptr;
    TaskbarProgress taskbar_;
    HIMAGELIST thumbImages_ = nullptr;
    int lastOverlay_ = -1;
    int lastProgress_ = -1;
};

}
