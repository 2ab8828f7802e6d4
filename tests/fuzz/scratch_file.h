#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quillon::fuzz {

// The input written to a file of this process's own in the temporary
// folder, for the readers that take a path; the same path every time, with
// the given extension.
std::string ScratchFile(const uint8_t* data, size_t size, const char* extension);

}
