#include "tools/batch/batch_options.h"

#include "protocol/commands.h"

#include <charconv>

namespace quillon::batch {

std::optional<BatchOptions> ParseBatchOptions(const std::vector<std::string>& arguments, std::string& error)
{
    BatchOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            return options;
        } else if (argument == "--version") {
            options.version = true;
            return options;
        } else if (argument == "--test") {
            options.test = true;
        } else if (argument == "--cleanup") {
            options.cleanup = true;
        } else if (argument == "--same-folder") {
            options.sameFolder = true;
        } else if (argument == "--password-prompt") {
            options.passwordPrompt = true;
        } else if (argument == "--no-repair") {
            options.noRepair = true;
        } else if (argument == "--no-nested") {
            options.noNested = true;
        } else if (argument == "--to" && hasValue) {
            options.extractTo = arguments[++i];
        } else if (argument == "--preset" && hasValue) {
            const std::string& value = arguments[++i];
            const auto [end, status] = std::from_chars(value.data(), value.data() + value.size(), options.preset);
            if (status != std::errc() || end != value.data() + value.size() || options.preset < 1 || options.preset > protocol::kMaxPresets) {
                error = "--preset takes a number from 1 to " + std::to_string(protocol::kMaxPresets);
                return std::nullopt;
            }
        } else if (argument == "--") {
            options.paths.insert(options.paths.end(), arguments.begin() + static_cast<long>(i) + 1, arguments.end());
            break;
        } else if (argument.starts_with("--")) {
            error = "unknown or incomplete option " + argument;
            return std::nullopt;
        } else {
            options.paths.push_back(argument);
        }
    }
    if (options.extractTo && options.sameFolder) {
        error = "--to and --same-folder exclude each other";
        return std::nullopt;
    }
    if (options.paths.empty()) {
        error = "no path given";
        return std::nullopt;
    }
    return options;
}

}
