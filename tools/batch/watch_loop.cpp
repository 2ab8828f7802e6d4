/*
 * Polls one folder and processes each release the scheduler reports as ready, until the stop flag
 * is set or a row is stopped. Each look lists the folder, drops vanished names from the remembered
 * releases and asks the scheduler for events. A ready release goes through RunJobs, and its result
 * is then written to a state file, which is read again at the next start. Everything happens on
 * one thread, so no look takes place while a release is being processed.
 */
#include "tools/batch/watch_loop.h"

#include "core/watch/watch_scheduler.h"
#include "platform/local_time.h"
#include "platform/settings_folder.h"
#include "platform/utf8_path.h"
#include "tools/batch/job_run.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

namespace quillon::batch {
namespace {

using Clock = std::chrono::system_clock;

void Print(const std::string& line)
{
    std::cout << TimeStamp() << line << '\n';
}

std::string AbsoluteFolder(const std::string& folder)
{
    std::error_code error;
    const std::filesystem::path absolute =
        std::filesystem::absolute(platform::PathFromUtf8(folder), error);
    if (error)
        return folder;
    std::string path = platform::Utf8OfPath(absolute.lexically_normal());
    // Trailing separators go, so "in" and "in/" lead to the same state file. A lone "/" and a
    // drive root such as "C:\" keep theirs, as they would mean something else without it.
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\') && path[path.size() - 2] != ':')
        path.pop_back();
    return path;
}

// Sleeps until `until`, looking at the flag ten times a second.
void WaitUntil(Clock::time_point until, const std::atomic<bool>& stop)
{
    // A wait of 250 ms sleeps 100, 100 and about 50. If the time passes between the test and the
    // subtraction, the negative duration returns at once.
    while (!stop && Clock::now() < until)
        std::this_thread::sleep_for(std::min<Clock::duration>(until - Clock::now(), std::chrono::milliseconds(100)));
}

class Watch {
public:
    // The members are initialised in the order they are declared, and each step uses earlier ones:
    // the folder gives the state file, the file gives the remembered releases, and the scheduler
    // is built with those.
    Watch(const BatchOptions& options, const std::atomic<bool>& stop)
        : options_(options), stop_(stop), folder_(AbsoluteFolder(*options.watch)),
          stateFile_(watch::StateFileFor(platform::SettingsFolder(), folder_)),
          processed_(watch::ProcessedReleases::parse(watch::ReadStateFile(stateFile_))),
          scheduler_(std::chrono::seconds(options.settleSeconds), processed_), reader_(folder_)
    {
    }

    int run()
    {
        if (!options_.quiet)
            Print("watching " + folder_ + " (processed releases are remembered in " + stateFile_ + ")");
        while (!stop_) {
            const Clock::time_point now = Clock::now();
            const watch::WatchListing listing = reader_.list();
            // An unreadable folder never reaches handle(), where its empty listing would make
            // every remembered release look gone.
            if (!tellReadable(listing))
                WaitUntil(now + interval(), stop_);
            else if (!handle(listing, now))
                break;
            else
                WaitUntil(nextLook(now), stop_);
        }
        return 0;
    }

private:
    std::chrono::seconds interval() const { return std::chrono::seconds(options_.intervalSeconds); }

    // Wakes early when a release settles before the next regular look. With an interval of 5
    // seconds and a look at 12:00:00, a settle ending at 12:00:03 brings the next look forward to
    // 12:00:03.
    Clock::time_point nextLook(Clock::time_point lastLook) const
    {
        const Clock::time_point regular = lastLook + interval();
        const std::optional<Clock::time_point> settled = scheduler_.nextSettleEnd();
        return settled && *settled < regular ? *settled : regular;
    }

    // Tells once when the folder cannot be read and when it can again.
    bool tellReadable(const watch::WatchListing& listing)
    {
        const std::string problem = listing.readable ? std::string() : "cannot read " + folder_ + ": " + listing.failure;
        // Compares the text and not just the state, so a changed reason is printed too, while the
        // same one is not repeated at each look.
        if (problem != shownProblem_) {
            Print(problem.empty() ? "reading " + folder_ + " again" : problem);
            shownProblem_ = problem;
        }
        return listing.readable;
    }

