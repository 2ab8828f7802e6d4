#pragma once

// The folder "?QuickExtractTo?" extracts into, and the name the context menu
// shows for it. Header-only and free of the engine, so that the 32-bit
// context-menu extension, which links nothing of core, names exactly the
// folder the quick extraction makes.

#include <cstddef>
#include <string_view>

namespace quillon {
namespace quick_extract_to {

template <class Char>
constexpr bool IsBlank(Char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

template <class Char>
constexpr std::basic_string_view<Char> Trimmed(std::basic_string_view<Char> text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The text before the last ".", trimmed; empty without a ".".
template <class Char>
constexpr std::basic_string_view<Char> WithoutLastExtension(std::basic_string_view<Char> path)
{
    const std::size_t dot = path.rfind(Char('.'));
    return dot == std::basic_string_view<Char>::npos ? std::basic_string_view<Char>() : Trimmed(path.substr(0, dot));
}

template <class Char>
constexpr bool EndsWithIgnoringCase(std::basic_string_view<Char> text, std::string_view lowerTail)
{
    if (text.size() < lowerTail.size())
        return false;
    text.remove_prefix(text.size() - lowerTail.size());
    for (std::size_t i = 0; i < lowerTail.size(); ++i) {
        const Char c = text[i];
        const Char lower = c >= Char('A') && c <= Char('Z') ? Char(c - Char('A') + Char('a')) : c;
        if (lower != Char(lowerTail[i]))
            return false;
    }
    return true;
}

// ".part", one to four digits and ".rar" at the end, in any letter case.
template <class Char>
constexpr bool EndsInPartVolume(std::basic_string_view<Char> path)
{
    if (!EndsWithIgnoringCase(path, ".rar"))
        return false;
    path.remove_suffix(4);
    std::size_t digits = 0;
    while (digits < 4 && digits < path.size() && path[path.size() - 1 - digits] >= Char('0') &&
           path[path.size() - 1 - digits] <= Char('9'))
        ++digits;
    path.remove_suffix(digits);
    return digits > 0 && EndsWithIgnoringCase(path, ".part");
}

template <class Char>
constexpr std::basic_string_view<Char> Folder(std::basic_string_view<Char> archivePath)
{
    std::basic_string_view<Char> folder = WithoutLastExtension(archivePath);
    if (EndsInPartVolume(archivePath))
        folder = WithoutLastExtension(folder);
    return folder;
}

template <class Char>
constexpr std::basic_string_view<Char> LastComponent(std::basic_string_view<Char> path)
{
    for (std::size_t i = path.size(); i > 0; --i) {
        if (path[i - 1] == Char('\\') || path[i - 1] == Char('/'))
            return path.substr(i);
    }
    return path;
}

}

// The archive path without its extension, then without blanks around it; a
// ".partN.rar" volume (one to four digits) loses the ".partN" as well, so
// every volume of a set names one folder. Empty for a path without ".".
// D:\dl\Movie.2010.part03.rar gives D:\dl\Movie.2010.
constexpr std::string_view QuickExtractToFolder(std::string_view archivePath)
{
    return quick_extract_to::Folder(archivePath);
}
constexpr std::wstring_view QuickExtractToFolder(std::wstring_view archivePath)
{
    return quick_extract_to::Folder(archivePath);
}

// The last component of that folder (after its last "\" or "/"): what the
// context menu's "Quick extract to" entry names.
constexpr std::string_view QuickExtractToFolderName(std::string_view archivePath)
{
    return quick_extract_to::LastComponent(QuickExtractToFolder(archivePath));
}
constexpr std::wstring_view QuickExtractToFolderName(std::wstring_view archivePath)
{
    return quick_extract_to::LastComponent(QuickExtractToFolder(archivePath));
}

}
