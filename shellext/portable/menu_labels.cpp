/*
 * Words the quick-extract label and shortens labels that exceed the limit.
 */
#include "shellext/portable/menu_labels.h"

#include "core/quick_extract/quick_extract_to_folder.h"

namespace quillon::shellext {
namespace {

constexpr std::wstring_view kEllipsis = L"...";

}

std::wstring quickExtractFolderName(std::wstring_view archivePath)
{
    return std::wstring(QuickExtractToFolderName(archivePath));
}

std::wstring quickExtractToLabel(std::wstring_view archivePath)
{
    return L"Quick extract to \"" + quickExtractFolderName(archivePath) + L"\\\"";
}

std::wstring fitLabel(std::wstring label)
{
    if (label.size() <= kMaxLabelLength)
        return label;
    // 127 - 3 leaves 124 characters before the dots.
    size_t keep = kMaxLabelLength - kEllipsis.size();
    // A high surrogate in last place would lose its partner, so it goes too: 123 kept, 126 in all.
    if (label[keep - 1] >= 0xD800 && label[keep - 1] <= 0xDBFF)
        --keep;
    label.resize(keep);
    return label + std::wstring(kEllipsis);
}

}