    // False once a row was stopped.
    bool handle(const watch::WatchListing& listing, Clock::time_point now)
    {
        std::set<std::string> names;
        for (const watch::WatchEntry& entry : listing.entries)
            names.insert(entry.name);
        // The state file is rewritten only when this changed something, not at every look.
        if (processed_.keepOnly(names))
            save();
        const auto events = scheduler_.poll(listing.entries, now,
                                            [this](const watch::WatchEntry& entry) { return reader_.gapOf(entry); });
        for (const watch::WatchEvent& event : events) {
            if (event.kind != watch::WatchEventKind::Ready) {
                if (!options_.quiet)
                    Print(watch::EventText(event));
                continue;
            }
            // The flag is tested before each release, so a stop between two ready releases does
            // not start the second.
            if (stop_ || !process(*event.entry))
                return false;
        }
        return true;
    }

    // False when the row was stopped.
    bool process(const watch::WatchEntry& entry)
    {
        if (!options_.quiet)
            Print(watch::EventText({watch::WatchEventKind::Ready, entry.name, {}, &entry}));
        // Stays the result when RunJobs makes no row of the path; the release is then remembered
        // under it like any other.
        std::string result = "Not added";
        bool stopped = false;
        JobRunSettings run{firstRun_, options_.quiet, TimeStamp};
        // Cleared before the run, so the notice about unreadable passwords can appear only with
        // the first release, although the settings are loaded anew for each.
        firstRun_ = false;
        RunJobs(options_, {entry.rowPath}, run, stop_, [&](const CListItem& row) {
            // The first line of a result has the time; its entries are indented below it.
            for (const std::string& line : ResultLines(row)) {
                if (line.starts_with("  "))
                    std::cout << line << '\n';
                else
                    Print(line);
            }
            result = row.StatusDisplay();
            stopped = ExitCodeFor(row) == 3;
        });
        // A stopped release is not remembered, so no result is recorded for work that did not
        // finish.
        if (stopped)
            return false;
        // The snapshot is taken after the run, because extraction and cleanup may have changed the
        // release's own files.
        processed_.remember(entry.name, snapshotAfter(entry), result);
        save();
        return true;
    }

    // The release as processing left it: what is remembered.
    watch::ReleaseSnapshot snapshotAfter(const watch::WatchEntry& entry) const
    {
        if (!entry.folder)
            return watch::SnapshotOfFiles(folder_, entry.files);
        // When no snapshot of the folder can be had any more, the one from the listing is used.
        return watch::SnapshotOfFolder(entry.rowPath).value_or(entry.snapshot);
    }

    void save()
    {
        // A failed write does not end the watch; processed_ still holds the releases in memory.
        if (!watch::WriteStateFile(stateFile_, processed_.text(folder_)))
            Print("cannot write " + stateFile_ + ": the releases processed are remembered until the watch ends");
    }

    // Both references are borrowed from the caller and must outlive the watch.
    const BatchOptions& options_;
    const std::atomic<bool>& stop_;
    const std::string folder_;
    const std::string stateFile_;
    watch::ProcessedReleases processed_;
    watch::WatchScheduler scheduler_;
    watch::WatchFolder reader_;
    // The problem last printed, empty while the folder can be read.
    std::string shownProblem_;
    bool firstRun_ = true;
};

}

std::string TimeStamp()
{
    const std::tm local = platform::LocalTime(Clock::to_time_t(Clock::now()));
    char text[32];
    // The text takes 20 characters and a terminating null, which fits in the 32 bytes.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S ", &local);
    return text;
}

int WatchFolderUntilStopped(const BatchOptions& options, const std::atomic<bool>& stop)
{
    // Flushes after each output, so lines appear at once even when standard output is a pipe or a
    // file.
    std::cout << std::unitbuf;
    return Watch(options, stop).run();
}

}
