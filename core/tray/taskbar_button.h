#pragma once

#include "core/taskbar_overlay.h"
#include "core/tray/taskbar_list.h"

#include <optional>
#include <vector>

namespace quillon {

class JobList;

namespace settings {
struct SettingsRecord;
}

// Thumbnail toolbar commands.
inline constexpr int kThumbProcess = 1201;
inline constexpr int kThumbPause = 1202;
inline constexpr int kThumbAbort = 1203;

// The overlay icons: one per count of waiting rows (the last for 11 or
// more), then the three results.
inline constexpr int kFirstPendingOverlay = 423;
inline constexpr int kMostPendingShown = 11;
inline constexpr int kCleanupFailedOverlay = 434;
inline constexpr int kFailedOverlay = 435;
inline constexpr int kAllOkOverlay = 436;

// What an overlay of a kind does to the badge: nothing, take it away, or
// show an icon resource.
struct OverlayChange {
    enum class Kind { Keep, Remove, Show } kind = Kind::Keep;
    int icon = 0;

    bool operator==(const OverlayChange&) const = default;
};
OverlayChange OverlayFor(TaskbarOverlay overlay, const JobList& list);

// The toolbar the taskbar button carries, in order.
std::vector<ThumbButton> ThumbButtons();

// The window's taskbar button from Windows 7 on: its thumbnail toolbar, its
// overlay badge and its progress. It acts only once the taskbar has
// announced the button; badge and progress follow ProgressOnTaskbarButton.
class TaskbarButton {
public:
    TaskbarButton(TaskbarList& list, const settings::SettingsRecord& settings, bool windows7OrLater)
        : list_(list), settings_(settings), windows7OrLater_(windows7OrLater)
    {
    }

    // The taskbar (re)made the button.
    void buttonCreated();
    bool present() const { return present_; }

    void setOverlay(TaskbarOverlay overlay, const JobList& list);
    void setProgress(int percent);
    void clearProgress();
    // A thumbnail command is handled only while the button is present.
    bool takesCommand(int command) const;

private:
    bool showsProgress() const;

    TaskbarList& list_;
    const settings::SettingsRecord& settings_;
    bool windows7OrLater_;
    bool present_ = false;
};

}
