/*
 * Turns start arguments into a keyword and a list of paths, and packs arguments into one text for
 * handing to another instance. Parse either takes a single folder or archive path as it is or
 * hands the second argument to ReadListFile, which splits the file's first line with SplitAtStars.
 * That same splitting undoes HandOffText, apart from empty arguments.
 */
#include "core/launch/launch_request.h"

#include "core/rows/extension_lists.h"
#include "core/rows/path_names.h"
#include "platform/file_access.h"
#include "protocol/commands.h"

namespace quillon {

namespace {

// A network path is a folder only with its trailing separator.
bool IsFolderArgument(const std::string& path)
{
    if (path.starts_with("\\\\") && !path.ends_with('\\'))
        return IsFolder(path + '\\');
    return IsFolder(path);
}

// The extension writes UTF-8; a byte-order mark from another writer is no path.
std::string_view WithoutByteOrderMark(std::string_view line)
{
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (line.starts_with(kMark))
        line.remove_prefix(kMark.size());
    return line;
}

}

bool IsQuickExtractKeyword(std::string_view argument)
{
    return argument == protocol::kQuickExtractHere || argument == protocol::kQuickExtractHereWithCleanup ||
           argument == protocol::kQuickExtractTo;
}

std::vector<std::string> CommandLineInfo(const std::vector<std::string>& arguments)
{
    std::vector<std::string> kept;
    kept.reserve(arguments.size());
    for (const std::string& argument : arguments) {
        // One leading character goes, no more: "--x" becomes "-x". A lone "-" becomes an empty
        // string that is still kept, so positions match the input.
        if (!argument.empty() && (argument.front() == '-' || argument.front() == '/'))
            kept.push_back(argument.substr(1));
        else
            kept.push_back(argument);
    }
    return kept;
}

std::string HandOffText(const std::vector<std::string>& arguments)
{
    std::string text;
    // Windows file names cannot contain "*", so it separates paths without escaping. Empty
    // arguments are lost on splitting: "a", "" and "b" become "a**b*", which gives back "a" and
    // "b".
    for (const std::string& argument : arguments)
        text += argument + '*';
    return text;
}

std::vector<std::string> SplitAtStars(std::string_view text)
{
    std::vector<std::string> pieces;
    while (!text.empty()) {
        const std::size_t star = text.find('*');
        const std::string_view piece = text.substr(0, star);
        if (!piece.empty())
            pieces.emplace_back(piece);
        // The last piece has no star after it. Leaving here matters because npos + 1 wraps to 0,
        // so nothing would be removed and the loop would not end.
        if (star == std::string_view::npos)
            break;
        text.remove_prefix(star + 1);
    }
    return pieces;
}

bool IsPresetStart(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments) {
        if (protocol::NamesPresetKeyword(argument))
            return true;
    }
    return false;
}

std::string ListFileMessage(std::string_view path)
{
    return "Unable to open needed temporary file: " + std::string(path) +
           ".\r\n\r\nIf you recently updated Quillon, try restarting your computer.\r\n"
           "Otherwise try reinstalling Quillon.";
}

bool ReadListFile(const std::string& path, bool quiet, const ShowMessage& showMessage, std::vector<std::string>& paths)
{
    // Cleared before the checks, so every refusal leaves the caller with no paths.
    paths.clear();
    // Checked before the file is opened because a file that is read is also deleted; an archive
    // passed here stays untouched.
    if (path.empty() || ExtensionOf(path) != "txt")
        return false;
    const std::optional<std::string> line = platform::ReadFirstLine(path);
    if (!line) {
        if (!quiet)
            showMessage(ListFileMessage(path));
        return false;
    }
    paths = SplitAtStars(WithoutByteOrderMark(*line));
    platform::DeleteOneFile(path);
    // A line holding nothing but stars also ends here, so success does not promise that there are
    // paths.
    return true;
}

bool LaunchRequest::Parse(const std::vector<std::string>& arguments, bool quiet, const ShowMessage& showMessage)
{
    keyword.clear();
    paths.clear();
    if (arguments.size() == 1 && (IsFolderArgument(arguments[0]) || IsAcceptedExtension(arguments[0]))) {
        keyword = protocol::kAddToQuillon;
        paths.push_back(arguments[0]);
        return true;
    }
    if (arguments.empty())
        return false;
    // The keyword is stored before the count is checked: a lone keyword returns false yet stays
    // readable in the field. Arguments after the second are ignored.
    keyword = arguments[0];
    if (arguments.size() < 2)
        return false;
    return ReadListFile(arguments[1], quiet, showMessage, paths);
}

}
