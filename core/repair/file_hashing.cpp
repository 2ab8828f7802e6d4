/*
 * Hashes a list of files on several threads while the calling thread reports progress. The threads
 * take paths by a shared counter and add the bytes they read to a SharedReading. The caller wakes
 * at intervals, passes the growth on to its CheckProgress and turns an abort there into the stop
 * flag the threads poll. Only the calling thread touches the CheckProgress, whose counters are not
 * synchronized.
 */
#include "core/repair/file_hashing.h"

#include "core/repair/target_names.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace quillon::repair {
namespace {

constexpr std::size_t kHashingMemory = 64 << 20;
// How often the calling thread passes the threads' bytes on and asks about an abort.
constexpr std::chrono::milliseconds kReportEvery{50};

// The hashing threads' side: the bytes they have read, and the stop the
// calling thread sets for them.
class SharedReading : public ReadingProgress {
public:
    void add(std::uint64_t bytes) override { read_.fetch_add(bytes, std::memory_order_relaxed); }
    bool aborted() const override { return stop_.load(std::memory_order_relaxed); }
    std::uint64_t read() const { return read_.load(std::memory_order_relaxed); }
    void stop() { stop_.store(true, std::memory_order_relaxed); }

private:
    std::atomic<std::uint64_t> read_{0};
    std::atomic<bool> stop_{false};
};

FileHash HashFile(const std::string& path, SharedReading& reading)
{
    FileHash hash;
    Md5 md5;
    hash.outcome = ReadWholeFile(path, reading, [&](const char* data, std::size_t size) {
        md5.update(data, size);
        hash.size += size;
    });
    if (hash.outcome == ReadOutcome::Done)
        hash.md5 = md5.finish();
    return hash;
}

std::size_t ThreadCount(std::size_t files)
{
    // hardware_concurrency may return 0, hence the floor of one. With 8 cores and 3 files at most
    // 3 threads run; an empty list starts none, and the wait below ends at once.
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min({cores, files, kHashingMemory / kWholeFilePiece});
}

}

std::optional<std::vector<FileHash>> HashFiles(const std::vector<std::string>& paths, CheckProgress& progress)
{
    for (const std::string& path : paths)
        progress.addToTotal(SizeOfFile(path).value_or(0));
    std::vector<FileHash> hashes(paths.size());
    SharedReading reading;
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    const std::size_t threadCount = ThreadCount(paths.size());
    std::size_t running = threadCount;

    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < threadCount; ++t) {
        threads.emplace_back([&] {
            while (!reading.aborted()) {
                // Each index goes to one thread only, so results are written without a lock; the
                // joins make them visible to the caller.
                const std::size_t i = next.fetch_add(1);
                if (i >= paths.size())
                    break;
                hashes[i] = HashFile(paths[i], reading);
            }
            std::lock_guard lock(mutex);
            --running;
            finished.notify_one();
        });
    }
    std::uint64_t passedOn = 0;
    bool done = false;
    while (!done) {
        {
            std::unique_lock lock(mutex);
            done = finished.wait_for(lock, kReportEvery, [&] { return running == 0; });
        }
        // Read after the wait, so the last round, with no thread running, still passes on the
        // remaining bytes. Readings of 100 and then 250 add 100 and 150.
        const std::uint64_t read = reading.read();
        progress.add(read - passedOn);
        passedOn = read;
        if (progress.aborted())
            reading.stop();
    }
    for (std::thread& thread : threads)
        thread.join();
    if (reading.aborted())
        return std::nullopt;
    return hashes;
}

}
