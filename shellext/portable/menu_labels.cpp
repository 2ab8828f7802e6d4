#include "shellext/portable/menu_labels.h"

#include "shellext/portable/archive_extension.h"

namespace quillon::shellext {
namespace {

constexpr std::wstring_view kBlanks = L" \t\r\n\v\f";
constexpr std::wstring_view kEllipsis = L"...";

std::wstring_view trimmed(std::wstring_view text)
{
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::wstring_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::wstring_view withoutLastExtension(std::wstring_view name)
{
    const size_t dot = name.rfind(L'.');
    return trimmed(dot == std::wstring_view::npos ? name : name.substr(0, dot));
}

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

wchar_t lower(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

// ".part", one to four digits and ".rar" at the end of the path; the test
// looks at the last 13 characters only, as many as the longest such tail.
bool endsInPartVolume(std::wstring_view path)
{
    constexpr size_t kTail = 13;
    std::wstring tail(kTail > path.size() ? kTail - path.size() : 0, L'_');
    for (wchar_t c : path.substr(path.size() > kTail ? path.size() - kTail : 0))
        tail += lower(c);
    const std::wstring_view view = tail;
    if (!view.ends_with(L".rar"))
        return false;
    size_t digits = 0;
    while (digits < 4 && isDigit(view[kTail - 5 - digits]))
        ++digits;
    return digits > 0 && view.substr(0, kTail - 4 - digits).ends_with(L".part");
}

}

std::wstring quickExtractFolderName(std::wstring_view archivePath)
{
    const size_t separator = archivePath.find_last_of(L"\\/");
    std::wstring_view name = separator == std::wstring_view::npos ? archivePath : archivePath.substr(separator + 1);
    const bool partVolume = endsInPartVolume(archivePath);
    std::wstring extension(extensionOf(archivePath));
    for (wchar_t& c : extension)
        c = lower(c);
    name = withoutLastExtension(name);
    if (extension == L"rar" && partVolume)
        name = withoutLastExtension(name);
    return std::wstring(name);
}

std::wstring quickExtractToLabel(std::wstring_view archivePath)
{
    return L"Quick extract to \"" + quickExtractFolderName(archivePath) + L"\\\"";
}

std::wstring fitLabel(std::wstring label)
{
    if (label.size() <= kMaxLabelLength)
        return label;
    size_t keep = kMaxLabelLength - kEllipsis.size();
    if (label[keep - 1] >= 0xD800 && label[keep - 1] <= 0xDBFF)
        --keep;
    label.resize(keep);
    return label + std::wstring(kEllipsis);
}

}
