#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quillon::platform {

// One end of a copy in blocks, or a file read at places, closed when the object ends.
class BlockFile {
public:
    // The source: read while other programs may read it, but not write it.
    // Only a regular file opens: a pipe or device is refused without waiting.
    static BlockFile OpenSource(std::string_view path);
    // The destination: created anew, replacing a file (never through a link
    // natively), written by this program alone.
    static BlockFile CreateDestination(std::string_view path);

    BlockFile(BlockFile&& other) noexcept;
    BlockFile& operator=(BlockFile&&) = delete;
    BlockFile(const BlockFile&) = delete;
    ~BlockFile();

    bool isOpen() const { return handle_ != kClosed; }
    // The system's error code of the failed open, read or write.
    unsigned long error() const { return error_; }

    // Bytes read, 0 at the end, -1 on failure.
    std::int64_t read(char* buffer, std::size_t size);
    // The same from a given place in the file.
    std::int64_t readAt(std::uint64_t offset, char* buffer, std::size_t size);
    bool write(const char* data, std::size_t size);
    void close();
    // Closes a written file: 0, or the system's error code when the last of
    // the data could not be stored.
    unsigned long finish();

private:
    static constexpr std::intptr_t kClosed = -1;
    BlockFile(std::intptr_t handle, unsigned long error) : handle_(handle), error_(error) {}

    std::intptr_t handle_;
    unsigned long error_;
};

// Deletes a destination file that a copy left incomplete.
void RemovePartialFile(std::string_view path);

}
