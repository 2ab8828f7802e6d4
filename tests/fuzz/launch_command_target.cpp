#include "fuzz_targets.h"

#include "scratch_file.h"

#include "core/launch/launch_request.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::fuzz {
namespace {

bool PiecesAreClean(const std::vector<std::string>& pieces)
{
    for (const std::string& piece : pieces) {
        if (piece.empty() || piece.find('*') != std::string::npos)
            return false;
    }
    return true;
}

}

// The input as a hand-off text and as a list file's content.
bool LaunchCommand(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // A hand-off text splits into the arguments that make it again.
    const std::vector<std::string> arguments = SplitAtStars(text);
    if (!PiecesAreClean(arguments) || SplitAtStars(HandOffText(arguments)) != arguments)
        return false;
    const std::vector<std::string> kept = CommandLineInfo(arguments);
    if (kept.size() != arguments.size())
        return false;
    IsPresetStart(kept);
    IsQuickExtractKeyword(text);

    // A list file gives the pieces of its first line, and is gone afterwards.
    const std::string listFile = ScratchFile(data, size, "txt");
    int messages = 0;
    LaunchRequest request;
    const bool read = request.Parse({"?AddToQN?", listFile}, false, [&](const std::string&) { ++messages; });
    const bool gone = !std::filesystem::exists(listFile);
    std::filesystem::remove(listFile);
    if (!read || !gone || messages != 0 || request.keyword != "?AddToQN?" || !PiecesAreClean(request.paths))
        return false;
    for (const std::string& path : request.paths) {
        if (path.find('\n') != std::string::npos)
            return false;
    }
    return true;
}

}
