/*
 * Checks the type on the open descriptor, not on the path, so the file that was checked is the one
 * later read.
 */
#include "platform/posix/regular_file.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon::platform {

int OpenRegularForReading(std::string_view path)
{
    // O_NONBLOCK: opening a pipe would otherwise wait for its writer.
    const int fd = ::open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat status{};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        // Set after close, which may change errno; a failed fstat is reported as EINVAL too.
        errno = EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}
