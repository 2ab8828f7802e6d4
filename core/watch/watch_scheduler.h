#pragma once

#include "core/watch/processed_releases.h"
#include "core/watch/watch_entries.h"

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quillon::watch {

enum class WatchEventKind {
    Found,        // a release not seen before
    Waiting,      // not to be processed yet; `text` says why (told again only when the reason changes)
    Ready,        // whole and settled: process it now
    Processed,    // done before, and its files have not grown since; `text` is the result then
    Gone,         // a release waiting was renamed or deleted: forgotten
};

struct WatchEvent {
    WatchEventKind kind;
    std::string name;
    std::string text;
    const WatchEntry* entry = nullptr;  // into the listing the poll was given
};

// The one line an event shows, without its time ("waiting X: volume 2 missing").
std::string EventText(const WatchEvent& event);

// Decides, poll by poll, when each release of the watched folder is processed:
// once every part it names is there and none of its files has changed for
// the settle time.
class WatchScheduler {
public:
    using GapOf = std::function<std::string(const WatchEntry&)>;

    WatchScheduler(std::chrono::seconds settle, ProcessedReleases& processed)
        : settle_(settle), processed_(processed) {}

    // One look at the folder at `now`. A release's parts are judged (gapOf)
    // only when its files have changed since they were last judged. Ready
    // releases are forgotten here; the caller processes them and tells
    // `processed_`.
    std::vector<WatchEvent> poll(const std::vector<WatchEntry>& entries, WallTime now, const GapOf& gapOf);

    // The earliest moment a release waiting only to settle will have settled.
    std::optional<WallTime> nextSettleEnd() const;

private:
    struct Tracked {
        ReleaseSnapshot snapshot;
        WallTime seenAt{};     // the last poll that looked at it
        WallTime changedAt{};  // since when it has looked as it does
        bool changedSinceFound = false;
        std::string gap;
        std::string shownReason;
    };

    const std::chrono::seconds settle_;
    ProcessedReleases& processed_;
    std::map<std::string, Tracked> tracked_;
    std::set<std::string> toldProcessed_;
};

}
