#include "platform/shell.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quillon::platform {
namespace {

// The user's trash folder, laid out as desktop file managers expect: files/ and info/ under $XDG_DATA_HOME/Trash.
std::string TrashFolder()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/')
        return std::string(dataHome) + "/Trash";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.local/share/Trash";
}

int MakeFolders(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return error.value();
    ::chmod(folder.c_str(), 0700);
    return 0;
}

std::string UrlEncoded(std::string_view path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 15];
        }
    }
    return encoded;
}

std::string DeletionDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// The n-th name tried for a file in the trash, as desktop file managers make
// them: "movie.part1.rar", then "movie.2.part1.rar", "movie.3.part1.rar" ...
std::string TrashName(const std::string& name, int n)
{
    if (n == 1)
        return name;
    const size_t dot = name.find('.', 1);
    if (dot == std::string::npos)
        return name + "." + std::to_string(n);
    return name.substr(0, dot) + "." + std::to_string(n) + name.substr(dot);
}

bool WriteAll(int fd, const std::string& text)
{
    return ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

int MoveIntoTrash(const std::string& trash, const std::filesystem::path& absolute)
{
    for (const std::string& folder : {trash, trash + "/files", trash + "/info"})
        if (int failure = MakeFolders(folder); failure != 0)
            return failure;

    const std::string name = absolute.filename().string();
    const std::string info = "[Trash Info]\nPath=" + UrlEncoded(absolute.string()) +
                             "\nDeletionDate=" + DeletionDate() + "\n";
    for (int n = 1;; ++n) {
        const std::string trashName = TrashName(name, n);
        const std::string infoPath = trash + "/info/" + trashName + ".trashinfo";
        const std::string filePath = trash + "/files/" + trashName;
        // The info file is made first and exclusively: it claims the name.
        const int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        const bool written = WriteAll(fd, info);
        ::close(fd);
        if (!written) {
            ::unlink(infoPath.c_str());
            return EIO;
        }
        struct stat status{};
        if (::lstat(filePath.c_str(), &status) == 0) {
            // A file left without its info file holds the name: the next one.
            ::unlink(infoPath.c_str());
            continue;
        }
        if (::rename(absolute.c_str(), filePath.c_str()) == 0)
            return 0;
        const int failure = errno;
        ::unlink(infoPath.c_str());
        return failure;
    }
}

// The top folder of the file system that holds the folder: the last one
// upwards on the same device.
std::string TopOfFileSystem(std::filesystem::path folder)
{
    struct stat status{};
    if (::stat(folder.c_str(), &status) != 0)
        return {};
    for (;;) {
        const std::filesystem::path parent = folder.parent_path();
        struct stat above{};
        if (parent == folder || ::stat(parent.c_str(), &above) != 0 || above.st_dev != status.st_dev)
            return folder.string();
        folder = parent;
    }
}

int MoveToTrash(std::string_view path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(std::string(path), error);
    if (error)
        return error.value();
    const int result = MoveIntoTrash(TrashFolder(), absolute);
    if (result != EXDEV)
        return result;
    // A file on another file system goes to the trash at that file system's
    // top, as desktop file managers do, rather than being copied across.
    const std::string top = TopOfFileSystem(absolute.parent_path());
    if (top.empty())
        return EXDEV;
    return MoveIntoTrash((top == "/" ? "" : top) + "/.Trash-" + std::to_string(::getuid()), absolute);
}

// Starts a program and reaps it when it ends, without waiting for it.
void Launch(const char* program, const std::string& argument)
{
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(argument.c_str()), nullptr};
    pid_t child = 0;
    if (::posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0)
        return;
    std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();
}

}

int DeleteThroughShell(std::string_view path, bool toRecycleBin)
{
    if (toRecycleBin)
        return MoveToTrash(path);
    const std::string target(path);
    struct stat status{};
    if (::lstat(target.c_str(), &status) != 0)
        return errno;
    const int result = S_ISDIR(status.st_mode) ? ::rmdir(target.c_str()) : ::unlink(target.c_str());
    return result == 0 ? 0 : errno;
}

unsigned long RemoveEmptyFolder(std::string_view path)
{
    const std::string folder(path);
    struct stat status{};
    if (::lstat(folder.c_str(), &status) != 0)
        return static_cast<unsigned long>(errno);
    if (!S_ISDIR(status.st_mode))
        return ENOTDIR;
    return ::rmdir(folder.c_str()) == 0 ? 0 : static_cast<unsigned long>(errno);
}

bool CopyFileReplacing(std::string_view source, std::string_view destination)
{
    std::error_code error;
    return std::filesystem::copy_file(std::string(source), std::string(destination),
                                      std::filesystem::copy_options::overwrite_existing, error);
}

void RunFile(std::string_view path)
{
    Launch("xdg-open", std::string(path));
}

void OpenFolderInFileManager(std::string_view folder, bool)
{
    Launch("xdg-open", std::string(folder));
}

void SelectFileInFileManager(std::string_view, std::string_view folder, bool)
{
    // xdg-open selects nothing: the folder that holds the file is shown.
    Launch("xdg-open", std::string(folder));
}

}
