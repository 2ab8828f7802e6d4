/*
 * Compares each listing with what is remembered from the last one and turns the differences into
 * events. A release stays in `tracked_` from first sight until it is ready, processed or gone, and
 * becomes ready once its gap is empty and the settle time has passed since its last change. The
 * caller has to record a ready release in `processed_` before the next poll, or it is found anew
 * and settles again.
 */
#include "core/watch/watch_scheduler.h"

namespace quillon::watch {

std::string EventText(const WatchEvent& event)
{
    switch (event.kind) {
    case WatchEventKind::Found:
        return "found " + event.name;
    case WatchEventKind::Waiting:
        return "waiting " + event.name + ": " + event.text;
    case WatchEventKind::Ready:
        return "started " + event.name;
    case WatchEventKind::Processed:
        return "found " + event.name + ": processed before (" + event.text + ")";
    case WatchEventKind::Gone:
        return "gone " + event.name + ": forgotten";
    }
    return {};
}

std::vector<WatchEvent> WatchScheduler::poll(const std::vector<WatchEntry>& entries, WallTime now, const GapOf& gapOf)
{
    std::vector<WatchEvent> events;
    std::set<std::string> present;
    for (const WatchEntry& entry : entries) {
        present.insert(entry.name);
        if (const ProcessedRelease* record = processed_.covering(entry.name, entry.snapshot)) {
            tracked_.erase(entry.name);
            // insert reports whether the name is new, so the earlier result is told once, and
            // again only after the release has vanished or stopped being covered.
            if (toldProcessed_.insert(entry.name).second)
                events.push_back({WatchEventKind::Processed, entry.name, record->result, &entry});
            continue;
        }
        toldProcessed_.erase(entry.name);

        auto [it, found] = tracked_.try_emplace(entry.name);
        Tracked& tracked = it->second;
        if (found) {
            events.push_back({WatchEventKind::Found, entry.name, {}, &entry});
            tracked.snapshot = entry.snapshot;
            tracked.changedAt = now;
            tracked.gap = gapOf(entry);
        } else if (!(entry.snapshot == tracked.snapshot)) {
            // The last write happened between the previous look and this
            // one; the files' own time places it when it is in that window
            // (a copy may keep an older time: then it counts from now).
            const WallTime written = entry.snapshot.newest();
            // With looks at 100 s and 110 s, a newest file time of 104 s makes the change count
            // from 104; a newest time of 90 s makes it count from 110.
            tracked.changedAt = written > tracked.seenAt && written <= now ? written : now;
            tracked.changedSinceFound = true;
            tracked.snapshot = entry.snapshot;
            tracked.gap = gapOf(entry);
        }
        tracked.seenAt = now;

        std::string reason = tracked.gap;
        // With a settle time of 60 s and the last change at 100 s, 159 still waits and 160 is
        // ready. The text names the whole settle time, not what is left of it, so it stays the
        // same from poll to poll and is told once.
        if (reason.empty() && now < tracked.changedAt + settle_) {
            reason = tracked.changedSinceFound ? "still growing"
                                               : "settling for " + std::to_string(settle_.count()) + " s";
        }
        if (reason.empty()) {
            events.push_back({WatchEventKind::Ready, entry.name, {}, &entry});
            tracked_.erase(it);
            // The result it gets is said then, not again at the next look.
            toldProcessed_.insert(entry.name);
        } else if (reason != tracked.shownReason) {
            tracked.shownReason = reason;
            events.push_back({WatchEventKind::Waiting, entry.name, reason, &entry});
        }
    }
    for (auto it = tracked_.begin(); it != tracked_.end();) {
        if (present.contains(it->first)) {
            ++it;
            continue;
        }
        // The event copies the name before erase destroys the key; erase then hands back the next
        // valid iterator.
        events.push_back({WatchEventKind::Gone, it->first, {}, nullptr});
        it = tracked_.erase(it);
    }
    std::erase_if(toldProcessed_, [&](const std::string& name) { return !present.contains(name); });
    return events;
}

// Releases with a gap are left out, since time alone cannot make them ready. Empty when nothing is
// merely settling.
std::optional<WallTime> WatchScheduler::nextSettleEnd() const
{
    std::optional<WallTime> earliest;
    for (const auto& [name, tracked] : tracked_) {
        if (!tracked.gap.empty())
            continue;
        const WallTime end = tracked.changedAt + settle_;
        if (!earliest || end < *earliest)
            earliest = end;
    }
    return earliest;
}

}
