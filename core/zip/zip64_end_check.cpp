#include "core/zip/zip64_end_check.h"

#include "platform/block_file.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace quillon {
namespace {

constexpr std::uint64_t kEndRecordSize = 22;
constexpr std::uint64_t kLocatorSize = 20;
constexpr std::uint64_t kZip64EndRecordSize = 56;
constexpr std::uint64_t kLongestComment = 0xFFFF;

std::uint64_t Little(const std::string& bytes, std::size_t at, int size)
{
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

bool ReadAt(platform::BlockFile& file, std::uint64_t offset, std::size_t size, std::string& bytes)
{
    bytes.assign(size, '\0');
    std::size_t got = 0;
    while (got < size) {
        const std::int64_t read = file.readAt(offset + got, bytes.data() + got, size - got);
        if (read <= 0)
            return false;
        got += static_cast<std::size_t>(read);
    }
    return true;
}

// A classic field agrees when it says "see Zip64" or holds the Zip64 value.
bool Agrees(std::uint64_t classic, int size, std::uint64_t zip64)
{
    const std::uint64_t allOnes = size == 2 ? 0xFFFF : 0xFFFFFFFF;
    return classic == allOnes || classic == zip64;
}

}

bool ZipEndRecordsAgree(std::string_view path)
{
    std::error_code error;
    const std::uint64_t size = std::filesystem::file_size(std::u8string(path.begin(), path.end()), error);
    platform::BlockFile file = platform::BlockFile::OpenSource(path);
    std::string probe;
    if (error)
        return true;
    const std::uint64_t tail = std::min(size, kEndRecordSize + kLongestComment);
    if (!file.isOpen() || tail < kEndRecordSize || !ReadAt(file, size - tail, static_cast<std::size_t>(tail), probe))
        return true;
    // The end record whose comment reaches exactly to the end of the file.
    std::size_t end = std::string::npos;
    for (std::size_t at = probe.size() - kEndRecordSize + 1; at-- > 0;) {
        if (probe.compare(at, 4, "PK\x05\x06", 4) == 0 && at + kEndRecordSize + Little(probe, at + 20, 2) == probe.size()) {
            end = at;
            break;
        }
    }
    if (end == std::string::npos)
        return true;
    const std::uint64_t endOffset = size - tail + end;
    std::string locator;
    if (endOffset < kLocatorSize || !ReadAt(file, endOffset - kLocatorSize, kLocatorSize, locator)
        || locator.compare(0, 4, "PK\x06\x07", 4) != 0)
        return true;
    std::string zip64;
    if (!ReadAt(file, Little(locator, 8, 8), kZip64EndRecordSize, zip64) || zip64.compare(0, 4, "PK\x06\x06", 4) != 0)
        return true;
    return Agrees(Little(probe, end + 4, 2), 2, Little(zip64, 16, 4))
        && Agrees(Little(probe, end + 6, 2), 2, Little(zip64, 20, 4))
        && Agrees(Little(probe, end + 8, 2), 2, Little(zip64, 24, 8))
        && Agrees(Little(probe, end + 10, 2), 2, Little(zip64, 32, 8))
        && Agrees(Little(probe, end + 12, 4), 4, Little(zip64, 40, 8))
        && Agrees(Little(probe, end + 16, 4), 4, Little(zip64, 48, 8));
}

}
