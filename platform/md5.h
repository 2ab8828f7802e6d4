#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace quillon::platform {

using Md5Digest = std::array<std::uint8_t, 16>;

// MD5 in pieces, computed by the system's cryptography library.
class Md5 {
public:
    Md5();
    ~Md5();
    Md5(Md5&&) noexcept;
    Md5& operator=(Md5&&) noexcept;

    void update(const void* data, std::size_t size);
    // The digest of everything passed in; the object is spent afterwards.
    Md5Digest finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

Md5Digest Md5Of(const void* data, std::size_t size);

}
