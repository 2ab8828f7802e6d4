#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillon::batch {

// The command line of quillon-batch.
struct BatchOptions {
    bool test = false;
    bool cleanup = false;
    std::optional<std::string> extractTo;  // --to DIR
    bool sameFolder = false;
    int preset = 0;                        // 1-20, 0 for none
    bool passwordPrompt = false;
    std::vector<std::string> paths;
};

inline constexpr char kUsage[] =
    "usage: quillon-batch [--test] [--cleanup] [--to DIR | --same-folder] [--preset N] [--password-prompt] PATH...\n";

// Nothing for a command line that does not parse; `error` then says why.
std::optional<BatchOptions> ParseBatchOptions(const std::vector<std::string>& arguments, std::string& error);

}
