#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// The keyword that starts a quick extraction instead of the main window.
bool IsQuickExtractKeyword(std::string_view argument);

// The arguments as the program keeps them: in order, each without a leading
// "-" or "/", none taken as a switch.
std::vector<std::string> CommandLineInfo(const std::vector<std::string>& arguments);

// A started instance hands its arguments to the running one as one text,
// each argument followed by "*".
std::string HandOffText(const std::vector<std::string>& arguments);
// The non-empty pieces of a "*"-separated text, in order.
std::vector<std::string> SplitAtStars(std::string_view text);

// Any argument names a preset keyword.
bool IsPresetStart(const std::vector<std::string>& arguments);

// Shown when a list file cannot be read.
std::string ListFileMessage(std::string_view path);

using ShowMessage = std::function<void(const std::string& text)>;

// The paths of a list file: the first line split at "*". The file is deleted
// after reading. A path not ending in ".txt" is refused silently; a file that
// cannot be opened is refused with the message unless quiet.
bool ReadListFile(const std::string& path, bool quiet, const ShowMessage& showMessage, std::vector<std::string>& paths);

// The pending command of the main window.
struct LaunchRequest {
    std::string keyword;
    std::vector<std::string> paths;

    // From the raw arguments: one folder or archive path alone means
    // "?AddToQN?" with that path; otherwise a keyword and a list file. True
    // when paths were read from a list file or the one-path form applied.
    bool Parse(const std::vector<std::string>& arguments, bool quiet, const ShowMessage& showMessage);
};

}
