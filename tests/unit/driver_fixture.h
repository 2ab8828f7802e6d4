// The driver with a host of its own: messages go into a queue that the test
// drains on its own thread, as the window thread would; workers are real
// threads, archives and folders are real.
#pragma once

#include "core/driver/driver.h"
#include "core/driver/message_queue.h"
#include "job_list_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

namespace quillon::test {

struct HostLine {
    std::string file;  // file lines only
    std::string text;
    int kind = 0;
};

// Records what the driver asks of its host. Jobs run on a worker thread, so messages go through
// the queue and info lines are added under a mutex. The other records are mostly plain members, to
// be read once runUntilListDone has joined the worker.
class QueueHost : public DriverHost {
public:
    void post(EngineMessage message) override { queue_.post(message); }
    void startWorker(std::function<void()> job) override
    {
        ++workersStarted;
        worker_.start(std::move(job));
    }
    void addLine(std::string_view file, std::string_view text, int kind, bool) override
    {
        // Lines can come from the worker as well as from the test's thread. The views are copied
        // into strings, as the text behind them need not outlive the call.
        std::lock_guard lock(mutex_);
        lines.push_back({std::string(file), std::string(text), kind});
    }
    std::optional<std::string> askPassword(const PasswordDialogRequest& request) override
    {
        // Each request is kept, also one that gets no answer. Answers are used up from the front;
        // once they run out the prompt returns nullopt, so a test with no answers set has every
        // prompt declined.
        prompts.push_back(request);
        if (answers.empty())
            return std::nullopt;
        std::string answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    void showError(const std::string& text) override { errors.push_back(text); }
    void beginRun() override { ++runsBegun; }
    void endRun() override { ++runsEnded; }
    void focusJobList() override {}
    void closePopupMenu() override {}
    void hideBigReports() override {}
    void errorReportChanged() override { ++errorReportsShown; }
    void showCleanupReports() override {}
    void showAllInfoLines() override
    {
        ++allLinesShown;
        // The hook is optional, and calling an empty std::function would throw.
        if (onAllLinesShown)
            onAllLinesShown();
    }
    void clearInfoLines() override { ++infoClears; }
    void startProgressTimers() override { timers.push_back("start"); }
    void stopProgressTimers() override { timers.push_back("stop"); }
    void resumeProgressTimers() override { timers.push_back("resume"); }
    void setTaskbarOverlay(TaskbarOverlay) override {}
    void setTaskbarProgress(int percent) override { taskbarProgress.push_back(percent); }
    void clearTaskbarProgress() override { taskbarProgress.push_back(-1); }
    void updateTraySummary() override {}
    bool hiddenInTray() const override { return inTray; }
    void restoreWindow() override { ++restored; }
    void closeProgram() override { ++closed; }

    // Hands the queued messages to the driver until the list has ended;
    // `onMessage` runs after each one, as a user acting between messages.
    void runUntilListDone(Driver& driver, const std::function<void(const EngineMessage&)>& onMessage = {})
    {
        for (;;) {
            // The wait is limited, so a driver that never ends its list fails the test instead of
            // hanging it.
            std::optional<EngineMessage> message = queue_.next(std::chrono::seconds(60));
            // A failed ASSERT returns from this function only: the calling test goes on, and the
            // worker has not been joined.
            ASSERT_TRUE(message) << "no message within a minute";
            driver.handle(*message);
            // Recorded after the driver has dealt with it and before the callback, so onMessage
            // sees the new state and finds the message as the last entry.
            handled.push_back(*message);
            if (onMessage)
                onMessage(*message);
            // Tested after the callback, which therefore gets to see ListDone as well.
            if (message->id == EngineMessageId::ListDone)
                break;
        }
        // After this no job is running, so the test can read the recorded lines without the mutex.
        worker_.join();
    }

    // Reads the lines without locking, so call it only while no worker is running.
    std::vector<std::string> linesOfKind(int kind) const
    {
        std::vector<std::string> texts;
        for (const HostLine& line : lines)
            if (line.kind == kind)
                texts.push_back(line.text);
        return texts;
    }

    std::vector<HostLine> lines;
    std::vector<EngineMessage> handled;
    std::vector<PasswordDialogRequest> prompts;
    std::vector<std::string> answers;
    std::vector<std::string> errors;
    std::vector<std::string> timers;
    // Atomic, so that it can be counted up from a worker without the mutex.
    std::atomic<int> errorReportsShown{0};
    // -1 for the no-progress state.
    std::vector<int> taskbarProgress;
    bool inTray = false;
    int workersStarted = 0;
    int runsBegun = 0;
    int runsEnded = 0;
    int allLinesShown = 0;
    std::function<void()> onAllLinesShown;
    int infoClears = 0;
    int restored = 0;
    int closed = 0;

private:
    std::mutex mutex_;
    MessageQueue queue_;
    // Declared last and so destroyed first, while the queue and the mutex still exist.
    WorkerThread worker_;
};

struct DriverFixture : JobListFixture {
    DriverFixture() { settings.DeleteToRecycleBin = 0; }

    QueueHost host;
    // Declared after host, which it refers to: host is built before the driver and outlives it.
    // The list comes from the base class and exists even earlier.
    Driver driver{list, host};
};

}
