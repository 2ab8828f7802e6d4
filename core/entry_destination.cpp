/*
 * Turns the name of an archive entry into a path below a given folder, or refuses it. The name is
 * split at both kinds of slash, and each component is trimmed and judged; a single bad component
 * refuses the whole name. The judging is the same on every platform, and only the building of the
 * path differs. The folder itself is taken as given.
 */
#include "core/entry_destination.h"

#include "core/rows/path_names.h"
#include "platform/paths.h"

#include <array>

namespace quillon {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Windows drops trailing spaces and dots from every path component.
std::string_view TrimmedComponent(std::string_view component)
{
    // A component of only dots and blanks comes back empty, which is how the caller recognises
    // "..".
    size_t end = component.find_last_not_of(" .");
    return end == std::string_view::npos ? std::string_view() : component.substr(0, end + 1);
}

// Windows opens a device for these base names, with any extension and in any
// case; the superscript digits are ¹, ² and ³ in UTF-8.
bool IsReservedDeviceName(std::string_view trimmed)
{
    // Cut at the first dot, not the last, so "nul.tar.gz" is judged as "nul". Blanks before the
    // dot go as well: "con .txt" gives "con".
    std::string_view base = trimmed.substr(0, trimmed.find('.'));
    base = base.substr(0, base.find_last_not_of(' ') + 1);
    const std::string upper = [&] {
        std::string text(base);
        // Only ASCII letters are raised; UTF-8 bytes stay intact for the superscript comparison
        // below.
        for (char& c : text) {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        }
        return text;
    }();
    static constexpr std::array<std::string_view, 4> kPlain{"CON", "PRN", "AUX", "NUL"};
    static constexpr std::array<std::string_view, 2> kConsole{"CONIN$", "CONOUT$"};
    for (std::string_view name : kPlain) {
        if (upper == name)
            return true;
    }
    for (std::string_view name : kConsole) {
        if (upper == name)
            return true;
    }
    if (!upper.starts_with("COM") && !upper.starts_with("LPT"))
        return false;
    // Exactly one digit must follow: "COM1" is reserved, while "COM10" and plain "COM" are not.
    std::string_view number = std::string_view(upper).substr(3);
    return (number.size() == 1 && number[0] >= '0' && number[0] <= '9')
        || number == "\xC2\xB9" || number == "\xC2\xB2" || number == "\xC2\xB3";
}

}

std::optional<std::string> EntryDestination(std::string_view folder, std::string_view entryName)
{
    if (entryName.empty() || IsSeparator(entryName.front()) || entryName.find(':') != std::string_view::npos)
        return std::nullopt;

    std::string destination(folder);
    // Runs on all platforms for its refusals, though only Windows builds the path here. There
    // "a//b. /c" adds a, b and c.
    for (size_t start = 0; start < entryName.size();) {
        size_t end = start;
        while (end < entryName.size() && !IsSeparator(entryName[end]))
            ++end;
        std::string_view component = entryName.substr(start, end - start);
        start = end + 1;
        // Doubled or trailing separators leave empty components, which are skipped rather than
        // refused.
        if (component.empty())
            continue;
        std::string_view trimmed = TrimmedComponent(component);
        if (trimmed.empty() || IsReservedDeviceName(trimmed))
            return std::nullopt;
        if constexpr (platform::kWindowsPathRules) {
            // An empty folder gets no separator, which would otherwise turn a relative result into
            // a rooted one.
            if (!destination.empty() && destination.back() != kPathSeparator)
                destination += kPathSeparator;
            destination += trimmed;
        }
    }
    if constexpr (!platform::kWindowsPathRules) {
        // Elsewhere a backslash, a trailing dot or a blank is part of the name.
        if (!destination.empty() && destination.back() != kPathSeparator)
            destination += kPathSeparator;
        destination += entryName;
    }
    return destination;
}

std::string InvalidEntryNameMessage(std::string_view entryName)
{
    return "ERROR: Invalid file name " + std::string(entryName);
}

}
