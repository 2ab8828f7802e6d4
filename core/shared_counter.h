#pragma once

#include <atomic>
#include <cstdint>

namespace quillon {

// A counter a worker thread adds to while the window thread reads it for
// progress. Copies take the current value, so records holding one stay plain
// values in growable arrays.
class SharedCounter {
public:
    SharedCounter() = default;
    SharedCounter(const SharedCounter& other) : value_(other.load()) {}
    SharedCounter& operator=(const SharedCounter& other)
    {
        store(other.load());
        return *this;
    }

    uint64_t load() const { return value_.load(std::memory_order_relaxed); }
    void store(uint64_t value) { value_.store(value, std::memory_order_relaxed); }
    void add(uint64_t amount) { value_.fetch_add(amount, std::memory_order_relaxed); }

private:
    std::atomic<uint64_t> value_{0};
};

}
