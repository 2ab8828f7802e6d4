/*
 * Builds two comma-terminated extension lists and tests paths against them by substring search.
 * Each list is built on first use and then shared, so the returned references stay valid.
 */
#include "core/rows/extension_lists.h"

#include "core/rows/path_names.h"

#include <cstdio>

namespace quillon {
namespace {

// Both ends are included and numbers are padded with zeros: "r", 0, 30, 2 gives "r00," to "r30,".
std::string numberedEntries(const char* prefix, int first, int last, int width)
{
    std::string entries;
    // Fits four characters and the terminator; longer entries would be cut off.
    char entry[8];
    for (int number = first; number <= last; ++number) {
        std::snprintf(entry, sizeof entry, "%s%0*d,", prefix, width, number);
        entries += entry;
    }
    return entries;
}

}

const std::string& AcceptedExtensions()
{
    static const std::string list = "rar," + numberedEntries("r", 0, 30, 2) + "000,001,zip,";
    return list;
}

const std::string& VolumeExtensions()
{
    static const std::string list =
        "rar," + numberedEntries("r", 0, 99, 2) + numberedEntries("", 0, 120, 3) + numberedEntries("s", 0, 99, 2);
    return list;
}

bool InCommaList(std::string_view extension, std::string_view list)
{
    // An empty extension becomes a lone ",", which both lists contain; IsAcceptedExtension
    // therefore refuses it beforehand.
    std::string entry(extension);
    entry += ',';
    return list.find(entry) != std::string_view::npos;
}

bool IsAcceptedExtension(std::string_view path)
{
    std::string extension = ExtensionOf(path);
    return !extension.empty() && InCommaList(extension, AcceptedExtensions());
}

bool IsDroppable(std::string_view path)
{
    return IsFolder(path) || InCommaList(ExtensionOf(path), AcceptedExtensions());
}

bool IsVolumeExtension(std::string_view path)
{
    std::string extension = ExtensionOf(path);
    return extension.empty() || InCommaList(extension, VolumeExtensions());
}

}
