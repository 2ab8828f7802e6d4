#pragma once

#include "core/rows/file_information.h"
#include "core/repair/release_check.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace quillon {

// Files to delete after a successful run, each path at most once, ignoring
// letter case. Lookups go through a set of lower-cased paths, so a release
// of thousands of files is listed in linear time.
class CleanupList {
public:
    // Appends an entry of that kind unless the path is listed already.
    bool add(const std::string& path, int fileKind);
    // Takes out the entry with that path; false when there is none.
    bool remove(std::string_view path);

    const std::vector<CFileInformation>& entries() const { return entries_; }

private:
    std::vector<CFileInformation> entries_;
    std::unordered_set<std::string> lowerCasePaths_;
};

struct FolderCheckFiles {
    std::string folder;
    repair::ReleaseCheckFiles files;
};

// What the examination and the engine collect for the row being processed;
// emptied when processing of a row starts.
struct WorkingLists {
    // Archives to extract and extras to copy.
    std::vector<CFileInformation> processList;
    CleanupList cleanupList;
    // The row's folder and its subfolders, never the extract-to folder itself.
    std::vector<std::string> removeFolders;
    // Folders that must survive cleanup.
    std::vector<std::string> keepFolders;
    // The PAR2 and SFV files of each folder that has any, in the order the
    // folders were examined.
    std::vector<FolderCheckFiles> checkFiles;
};

}
