#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillon::platform {

// How a file is opened to see whether it can be used.
enum class Sharing {
    Shared,     // others may read, write and delete meanwhile
    Exclusive,  // fails while any other program holds the file open (Windows)
};

struct OpenProbe {
    bool opened = false;
    // The system's text for the failure, line breaks replaced by blanks; may
    // be empty when the system has none.
    std::string errorText;
};

// Opens the file for reading and closes it again at once.
OpenProbe ProbeOpenForReading(std::string_view path, Sharing sharing);

// The same shared probe that also keeps the file's first bytes (up to
// `size`), so one open serves both the test and a look inside. Only a
// regular file opens: a pipe or device is refused without waiting.
struct FileStart {
    OpenProbe probe;
    std::string bytes;
    // The read came to the end of the file: `bytes` are all it holds.
    bool wholeFile = false;
};
FileStart ReadFileStart(std::string_view path, std::size_t size);
// The probe's text for a path that is no regular file.
inline constexpr char kNotARegularFileText[] = "not a regular file";

struct FolderEntry {
    std::string name;
    bool isFolder = false;
    // A symbolic link, junction or other reparse point: never to be entered
    // or deleted through, whatever it points at.
    bool isLink = false;
};

// Calls `onEntry` for each entry of the folder in the order the file system
// lists them, without "." and "..", until it returns false. False when the
// folder cannot be listed.
bool ListFolder(std::string_view folder, const std::function<bool(const FolderEntry&)>& onEntry);

// What is at a path, a link at its end not followed.
enum class PathKind {
    Missing,
    File,
    Folder,
    // A symbolic link, junction or other reparse point.
    Link,
};

PathKind KindOfPath(std::string_view path);

// Creates one folder level; its parent must exist. 0 on success, otherwise
// the system's error code.
unsigned long CreateOneFolder(std::string_view path);

// The file's text up to its first line break (a "\r" before it dropped);
// nothing when the file cannot be opened.
std::optional<std::string> ReadFirstLine(std::string_view path);

// Deletes one file for good (no recycle bin).
bool DeleteOneFile(std::string_view path);

// The system's error code for "not a folder" (ENOTDIR, ERROR_DIRECTORY): the
// reason given for a folder that is refused because a link stands in its way.
unsigned long NotAFolderError();

// The system's text for an error code (errno natively, GetLastError() on
// Windows), line breaks replaced by blanks and trailing blanks removed.
std::string SystemErrorText(unsigned long code);

// The calling thread's last error code (errno, GetLastError()); cleared
// before a call that sets it only when it fails.
unsigned long LastSystemError();
void ClearLastSystemError();

}
