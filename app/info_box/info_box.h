#pragma once

#include "app/info_box/file_icons.h"
#include "core/display/info_box_lines.h"

#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string_view>

namespace quillon::app {

// The process information window: a virtual one-column list over the lines
// the program writes. Lines may be written on the worker thread; the list
// control is touched on the window thread only, after a posted note.
class InfoBox {
public:
    // `showRestricted` tells, on the window thread, whether the restricted
    // lines are the ones to show now.
    void attach(HWND list, UINT linesChangedMessage, std::function<bool()> showRestricted);

    void add(std::string_view file, std::string_view text, int kind, bool smartRestricted);
    void clear();
    // The posted note: the item count, the column width and the scroll
    // position follow the lines.
    void refresh();
    // After output was restricted: every line, the column as wide as the widest.
    void showAll();
    // WM_NOTIFY of the list (LVN_GETDISPINFO); true when handled.
    bool onNotify(const NMHDR& header);

    const InfoBoxLines& lines() const { return lines_; }

private:
    int measure(const std::string& text);
    bool onWindowThread() const;

    HWND list_ = nullptr;
    UINT linesChangedMessage_ = 0;
    std::function<bool()> showRestricted_;
    InfoBoxLines lines_;
    FileIcons icons_;
    std::wstring displayed_;  // the text handed to the control last
    std::atomic<bool> notePending_{false};
    std::atomic<bool> widen_{false};
    std::mutex measureMutex_;
    HDC measureDc_ = nullptr;
};

}
