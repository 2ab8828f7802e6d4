/*
 * Builds two small pieces of report text: a number with its ordinal suffix, and a path shortened
 * to what follows its base folder.
 */
#include "core/driver/password_texts.h"

#include "core/rows/path_names.h"

namespace quillon {

std::string Ordinal(int number)
{
    const char* suffix = number == 1 ? "st" : number == 2 ? "nd" : number == 3 ? "rd" : "th";
    return std::to_string(number) + suffix;
}

std::string RelativeName(std::string_view path, std::string_view base)
{
    if (base.empty() || path.find(base) == std::string_view::npos)
        return std::string(path);
    const bool driveRoot = base.size() == 3 && base[1] == ':' && base[2] == kPathSeparator;
    // For the base C:\out the cut is 6 + 1, so C:\out\a.rar gives a.rar.
    size_t cut = base.size();
    if (!driveRoot && !base.ends_with(kPathSeparator))
        ++cut;
    return cut < path.size() ? std::string(path.substr(cut)) : std::string();
}

}
