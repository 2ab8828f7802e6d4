/*
 * Reduces runs of separators to one, keeps the leading pair of a network path, and ends bare
 * drives and network paths with a separator.
 */
#include "core/rows/extract_to_folder.h"

#include "core/rows/path_names.h"

namespace quillon {

std::string NormalizeExtractTo(std::string_view folder)
{
    const std::string networkPrefix(2, kPathSeparator);
    const bool network = folder.starts_with(networkPrefix);

    std::string normalized = network ? networkPrefix : std::string();
    for (char c : folder.substr(network ? 2 : 0)) {
        // The network prefix already ends with a separator, so a third one is dropped.
        if (c == kPathSeparator && normalized.ends_with(kPathSeparator))
            continue;
        normalized += c;
    }
    if (platform::IsBareDrive(normalized))
        normalized += kPathSeparator;
    if (network && !normalized.ends_with(kPathSeparator))
        normalized += kPathSeparator;
    return normalized;
}

}
