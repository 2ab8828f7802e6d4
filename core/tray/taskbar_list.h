#pragma once

#include <string>
#include <vector>

namespace quillon {

// A button of the taskbar thumbnail's toolbar.
struct ThumbButton {
    int command;
    int image;  // of the thumbnail image list
    std::string tip;

    bool operator==(const ThumbButton&) const = default;
};

// The system's taskbar list (version 3) for the window's taskbar button.
class TaskbarList {
public:
    virtual ~TaskbarList() = default;
    // Drops any list held and makes a new one; false when the system has none.
    virtual bool create() = 0;
    virtual void addThumbButtons(const std::vector<ThumbButton>& buttons) = 0;
    // An icon resource, or 0 for no overlay.
    virtual void setOverlay(int icon) = 0;
    // Out of 100.
    virtual void setProgress(int percent) = 0;
    virtual void clearProgress() = 0;
};

}
