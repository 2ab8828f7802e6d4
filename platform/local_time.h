#pragma once

#include <ctime>

namespace quillon::platform {

// The local calendar time of a moment, safe on any thread.
inline std::tm LocalTime(std::time_t moment)
{
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &moment);
#else
    localtime_r(&moment, &local);
#endif
    return local;
}

}
