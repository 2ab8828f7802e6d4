#pragma once

#include <string_view>

namespace quillon {

// Shows the folder in a file-manager window, reusing one that already shows
// it unless forceNew is set. A path that is not an existing folder stands
// for the folder that holds it. Nothing for an empty path.
void OpenFolder(std::string_view path, bool forceNew);

// Shows the file selected in a file-manager window on its folder, reusing
// one that already shows the folder unless forceNew is set. Nothing for an
// empty path.
void SelectInFileManager(std::string_view path, bool forceNew);

// Opens one file with its associated program.
void RunFile(std::string_view path);

}
