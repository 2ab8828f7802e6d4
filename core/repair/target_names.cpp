/*
 * Checks a name before it is joined to a folder, builds the joined path, and asks for the size of
 * the file there. PathInFolder does not check the name itself, so IsPlainFileName has to come
 * first.
 */
#include "core/repair/target_names.h"

#include "platform/paths.h"
#include "platform/utf8_path.h"

namespace quillon::repair {

bool IsPlainFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name) {
        // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and
        // would count as control characters.
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20)
            return false;
    }
    // Windows drops trailing dots and blanks, so "..." or ".. " would name
    // the parent there.
    if (platform::kWindowsPathRules && name.find_first_not_of(". ") == std::string_view::npos)
        return false;
    return true;
}

std::string PathInFolder(const std::string& folder, std::string_view name)
{
    std::string path = folder;
    // An empty folder gets no separator, since that would turn a relative name into a path from
    // the root.
    if (!path.empty() && path.back() != '/' && path.back() != platform::kPathSeparator)
        path += platform::kPathSeparator;
    path += name;
    return path;
}

std::optional<std::uint64_t> SizeOfFile(std::string_view path)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(platform::PathFromUtf8(path), error);
    if (error)
        return std::nullopt;
    return size;
}

}
