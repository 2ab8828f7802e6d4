/*
 * Records files in the order they arrive until the limit is reached; ResultActions later picks the
 * front one, so the earliest match is what runs.
 */
#include "core/run_list/run_list.h"

#include "core/rows/extension_lists.h"
#include "core/rows/path_names.h"

namespace quillon {

void AddRunFile(CListItem* currentRow, std::string_view path)
{
    if (!currentRow || currentRow->runFiles.size() >= kMostRunFiles)
        return;
    const std::string extension = ExtensionOf(path);
    if (!extension.empty() && InCommaList(extension, kRunTypes))
        currentRow->runFiles.emplace_back(path);
}

}
