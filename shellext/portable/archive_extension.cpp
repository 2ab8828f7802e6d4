/*
 * Cuts the extension off a path and searches for it, lower-cased and with its comma, in the list
 * of archive extensions.
 */
#include "shellext/portable/archive_extension.h"

#include <string>

namespace quillon::shellext {

std::wstring_view extensionOf(std::wstring_view path)
{
    const size_t separator = path.find_last_of(L"\\/");
    const size_t dot = path.rfind(L'.');
    // A dot before the last separator belongs to a folder: "C:\a.b\file" has no extension.
    if (dot == std::wstring_view::npos || (separator != std::wstring_view::npos && dot < separator))
        return {};
    return path.substr(dot + 1);
}

bool hasArchiveExtension(std::wstring_view path)
{
    const std::wstring_view extension = extensionOf(path);
    if (extension.empty())
        return false;
    std::wstring probe;
    // Only A to Z are lowered, whatever the locale: "ZIP" becomes "zip".
    for (wchar_t c : extension)
        probe += (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
    probe += L',';
    return kArchiveExtensions.find(probe) != std::wstring_view::npos;
}

}
