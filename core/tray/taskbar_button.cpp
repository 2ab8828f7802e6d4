/*
 * Turns the states of the job list's rows into a badge and passes it, with progress and the
 * toolbar, to the system's taskbar list. OverlayFor only computes the change and setOverlay
 * applies it. Until buttonCreated has succeeded, present_ holds back badge, progress and commands.
 */
#include "core/tray/taskbar_button.h"

#include "core/job_list/job_list.h"
#include "core/tray/tray_texts.h"
#include "settings/settings_record.h"

#include <algorithm>

namespace quillon {

namespace {

OverlayChange PendingOverlay(const JobList& list)
{
    int waiting = 0;
    for (int i = 0; i < list.rowCount() && waiting < kMostPendingShown; ++i)
        waiting += list.rowAt(i)->state == StateWaiting;
    // The default change is Keep, so a badge already shown stays when no row waits.
    if (waiting == 0)
        return {};
    // Three waiting rows give 423 + 3 - 1 = 425. The loop stops counting at 11, which gives 433,
    // just below the first result icon.
    return {OverlayChange::Kind::Show, kFirstPendingOverlay + waiting - 1};
}

// How the rows of the last run ended; a run that processed none counts as all OK.
OverlayChange ResultOverlay(const JobList& list)
{
    bool failed = false, cleanupFailed = false, allOk = true;
    for (int i = 0; i < list.rowCount(); ++i) {
        const CListItem& row = *list.rowAt(i);
        if (!row.inRun)
            continue;
        failed = failed || IsFailedState(row.state);
        cleanupFailed = cleanupFailed || row.state == StateCleanupFailed;
        allOk = allOk && row.state == StateAllOk;
    }
    // The order sets the precedence: one failed row outweighs any number of cleanup failures.
    if (failed)
        return {OverlayChange::Kind::Show, kFailedOverlay};
    if (cleanupFailed)
        return {OverlayChange::Kind::Show, kCleanupFailedOverlay};
    if (allOk)
        return {OverlayChange::Kind::Show, kAllOkOverlay};
    // Reached when a row of the run is in some other state, so no result icon fits.
    return {OverlayChange::Kind::Remove};
}

}

OverlayChange OverlayFor(TaskbarOverlay overlay, const JobList& list)
{
    switch (overlay) {
    case TaskbarOverlay::Clear: return {OverlayChange::Kind::Remove};
    case TaskbarOverlay::PendingCount: return PendingOverlay(list);
    case TaskbarOverlay::Result: return ResultOverlay(list);
    }
    return {};
}

std::vector<ThumbButton> ThumbButtons()
{
    return {{kThumbPause, 0, "Pause list"},
            {kThumbAbort, 1, kAbortButtonTip},
            {kThumbProcess, 2, kProcessButtonTip}};
}

void TaskbarButton::buttonCreated()
{
    // Before Windows 7 the list is never created. When the taskbar remakes its button, the list is
    // made anew and needs its toolbar added again.
    present_ = windows7OrLater_ && list_.create();
    if (present_)
        list_.addThumbButtons(ThumbButtons());
}

bool TaskbarButton::showsProgress() const
{
    return present_ && settings_.ProgressOnTaskbarButton != 0;
}

void TaskbarButton::setOverlay(TaskbarOverlay overlay, const JobList& list)
{
    if (!showsProgress())
        return;
    const OverlayChange change = OverlayFor(overlay, list);
    // Keep matches neither branch and leaves the badge alone.
    if (change.kind == OverlayChange::Kind::Show)
        list_.setOverlay(change.icon);
    else if (change.kind == OverlayChange::Kind::Remove)
        list_.setOverlay(0);
}

void TaskbarButton::setProgress(int percent)
{
    if (showsProgress())
        list_.setProgress(std::clamp(percent, 0, 100));
}

void TaskbarButton::clearProgress()
{
    if (showsProgress())
        list_.clearProgress();
}

bool TaskbarButton::takesCommand(int command) const
{
    // ProgressOnTaskbarButton plays no part here: the toolbar works with badge and progress
    // switched off.
    return present_ && (command == kThumbProcess || command == kThumbPause || command == kThumbAbort);
}

}
