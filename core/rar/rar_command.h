#pragma once

#include "core/rar/rar_archive.h"

#include <string>
#include <string_view>

namespace quillon {

// What `RarJob::Extract` asks of the library: extract with full paths (the
// library always overwrites) or test, the password only when there is one,
// and the destination folder only when extracting.
struct RarCommand {
    rar::RarOperation operation = rar::RarOperation::Extract;
    std::string password;
    std::string destination;
};

// A bare drive ("E:") gets its separator, and so does a network path
// ("\\server\share\out") that lacks a trailing one.
std::string NormalizedDestination(std::string_view destination);

RarCommand BuildRarCommand(bool testMode, std::string_view destination, std::string_view password);

}
