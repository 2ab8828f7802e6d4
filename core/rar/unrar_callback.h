#pragma once

#include <cstdint>
#include <string>

namespace quillon {

// Receives the events of a `RarJob` (codes in rar_codes.h) on the thread
// that runs the job. A 64-bit quantity travels as `low` and `high` halves.
class CUnrarCallback {
public:
    virtual ~CUnrarCallback() = default;
    virtual void OnEvent(int code, std::string text1, std::uint32_t low, std::uint32_t high, std::string text2,
        std::uint32_t spare, std::string text3) = 0;
    // Nonzero when the user asked to stop.
    virtual int IsAbortRequested() = 0;
    virtual void SetHeaderCheckMode(bool on) = 0;
};

inline std::uint64_t JoinHalves(std::uint32_t low, std::uint32_t high)
{
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

}
