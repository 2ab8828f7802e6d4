#pragma once

#include "platform/block_file.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillon::rar {

// The bytes of a file at a place, read through a window that moves on only
// when a header lies outside it. Headers of small files lie close together:
// one read brings in hundreds.
class HeaderWindow {
public:
    static constexpr std::size_t kWindowBytes = 64 * 1024;

    explicit HeaderWindow(platform::BlockFile& file) : file_(file) {}

    // Exactly `size` bytes from `offset`; nothing when the file ends first
    // or the read fails (then `failed` is set).
    std::optional<std::string_view> bytes(std::uint64_t offset, std::size_t size)
    {
        if (offset < start_ || offset - start_ > window_.size() || window_.size() - (offset - start_) < size) {
            window_.resize(std::max(kWindowBytes, size));
            const std::int64_t got = file_.readAt(offset, window_.data(), window_.size());
            failed_ = failed_ || got < 0;
            window_.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
            start_ = offset;
            if (window_.size() < size)
                return std::nullopt;
        }
        return std::string_view(window_).substr(static_cast<std::size_t>(offset - start_), size);
    }

    bool failed() const { return failed_; }

private:
    platform::BlockFile& file_;
    std::string window_;
    std::uint64_t start_ = 0;
    bool failed_ = false;
};

}
