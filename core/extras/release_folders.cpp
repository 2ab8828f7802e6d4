/*
 * Searches a lower-cased copy of a path for a folder name between separators, then cuts that name
 * out of the original path.
 */
#include "core/extras/release_folders.h"

#include "core/rows/path_names.h"

#include <string>

namespace quillon {

std::size_t FindReleaseFolder(std::string_view path, std::span<const std::string_view> names)
{
    const std::string lower = LowerCase(path);
    for (const std::string_view name : names) {
        // Only the path is lower-cased, so the names must be lower case already.
        const std::string part = kPathSeparator + std::string(name) + kPathSeparator;
        if (const std::size_t position = lower.find(part); position != std::string::npos)
            return position;
    }
    return std::string_view::npos;
}

std::string_view ReleaseFolderName(std::string_view path, std::size_t position)
{
    const std::size_t start = position + 1;
    // With "/" as separator, position 1 in "a/Subs/b" gives start 2 and end 6, hence "Subs".
    const std::size_t end = path.find(kPathSeparator, start);
    return path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

}
