/*
 * Works out which folder a path stands for and hands the request to the platform layer.
 */
#include "core/run_list/file_manager.h"

#include "core/rows/path_names.h"
#include "platform/shell.h"

namespace quillon {

void OpenFolder(std::string_view path, bool forceNew)
{
    if (path.empty())
        return;
    // For a file "X:\a\b.rar" this opens "X:\a".
    platform::OpenFolderInFileManager(IsFolder(path) ? std::string(path) : FolderOf(path), forceNew);
}

void SelectInFileManager(std::string_view path, bool forceNew)
{
    if (!path.empty())
        platform::SelectFileInFileManager(path, FolderOf(path), forceNew);
}

void RunFile(std::string_view path)
{
    platform::RunFile(path);
}

}
