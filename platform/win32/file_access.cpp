/*
 * Answers questions about files and folders and makes small changes to them through the
 * wide-character Win32 API. Paths arrive as narrow text and pass through toWide at each call;
 * names and messages go back through toUtf8. No state is kept between calls, and a function that
 * opens a file or search handle closes it before it returns. Failures travel in the result: as
 * text from SystemErrorText, a system code, an empty optional or a bool.
 */
#include "platform/file_access.h"

#include "platform/first_line.h"
#include "platform/text.h"

#include <windows.h>

namespace quillon::platform {

namespace {

std::wstring SearchMask(std::string_view folder)
{
    // "C:\logs" becomes "C:\logs\*" and "C:\" becomes "C:\*", without a second separator. An empty
    // folder gives a bare "*", which searches the current directory.
    std::wstring mask = toWide(folder);
    if (!mask.empty() && mask.back() != L'\\' && mask.back() != L'/')
        mask += L'\\';
    return mask + L"*";
}

}

OpenProbe ProbeOpenForReading(std::string_view path, Sharing sharing)
{
    // A share mode of 0 makes the open fail while another handle has the file open for reading,
    // writing or deleting.
    const DWORD share = sharing == Sharing::Shared ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE : 0;
    HANDLE file = CreateFileW(toWide(path).c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {false, SystemErrorText(GetLastError())};
    CloseHandle(file);
    return {true, {}};
}

FileStart ReadFileStart(std::string_view path, std::size_t size)
{
    HANDLE file = CreateFileW(toWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {{false, SystemErrorText(GetLastError())}, {}};
    // A reserved name such as CON opens a device, not the file listed.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return {{false, kNotARegularFileText}, {}};
    }
    FileStart start{{true, {}}, std::string(size, '\0')};
    DWORD read = 0;
    // A size of 0 skips the read: the result counts as opened, holds no bytes and leaves wholeFile
    // false.
    const bool readOk = size != 0 && ReadFile(file, start.bytes.data(), static_cast<DWORD>(size), &read, nullptr);
    if (!readOk)
        read = 0;
    start.bytes.resize(read);
    // Fewer bytes than asked for mean the end was reached: with size 512, a 100-byte file sets
    // wholeFile. A file of exactly 512 bytes leaves it false, since the read did not run past its
    // end.
    start.wholeFile = readOk && read < size;
    CloseHandle(file);
    return start;
}

bool ListFolder(std::string_view folder, const std::function<bool(const FolderEntry&)>& onEntry)
{
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileExW(SearchMask(folder).c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    // No match at all, as in the root of an empty drive, which has no "." entry, counts as a
    // listed, empty folder. Other errors, such as a path that does not exist, return false.
    if (search == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        const std::wstring_view name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        FolderEntry entry{toUtf8(name)};
        entry.isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entry.isLink = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        // The callback stops the listing by returning false; the function still returns true.
        if (!onEntry(entry))
            break;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return true;
}

PathKind KindOfPath(std::string_view path)
{
    const DWORD attributes = GetFileAttributesW(toWide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return PathKind::Missing;
    // Tested before the directory bit, because a junction or a symbolic link to a folder carries
    // both bits and must come out as Link.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return PathKind::Link;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::File;
}

unsigned long CreateOneFolder(std::string_view path)
{
    // Creates one level only: the parent must exist, and a folder already there gives
    // ERROR_ALREADY_EXISTS. 0 means success.
    return CreateDirectoryW(toWide(path).c_str(), nullptr) ? 0 : GetLastError();
}

std::optional<std::string> ReadFirstLine(std::string_view path)
{
    HANDLE file = CreateFileW(toWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    // Stops as soon as a newline has arrived, so a large file is not read whole; a first line of
    // 10000 bytes takes three reads. At the end of the file or on a read error, the text gathered
    // so far is used.
    while (text.find('\n') == std::string::npos && ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0)
        text.append(buffer, read);
    CloseHandle(file);
    return FirstLineOf(text);
}

bool DeleteOneFile(std::string_view path)
{
    return DeleteFileW(toWide(path).c_str()) != 0;
}

unsigned long NotAFolderError()
{
    // The same code RemoveEmptyFolder returns for a path that is a link or not a directory.
    return ERROR_DIRECTORY;
}

std::string SystemErrorText(unsigned long code)
{
    wchar_t* buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
    // buffer, hence the cast of a pointer to a pointer and the LocalFree below. Inserts such as %1
    // must be ignored, because no arguments are passed for them.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer, length);
    LocalFree(buffer);
    // System messages usually end in a line break. "Access is denied.\r\n" first gets two blanks
    // at its end, then loses them in the loop below.
    for (wchar_t& c : text)
        if (c == L'\r' || c == L'\n')
            c = L' ';
    while (!text.empty() && text.back() == L' ')
        text.pop_back();
    return toUtf8(text);
}

unsigned long LastSystemError()
{
    return GetLastError();
}

void ClearLastSystemError()
{
    // The last error belongs to the calling thread. Clearing it first lets a later nonzero
    // LastSystemError be told from a stale one.
    SetLastError(ERROR_SUCCESS);
}

}
