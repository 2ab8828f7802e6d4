#pragma once

#include "core/repair/release_check.h"

#include <cstdint>

namespace quillon::repair {

// Where a long reading counts its bytes and asks whether to stop.
class ReadingProgress {
public:
    virtual void add(std::uint64_t bytes) = 0;
    virtual bool aborted() const = 0;

protected:
    ~ReadingProgress() = default;
};

// One stage's progress, passed on to the observer, and its abort question.
class CheckProgress final : public ReadingProgress {
public:
    CheckProgress(CheckObserver& observer, std::uint64_t total) : observer_(observer), total_(total) {}
    void add(std::uint64_t bytes) override
    {
        done_ += bytes;
        observer_.onProgress(done_ < total_ ? done_ : total_, total_);
    }
    void addToTotal(std::uint64_t bytes) { total_ += bytes; }
    bool aborted() const override { return observer_.abortRequested(); }

private:
    CheckObserver& observer_;
    std::uint64_t total_;
    std::uint64_t done_ = 0;
};

}
