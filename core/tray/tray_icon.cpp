/*
 * Keeps the latest look in look_ whether or not the icon is shown, so a summary made beforehand is
 * what hideInTray later adds. shown_ follows what the notification area reports and decides
 * whether a new look is also passed on to it.
 */
#include "core/tray/tray_icon.h"

#include "core/job_list/job_list.h"

#include <algorithm>

namespace quillon {

void TrayIcon::show(TrayLook look)
{
    look_ = std::move(look);
    if (shown_)
        area_.modify(look_);
}

void TrayIcon::summarize(const JobList& list)
{
    show(TraySummary(list));
}

bool TrayIcon::hideInTray()
{
    if (shown_)
        return false;
    if (!area_.add(look_))
        return false;
    shown_ = true;
    ++additions_;
    return true;
}

bool TrayIcon::restoreFromTray()
{
    hiddenStart_ = false;
    if (!shown_)
        return false;
    // A failed removal leaves shown_ set, so a later call tries again.
    if (area_.remove())
        shown_ = false;
    return true;
}

void TrayIcon::removeAtExit()
{
    if (shown_ && area_.remove())
        shown_ = false;
}

void TrayIcon::startAnimation()
{
    show({kFirstFrame, look_.tip});
    frame_ = kFirstFrame + 1;
}

void TrayIcon::animationTick(const JobList& list)
{
    const CListItem* row = list.rowAt(list.currentRow());
    if (!shown_ || !row)
        return;
    const int image = frame_;
    // Frames run from 10 to 19: after 19 comes 20, the end mark, so 10 follows instead.
    frame_ = frame_ + 1 == kFrameEnd ? kFirstFrame : frame_ + 1;
    // Before its first progress tick a row has no percentage yet: it shows 0.
    show({image, ProgressTip(row->displayName, std::max(row->progress, 0), row->EffectiveTestOnly())});
}

}
