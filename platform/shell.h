#pragma once

#include <string_view>

namespace quillon::platform {

// Deletes one file or folder the way the file manager does, into the recycle
// bin when asked (natively: the user's freedesktop trash, or for a file on
// another file system the trash at its top). 0 on success, otherwise the
// shell's error code (natively errno).
int DeleteThroughShell(std::string_view path, bool toRecycleBin);

// Removes an empty folder itself, never a link or junction: 0 on success,
// otherwise the system's error code.
unsigned long RemoveEmptyFolder(std::string_view path);

// One system file copy, replacing the destination; false when it failed.
bool CopyFileReplacing(std::string_view source, std::string_view destination);

// Opens a file with its associated program. Fire and forget.
void RunFile(std::string_view path);

// Brings a file-manager window that shows the folder to the front, unless
// forceNew is set or none does; then opens a new one. Fire and forget.
void OpenFolderInFileManager(std::string_view folder, bool forceNew);

// As OpenFolderInFileManager for the folder that holds the file, with the
// file selected where the file manager allows it.
void SelectFileInFileManager(std::string_view path, std::string_view folder, bool forceNew);

}
