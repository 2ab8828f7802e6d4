/*
 * Compares an archive's declared size with the free space at its target and words the error when
 * it does not fit.
 */
#include "core/free_space_check.h"

#include "core/byte_size_text.h"
#include "platform/free_space.h"

namespace quillon {

std::string NotEnoughSpaceText(std::string_view folder, std::uint64_t needs, std::uint64_t has)
{
    std::string needsText = ByteSizeText(needs), hasText = ByteSizeText(has);
    // Sizes a few bytes apart can round to the same text, which would not show the shortfall.
    if (needsText == hasText) {
        needsText = ExactByteSizeText(needs);
        hasText = ExactByteSizeText(has);
    }
    return "Not enough free space in " + std::string(folder) + ": needs " + needsText + ", has " + hasText;
}

std::optional<ReportInfo> CheckFreeSpace(const std::string& archive, const std::string& folder,
    std::uint64_t declaredBytes)
{
    const std::optional<std::uint64_t> free = platform::FreeSpaceOf(folder);
    // An exact fit passes.
    if (!free || declaredBytes <= *free)
        return std::nullopt;
    return ReportInfo{archive, NotEnoughSpaceText(folder, declaredBytes, *free), {}, 0};
}

}
