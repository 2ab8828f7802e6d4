/*
 * Examines files and folders through plain POSIX calls, and creates or deletes single entries.
 * Failures that carry a reason travel as errno values widened to unsigned long, which
 * SystemErrorText turns into words. Descriptors are closed before a function returns, so nothing
 * is kept between calls except errno itself.
 */
#include "platform/file_access.h"

#include "platform/first_line.h"
#include "platform/posix/regular_file.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon::platform {

OpenProbe ProbeOpenForReading(std::string_view path, Sharing)
{
    // Nothing locks a file natively; both kinds of probe are a plain open.
    const int fd = ::open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {false, SystemErrorText(static_cast<unsigned long>(errno))};
    ::close(fd);
    return {true, {}};
}

FileStart ReadFileStart(std::string_view path, std::size_t size)
{
    const int fd = OpenRegularForReading(path);
    if (fd < 0)
        return {{false, errno == EINVAL ? kNotARegularFileText : SystemErrorText(static_cast<unsigned long>(errno))}, {}};
    FileStart start{{true, {}}, std::string(size, '\0')};
    const ssize_t got = size == 0 ? 0 : ::read(fd, start.bytes.data(), size);
    start.bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    // A read shorter than asked is taken as the whole file: 10 bytes for a size of 16 set the
    // flag, while a file of exactly 16 bytes does not, and neither does size 0.
    start.wholeFile = got >= 0 && static_cast<std::size_t>(got) < size;
    ::close(fd);
    return start;
}

bool ListFolder(std::string_view folder, const std::function<bool(const FolderEntry&)>& onEntry)
{
    const std::string folderPath(folder);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folderPath.c_str()), ::closedir);
    if (!dir)
        return false;
    while (const dirent* item = ::readdir(dir.get())) {
        const std::string_view name = item->d_name;
        if (name == "." || name == "..")
            continue;
        FolderEntry entry{std::string(name)};
        struct stat status{};
        // The flag keeps a link from being followed, so a link to a folder counts as a link only.
        // An entry that vanished since readdir is still passed on, without its kind.
        if (::fstatat(::dirfd(dir.get()), item->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
            entry.isLink = S_ISLNK(status.st_mode);
            entry.isFolder = S_ISDIR(status.st_mode);
        }
        if (!onEntry(entry))
            break;
    }
    return true;
}

PathKind KindOfPath(std::string_view path)
{
    struct stat status{};
    // Any failure counts as Missing, a parent folder that may not be searched among them.
    if (::lstat(std::string(path).c_str(), &status) != 0)
        return PathKind::Missing;
    if (S_ISLNK(status.st_mode))
        return PathKind::Link;
    return S_ISDIR(status.st_mode) ? PathKind::Folder : PathKind::File;
}

unsigned long CreateOneFolder(std::string_view path)
{
    return ::mkdir(std::string(path).c_str(), 0777) == 0 ? 0 : static_cast<unsigned long>(errno);
}

unsigned long NotAFolderError()
{
    return ENOTDIR;
}

std::string SystemErrorText(unsigned long code)
{
    return std::strerror(static_cast<int>(code));
}

unsigned long LastSystemError()
{
    return static_cast<unsigned long>(errno);
}

void ClearLastSystemError()
{
    // Successful calls usually leave errno as it was, so an old code could otherwise pass for a
    // new one.
    errno = 0;
}

std::optional<std::string> ReadFirstLine(std::string_view path)
{
    const int fd = ::open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    // A file without a line break is read to its end; an empty one gives an empty line, not
    // nullopt.
    while (text.find('\n') == std::string::npos && (got = ::read(fd, buffer, sizeof(buffer))) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
    return FirstLineOf(text);
}

bool DeleteOneFile(std::string_view path)
{
    return ::unlink(std::string(path).c_str()) == 0;
}

}
