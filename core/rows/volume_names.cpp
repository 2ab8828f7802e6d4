#include "core/rows/volume_names.h"

#include "core/rows/path_names.h"

#include <algorithm>

namespace quillon {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Position of the last digit of the volume number in the file name: the last
// run of digits, or in names like "name.part2of5.rar" the run ending at a digit
// further left before the next ".", when the name has a dot before that run.
size_t volumeNumberEnd(std::string_view path, size_t nameStart)
{
    if (nameStart >= path.size())
        return nameStart;
    size_t last = path.size() - 1;
    while (last > nameStart && !isDigit(path[last]))
        --last;
    size_t scan = last;
    while (scan > nameStart && isDigit(path[scan]))
        --scan;
    while (scan > nameStart && path[scan] != '.') {
        if (isDigit(path[scan])) {
            size_t firstDot = path.find('.', nameStart);
            if (firstDot != std::string_view::npos && firstDot < scan)
                last = scan;
            break;
        }
        --scan;
    }
    return last;
}

}

FirstVolumeName FormFirstVolumeName(std::string_view volumePath, bool newNumbering)
{
    FirstVolumeName result{std::string(volumePath), 0};
    std::string& name = result.path;
    if (name.empty())
        return result;
    if (newNumbering) {
        size_t separator = name.rfind(kPathSeparator);
        size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
        char digit = '1';
        for (size_t i = std::min(volumeNumberEnd(name, nameStart), name.size() - 1); i > 0; --i) {
            if (isDigit(name[i])) {
                name[i] = digit;
                digit = '0';
            } else if (digit == '0') {
                result.volumeNumberStart = i + 1;
                break;
            }
        }
    } else {
        size_t separator = name.rfind(kPathSeparator);
        size_t dot = name.rfind('.');
        if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) {
            dot = name.size();
            name += '.';
        }
        name.replace(dot + 1, std::string::npos, "rar");
        result.volumeNumberStart = dot;
    }
    return result;
}

}
