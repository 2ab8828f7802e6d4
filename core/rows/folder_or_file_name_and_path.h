#pragma once

#include <string>

namespace quillon {

// An item on its way into the job list, before it becomes a row.
struct FolderOrFileNameAndPath {
    std::string name;      // NameOf the path as it arrived
    std::string path;      // for a RAR item, the first volume of its set
    std::string itemType;  // kItemFolder, kItemZip or kItemRar
    int presetIndex = -1;  // 0-based, -1 for none
};

}
