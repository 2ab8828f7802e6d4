/*
 * Checks that an entry name accepted by EntryDestination cannot lead out of the extract-to folder,
 * first by the text of the path and then by its normalized form; a refused name passes at once.
 */
#include "fuzz_targets.h"

#include "core/entry_destination.h"
#include "core/rows/path_names.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace quillon::fuzz {

bool EntryName(const uint8_t* data, size_t size)
{
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    const std::string folder = std::string(1, kPathSeparator) + "out";
    InvalidEntryNameMessage(name);
    const std::optional<std::string> destination = EntryDestination(folder, name);
    if (!destination)
        return true;
    // An accepted name lands below the folder, whatever it holds.
    if (!destination->starts_with(folder + kPathSeparator) || destination->size() <= folder.size() + 1)
        return false;
    if (name.find(':') != std::string_view::npos || name.front() == '/' || name.front() == '\\')
        return false;
    // Normalizing resolves the dots that the prefix test lets through: "/out/a/../../b" becomes
    // "/b", which is "../b" relative to "/out".
    const std::filesystem::path relative =
        std::filesystem::path(*destination).lexically_normal().lexically_relative(folder);
    return !relative.empty() && *relative.begin() != ".." && *relative.begin() != ".";
}

}
