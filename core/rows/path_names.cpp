/*
 * Cuts paths apart as plain text and asks the file system only in IsFolder and IsFile, so the text
 * functions also work on paths that do not exist.
 */
#include "core/rows/path_names.h"

#include "platform/utf8_path.h"

#include <filesystem>
#include <system_error>

namespace quillon {

std::string LowerCase(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        // Bytes outside A to Z pass unchanged, so UTF-8 sequences stay intact.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

std::string ExtensionOf(std::string_view path)
{
    size_t dot = path.rfind('.');
    return dot == std::string_view::npos ? std::string() : LowerCase(path.substr(dot + 1));
}

std::string NameOf(std::string_view path)
{
    size_t separator = path.rfind(kPathSeparator);
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

std::string FolderOf(std::string_view path)
{
    size_t separator = path.rfind(kPathSeparator);
    // Without a separator the folder is empty. "X:\a.rar" is cut to "X:", which Windows reads as
    // that drive's current directory, hence the separator added below.
    std::string folder(path.substr(0, separator == std::string_view::npos ? 0 : separator));
    if (platform::IsBareDrive(folder))
        folder += kPathSeparator;
    return folder;
}

bool IsFolder(std::string_view path)
{
    std::string probe(path);
    const std::string networkPrefix(2, kPathSeparator);
    if (probe.starts_with(networkPrefix) && !probe.ends_with(kPathSeparator))
        probe += kPathSeparator;
    // With an error_code a failed query answers false instead of throwing.
    std::error_code error;
    return std::filesystem::is_directory(platform::PathFromUtf8(probe), error);
}

bool IsFile(std::string_view path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(platform::PathFromUtf8(path), error);
}

}
