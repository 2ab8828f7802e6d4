#pragma once

#include "core/driver/engine_messages.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace quillon {

// The driver's messages for hosts without a window: posted from any thread,
// taken in order on the thread that plays the window thread.
class MessageQueue {
public:
    void post(EngineMessage message)
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(message);
        wake_.notify_one();
    }

    // The next message, or nothing once the time has passed.
    std::optional<EngineMessage> next(std::chrono::steady_clock::duration wait)
    {
        std::unique_lock lock(mutex_);
        if (!wake_.wait_for(lock, wait, [this] { return !queue_.empty(); }))
            return std::nullopt;
        EngineMessage message = queue_.front();
        queue_.pop_front();
        return message;
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<EngineMessage> queue_;
};

// The one worker thread of the driver: a new job waits for the previous
// one, which has already posted its last message.
class WorkerThread {
public:
    WorkerThread() = default;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    ~WorkerThread() { join(); }

    void start(std::function<void()> job)
    {
        join();
        thread_ = std::thread(std::move(job));
    }

    void join()
    {
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::thread thread_;
};

}
