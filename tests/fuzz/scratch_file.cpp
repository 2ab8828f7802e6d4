/*
 * Writes a fuzz input to a temporary file named after the process id, so that processes running
 * side by side do not overwrite each other's file.
 */
#include "scratch_file.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace quillon::fuzz {

std::string ScratchFile(const uint8_t* data, size_t size, const char* extension)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
        ("quillon-fuzz-" + std::to_string(::getpid()) + "." + extension);
    // The stream is a temporary object, so the file is closed when this statement ends, before a
    // reader opens the path.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path.string();
}

}
