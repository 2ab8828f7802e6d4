/*
 * Turns the command line into a set of options in one pass from left to right and then checks
 * which of them go together. Conflicts are judged only after the pass, so the order of the options
 * does not matter for them. A failure gives no options and leaves one message in the error text,
 * the first problem met. Asking for help or the version ends the pass at once, before any of the
 * later checks.
 */
#include "tools/batch/batch_options.h"

#include "protocol/commands.h"

#include <charconv>

namespace quillon::batch {
namespace {

// Accepts only a whole number with nothing around it: "30" passes, while "", " 30", "+30" and
// "30s" do not. A number out of range, such as 90000, is refused but has already been written to
// the result, so a caller must drop the options on failure, as both do here.
bool ParseSeconds(const std::string& value, int lowest, int& seconds)
{
    const auto [end, status] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    return status == std::errc() && end == value.data() + value.size() && seconds >= lowest && seconds <= 86400;
}

}

std::optional<BatchOptions> ParseBatchOptions(const std::vector<std::string>& arguments, std::string& error)
{
    BatchOptions options;
    // Remembers that a time was given at all, since a value equal to the default could not be told
    // from no option.
    bool timing = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An option that lacks its value matches none of the branches that need one and ends up as
        // "unknown or incomplete". A value is taken as it stands, even if it looks like an option:
        // after "--to --test" the folder is "--test".
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            // What follows is not looked at, so a wrong option after --help goes unnoticed, while
            // one before it is still an error.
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
            // The end is compared as well, because from_chars stops at the first character that
            // does not fit: "2x" would otherwise pass as 2.
            if (status != std::errc() || end != value.data() + value.size() || options.preset < 1 || options.preset > protocol::kMaxPresets) {
                error = "--preset takes a number from 1 to " + std::to_string(protocol::kMaxPresets);
                return std::nullopt;
            }
        } else if (argument == "--quiet") {
            options.quiet = true;
        } else if (argument == "--watch" && hasValue) {
            options.watch = arguments[++i];
        } else if (argument == "--settle" && hasValue) {
            if (!ParseSeconds(arguments[++i], 0, options.settleSeconds)) {
                error = "--settle takes a number of seconds from 0 to 86400";
                return std::nullopt;
            }
            timing = true;
        } else if (argument == "--interval" && hasValue) {
            if (!ParseSeconds(arguments[++i], 1, options.intervalSeconds)) {
                error = "--interval takes a number of seconds from 1 to 86400";
                return std::nullopt;
            }
            timing = true;
        } else if (argument == "--") {
            // Everything after the bare "--" is a path, even with leading dashes. For "--test --
            // --a" i is 1 and copying starts at index 2. This branch must stay ahead of the next
            // one, which would refuse "--" as an unknown option.
            options.paths.insert(options.paths.end(), arguments.begin() + static_cast<long>(i) + 1, arguments.end());
            break;
        } else if (argument.starts_with("--")) {
            error = "unknown or incomplete option " + argument;
            return std::nullopt;
        } else {
            // Arguments with a single dash land here too, except -h: "-x" is taken as a path.
            options.paths.push_back(argument);
        }
    }
    if (options.extractTo && options.sameFolder) {
        error = "--to and --same-folder exclude each other";
        return std::nullopt;
    }
    // A watch returns from inside this block, so it never reaches the demand for a path further
    // down.
    if (options.watch) {
        if (!options.paths.empty()) {
            error = "--watch takes no other paths";
            return std::nullopt;
        }
        // Nobody is there to answer a prompt that would hold up the watch.
        if (options.passwordPrompt) {
            error = "--password-prompt does not go with --watch";
            return std::nullopt;
        }
        return options;
    }
    // Reached only without --watch, where these options would have no effect; they are refused
    // rather than silently ignored.
    if (timing || options.quiet) {
        error = "--settle, --interval and --quiet go with --watch";
        return std::nullopt;
    }
    if (options.paths.empty()) {
        error = "no path given";
        return std::nullopt;
    }
    return options;
}

}
