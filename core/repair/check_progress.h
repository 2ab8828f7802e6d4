#pragma once

#include "core/repair/release_check.h"

#include <cstdint>

namespace quillon::repair {

// One stage's progress, passed on to the observer, and its abort question.
class CheckProgress {
public:
    CheckProgress(CheckObserver& observer, std::uint64_t total) : observer_(observer), total_(total) {}
    void add(std::uint64_t bytes)
    {
        done_ += bytes;
        observer_.onProgress(done_ < total_ ? done_ : total_, total_);
    }
    void addToTotal(std::uint64_t bytes) { total_ += bytes; }
    bool aborted() const { return observer_.abortRequested(); }

private:
    CheckObserver& observer_;
    std::uint64_t total_;
    std::uint64_t done_ = 0;
};

}
