/*
 * Asks Windows how many bytes the calling user may still write on the volume that holds a folder,
 * which a quota can make smaller than the volume's free space; a failed query gives no value.
 */
#include "platform/free_space.h"

#include "platform/text.h"

#include <windows.h>

namespace quillon::platform {

std::optional<std::uint64_t> FreeSpaceOf(std::string_view folder)
{
    // A share (\\server\share) is named with its trailing backslash.
    std::wstring path = toWide(folder);
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/')
        path += L'\\';
    ULARGE_INTEGER available{};
    if (!GetDiskFreeSpaceExW(path.c_str(), &available, nullptr, nullptr))
        return std::nullopt;
    return available.QuadPart;
}

}
