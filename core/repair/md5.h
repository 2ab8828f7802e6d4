#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quillon::repair {

using Md5Digest = std::array<std::uint8_t, 16>;

// MD5 in pieces: PAR2 names files, blocks and packets by their MD5.
class Md5 {
public:
    Md5();
    void update(const void* data, std::size_t size);
    Md5Digest finish();

private:
    void block(const std::uint8_t* data);

    std::uint32_t state_[4];
    std::uint64_t length_ = 0;
    std::uint8_t pending_[64];
    std::size_t pendingSize_ = 0;
};

Md5Digest Md5Of(const void* data, std::size_t size);

}
