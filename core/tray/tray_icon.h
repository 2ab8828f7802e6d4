#pragma once

#include "core/tray/notify_area.h"

namespace quillon {

class JobList;

// The system command that minimises a window; its low four bits vary.
inline constexpr unsigned kMinimizeCommand = 0xF020;

// The window's icon in the notification area: whether it is shown, what it
// shows, and when the window hides behind it. The window does the showing
// and hiding that these decisions ask for.
class TrayIcon {
public:
    explicit TrayIcon(NotifyArea& area) : area_(area) {}

    bool shown() const { return shown_; }
    const TrayLook& look() const { return look_; }
    // How many times the system took a new icon; one per stay in the tray.
    int additions() const { return additions_; }

    void setMinimizeToTray(bool on) { minimizeToTray_ = on; }
    // A system command that hides the window in the tray instead of minimising it.
    bool hidesInstead(unsigned command) const { return minimizeToTray_ && (command & 0xFFF0) == kMinimizeCommand; }

    // A preset start that stays in the tray: every showing of the window
    // becomes hiding in the tray until the window is restored.
    void setHiddenStart() { hiddenStart_ = true; }
    bool hiddenStart() const { return hiddenStart_; }

    // Tip and icon from the rows; the system sees them while the icon is shown.
    void summarize(const JobList& list);
    // Adds the icon unless it is there; true when the window is to hide now.
    bool hideInTray();
    // Ends a hidden start; removes the icon if shown. True when the icon was
    // shown, so the window is to show again.
    bool restoreFromTray();
    // The window closes: the icon goes with it.
    void removeAtExit();

    // A row's archives start: the animation begins at its first frame.
    void startAnimation();
    // A tick of the tray timer: the next frame and the row's progress, only
    // while the icon is shown and a row is processed.
    void animationTick(const JobList& list);

private:
    void show(TrayLook look);

    NotifyArea& area_;
    TrayLook look_;
    bool shown_ = false;
    int additions_ = 0;
    bool minimizeToTray_ = true;
    bool hiddenStart_ = false;
    // The status image of the next animation frame.
    int frame_ = kFirstFrame;

    static constexpr int kFirstFrame = 10;
    static constexpr int kFrameEnd = 20;
};

}
