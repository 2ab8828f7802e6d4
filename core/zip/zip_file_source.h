#pragma once

#include <string>

struct zip_source;
struct zip_error;

namespace quillon {

// A libzip source over an archive file that reads it in large blocks. libzip
// reads a few kilobytes at a time, each after a seek, which through its own
// file source costs two system calls per few kilobytes of the archive.
// Nothing when the file cannot be opened or measured: libzip's own source
// then tells why.
zip_source* CreateBlockReadSource(const std::string& path, zip_error* error);

}
