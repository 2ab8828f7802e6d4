#pragma once

#include <string_view>

namespace quillon::platform {

// Opens a regular file for reading: a pipe, device or socket is refused
// (EINVAL) without waiting for a writer. -1 with errno set on failure.
int OpenRegularForReading(std::string_view path);

}
