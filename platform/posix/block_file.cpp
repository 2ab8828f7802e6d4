#include "platform/block_file.h"

#include "platform/posix/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace quillon::platform {
BlockFile BlockFile::OpenSource(std::string_view path)
{
    // Nothing denies other writers natively; a plain open of a regular file.
    const int fd = OpenRegularForReading(path);
    return fd < 0 ? BlockFile(kClosed, static_cast<unsigned long>(errno)) : BlockFile(fd, 0);
}

BlockFile BlockFile::CreateDestination(std::string_view path)
{
    // O_NOFOLLOW: a link put there by an archive must not send the copy elsewhere.
    const int fd = ::open(std::string(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    return fd < 0 ? BlockFile(kClosed, static_cast<unsigned long>(errno)) : BlockFile(fd, 0);
}

BlockFile::BlockFile(BlockFile&& other) noexcept
    : handle_(std::exchange(other.handle_, kClosed)), error_(other.error_)
{
}

BlockFile::~BlockFile()
{
    close();
}

std::int64_t BlockFile::read(char* buffer, std::size_t size)
{
    ssize_t got;
    do
        got = ::read(static_cast<int>(handle_), buffer, size);
    while (got < 0 && errno == EINTR);
    if (got < 0)
        error_ = static_cast<unsigned long>(errno);
    return got;
}

std::int64_t BlockFile::readAt(std::uint64_t offset, char* buffer, std::size_t size)
{
    ssize_t got;
    do
        got = ::pread(static_cast<int>(handle_), buffer, size, static_cast<off_t>(offset));
    while (got < 0 && errno == EINTR);
    if (got < 0)
        error_ = static_cast<unsigned long>(errno);
    return got;
}

bool BlockFile::write(const char* data, std::size_t size)
{
    // The page cache takes pieces of 64 KB at about twice the speed of 256 KB
    // ones (measured on Linux 6.18 extracting a 300 MB ZIP); the caller's
    // blocks may be larger.
    constexpr std::size_t kWritePiece = 64 * 1024;
    while (size > 0) {
        const ssize_t written = ::write(static_cast<int>(handle_), data, std::min(size, kWritePiece));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            error_ = static_cast<unsigned long>(errno);
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

void BlockFile::close()
{
    if (isOpen())
        ::close(static_cast<int>(std::exchange(handle_, kClosed)));
}

unsigned long BlockFile::finish()
{
    if (!isOpen())
        return error_;
    return ::close(static_cast<int>(std::exchange(handle_, kClosed))) == 0 ? 0 : static_cast<unsigned long>(errno);
}

void RemovePartialFile(std::string_view path)
{
    ::unlink(std::string(path).c_str());
}

}
