#include "core/quick_extract/quick_extraction.h"

#include "core/path_names.h"
#include "core/quick_extract/quick_extract_target.h"

#include <algorithm>

namespace quillon {

QuickExtractMode QuickExtractModeOf(std::string_view archivePath)
{
    return ExtensionOf(archivePath) == "zip" ? QuickExtractMode::Zip : QuickExtractMode::Rar;
}

QuickExtraction::QuickExtraction(std::string keyword, std::string archivePath, bool deleteToRecycleBin)
    : keyword_(std::move(keyword)),
      archivePath_(std::move(archivePath)),
      targetFolder_(QuickExtractTarget(keyword_, archivePath_)),
      mode_(QuickExtractModeOf(archivePath_)),
      withCleanup_(keyword_ == kQuickExtractHereWithCleanup),
      deleteToRecycleBin_(deleteToRecycleBin)
{
}

void QuickExtraction::addToDeleteList(const std::string& path)
{
    if (path.empty())
        return;
    const std::string lower = LowerCase(path);
    const bool listed = std::any_of(deleteList_.begin(), deleteList_.end(),
        [&](const std::string& other) { return LowerCase(other) == lower; });
    if (!listed)
        deleteList_.push_back(path);
}

void QuickExtraction::addErrorUnlessListed(const ReportInfo& entry)
{
    const bool listed = std::any_of(errors_.begin(), errors_.end(), [&](const ReportInfo& other) {
        return other.message == entry.message && other.detail == entry.detail && other.kind == entry.kind;
    });
    if (!listed)
        errors_.push_back(entry);
}

}
