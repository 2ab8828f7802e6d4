/*
 * Keeps the user's registry in a text file. Opening reads the file into a fresh tree and attaches
 * a session that records later changes; a flush replays these onto the file's current content and
 * swaps in the result. Keys own the tree and the tree owns the session, so closing the last key
 * destroys both and flushes what is left.
 */
#include "platform/posix/file_registry.h"

#include "platform/posix/registry_file_format.h"
#include "platform/posix/registry_tree.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace quillon::platform::posix {
namespace {

// Owns a descriptor and closes it at the end of the scope; a negative one stands for a failed
// open. A copy would close the same descriptor twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads the whole file; a missing file reads as empty.
bool readFile(const std::filesystem::path& file, std::string& text)
{
    text.clear();
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return errno == ENOENT;
    char buffer[8192];
    for (;;) {
        ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        text.append(buffer, static_cast<size_t>(got));
    }
}

bool writeAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        // Giving up on 0 as well keeps the loop from spinning without progress.
        if (wrote <= 0)
            return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// Replaces the file by a complete new one, never a half-written one. Only
// the user may read it: it holds the password list.
bool replaceFile(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::path temporary = file;
    // The temporary file lies in the same folder because rename cannot cross file systems, and the
    // process id keeps programs apart.
    temporary += ".tmp-" + std::to_string(::getpid());
    {
        FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        // The data must be on disk before the rename, or a crash could leave the name on an
        // incomplete file.
        if (fd.get() < 0 || !writeAll(fd.get(), text) || ::fsync(fd.get()) != 0) {
            ::unlink(temporary.c_str());
            return false;
        }
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Syncing the folder makes the rename itself last through a crash. The new file is already in
    // place, so the outcome is not reported.
    FileDescriptor folder(::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        ::fsync(folder.get());
    return true;
}

class FileSession : public TreeObserver {
public:
    explicit FileSession(std::filesystem::path file) : file_(std::move(file)) {}
    ~FileSession() override { flush(); }

    void changed(const TreeChange& change) override
    {
        // Runs while the tree's lock is held, so it only notes the change and leaves the file work
        // to flush.
        std::lock_guard lock(mutex_);
        changes_.push_back(change);
    }

    long flush() override
    {
        std::lock_guard lock(mutex_);
        if (changes_.empty())
            return regerror::kOk;
        std::error_code error;
        std::filesystem::create_directories(file_.parent_path(), error);
        std::filesystem::path lockPath = file_;
        // The lock sits on a file of its own because each replace gives the registry file a new
        // inode, and a lock on the old one would hold nobody back. It lasts until lockFile closes,
        // after the replace.
        lockPath += ".lock";
        FileDescriptor lockFile(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
        if (lockFile.get() < 0 || ::flock(lockFile.get(), LOCK_EX) != 0)
            return regerror::kAccessDenied;
        std::string text;
        if (!readFile(file_, text))
            return regerror::kAccessDenied;
        auto latest = RegistryTree::create();
        readRegistryText(text, *latest);
        for (const TreeChange& change : changes_)
            latest->apply(change);
        if (!replaceFile(file_, writeRegistryText(*latest)))
            return regerror::kAccessDenied;
        // Dropped only after the replace, so that a failed flush can be tried again with the same
        // changes.
        changes_.clear();
        return regerror::kOk;
    }

private:
    std::mutex mutex_;
    std::filesystem::path file_;
    std::vector<TreeChange> changes_;
};

}

long FileRegistry::openCurrentUser(std::unique_ptr<RegKey>& out)
{
    std::string text;
    // Reading takes no lock: the rename shows either the old file or the new one, each of them
    // whole.
    if (file_.empty() || !readFile(file_, text))
        return regerror::kAccessDenied;
    auto tree = RegistryTree::create();
    readRegistryText(text, *tree);
    // Every user's tree has it; the settings store opens it, never creates it.
    tree->createKey("Software", false);
    // Attached only after loading, or the loaded content itself would be recorded as changes.
    tree->setObserver(std::make_shared<FileSession>(file_));
    out = tree->openRoot();
    return regerror::kOk;
}

std::filesystem::path defaultRegistryFile()
{
    std::filesystem::path base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !home[0]) {
            const passwd* user = ::getpwuid(::getuid());
            home = user ? user->pw_dir : nullptr;
        }
        if (!home || !home[0])
            return {};
        base = std::filesystem::path(home) / ".config";
    }
    return base / "quillon" / "registry.reg";
}

}

namespace quillon::platform {

Registry& userRegistry()
{
    // The path is worked out once, at the first call; later changes of the environment have no
    // effect.
    static posix::FileRegistry registry(posix::defaultRegistryFile());
    return registry;
}

}
