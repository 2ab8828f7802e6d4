/*
 * Composes the quoted program path, the parameters and the list file's content as plain text,
 * without starting or writing anything.
 */
#include "shellext/portable/launch_text.h"

#include "platform/text.h"

namespace quillon::shellext {

std::wstring quotedProgramPath(std::wstring_view programFolder)
{
    return L"\"" + std::wstring(programFolder) + L"\\Quillon.exe\"";
}

std::wstring launchParameters(std::wstring_view keyword, std::wstring_view listFilePath)
{
    return std::wstring(keyword) + L" \"" + std::wstring(listFilePath) + L"\"";
}

std::string listFileText(const std::vector<std::wstring>& paths)
{
    std::string text;
    // Windows file names cannot contain "*", so it separates paths unambiguously:
    // "C:\a.zip*C:\b*".
    for (const std::wstring& path : paths)
        text += platform::toUtf8(path) + '*';
    return text;
}

}
