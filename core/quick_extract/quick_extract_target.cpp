#include "core/quick_extract/quick_extract_target.h"

#include "core/path_names.h"
#include "core/quick_extract/quick_extraction.h"
#include "platform/file_access.h"

namespace quillon {
namespace {

constexpr std::string_view kBlanks = " \t\r\n\v\f";

std::string_view Trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The text before the last ".", trimmed; empty without a ".".
std::string_view WithoutLastExtension(std::string_view path)
{
    const size_t dot = path.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : Trimmed(path.substr(0, dot));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ".part", one to four digits and ".rar" at the end, in any case.
bool EndsInPartVolume(std::string_view path)
{
    const std::string lower = LowerCase(path);
    std::string_view rest = lower;
    if (!rest.ends_with(".rar"))
        return false;
    rest.remove_suffix(4);
    size_t digits = 0;
    while (digits < 4 && digits < rest.size() && IsDigit(rest[rest.size() - 1 - digits]))
        ++digits;
    rest.remove_suffix(digits);
    return digits > 0 && rest.ends_with(".part");
}

}

std::string QuickExtractToFolder(std::string_view archivePath)
{
    std::string_view folder = WithoutLastExtension(archivePath);
    if (ExtensionOf(archivePath) == "rar" && EndsInPartVolume(archivePath))
        folder = WithoutLastExtension(folder);
    return std::string(folder);
}

std::string QuickExtractTarget(std::string_view keyword, std::string_view archivePath)
{
    return keyword == kQuickExtractTo ? QuickExtractToFolder(archivePath) : FolderOf(archivePath);
}

bool MakeTargetFolder(QuickExtraction& extraction)
{
    const std::string& target = extraction.targetFolder();
    // An empty path must not stand for the current folder.
    if (!target.empty() && platform::KindOfPath(target) != platform::PathKind::Missing)
        return true;
    const unsigned long failure = platform::CreateOneFolder(target);
    if (failure == 0)
        return true;
    extraction.addError(
        {extraction.archivePath(), "Unable to create folder '" + target + "'", platform::SystemErrorText(failure), 0});
    return false;
}

}
