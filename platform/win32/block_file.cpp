/*
 * Reads and writes files through Win32 handles. The two factories return either an open BlockFile
 * or a closed one that carries the system's error code, and a failed read, readAt or write stores
 * its code in the object. One object owns a handle at a time: moving, close and finish each put
 * kClosed in its place, so the destructor cannot close it twice.
 */
#include "platform/block_file.h"

#include "platform/text.h"

#include <algorithm>
#include <utility>

#include <windows.h>

namespace quillon::platform {
namespace {

std::intptr_t HandleValue(HANDLE handle)
{
    return reinterpret_cast<std::intptr_t>(handle);
}

HANDLE AsHandle(std::intptr_t value)
{
    return reinterpret_cast<HANDLE>(value);
}

// ReadFile and WriteFile count in a DWORD: a larger request goes in parts.
DWORD Piece(std::size_t size)
{
    // At most 1 GiB, so the cast cannot cut the value. A 5 GiB read may therefore return 1 GiB at
    // most, while write loops over the rest.
    return static_cast<DWORD>(std::min<std::size_t>(size, std::size_t{1} << 30));
}

}

BlockFile BlockFile::OpenSource(std::string_view path)
{
    // Others may read the source while it is open, but not write to it or delete it.
    HANDLE file = CreateFileW(toWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return BlockFile(kClosed, GetLastError());
    // A reserved name such as CON opens a device, not the file listed.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return BlockFile(kClosed, ERROR_INVALID_FUNCTION);
    }
    return BlockFile(HandleValue(file), 0);
}

BlockFile BlockFile::CreateDestination(std::string_view path)
{
    HANDLE file = CreateFileW(toWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    return file == INVALID_HANDLE_VALUE ? BlockFile(kClosed, GetLastError()) : BlockFile(HandleValue(file), 0);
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
    DWORD got = 0;
    if (!ReadFile(AsHandle(handle_), buffer, Piece(size), &got, nullptr)) {
        error_ = GetLastError();
        return -1;
    }
    return got;
}

std::int64_t BlockFile::readAt(std::uint64_t offset, char* buffer, std::size_t size)
{
    // The handle is not opened for overlapped use, so this only carries the offset, split into two
    // 32-bit halves, and the call still waits.
    OVERLAPPED place{};
    place.Offset = static_cast<DWORD>(offset);
    place.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (!ReadFile(AsHandle(handle_), buffer, Piece(size), &got, &place)) {
        // With an explicit offset, reading at or past the end is reported as an error; it becomes
        // 0, as read returns there.
        if (GetLastError() == ERROR_HANDLE_EOF)
            return 0;
        error_ = GetLastError();
        return -1;
    }
    return got;
}

bool BlockFile::write(const char* data, std::size_t size)
{
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(AsHandle(handle_), data, Piece(size), &written, nullptr) || written == 0) {
            error_ = GetLastError();
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

void BlockFile::close()
{
    if (isOpen())
        CloseHandle(AsHandle(std::exchange(handle_, kClosed)));
}

unsigned long BlockFile::finish()
{
    // While the file is open, only the result of closing it is returned; an earlier failed write
    // is not repeated here.
    if (!isOpen())
        return error_;
    return CloseHandle(AsHandle(std::exchange(handle_, kClosed))) ? 0 : GetLastError();
}

void RemovePartialFile(std::string_view path)
{
    DeleteFileW(toWide(path).c_str());
}

}
