/*
 * Passes a menu command to the program by way of a temporary list file. The selection is filtered
 * first, then written to a newly named file, and the program is started with the command's keyword
 * and that file's path. A step that fails ends the launch without a message; after a successful
 * start the file is left in place for the program.
 */
#include "shellext/launch.h"

#include "shellext/extension_settings.h"
#include "shellext/portable/archive_extension.h"
#include "shellext/portable/command_table.h"
#include "shellext/portable/launch_text.h"

#include <shellapi.h>

#include <optional>

namespace quillon::shellext {
namespace {

std::vector<std::wstring> launchablePaths(const std::vector<std::wstring>& selection)
{
    std::vector<std::wstring> paths;
    for (const std::wstring& path : selection) {
        if (isExistingFolder(path) || hasArchiveExtension(path))
            paths.push_back(path);
    }
    return paths;
}

// The user's temporary folder, a new GUID without its braces, ".txt".
std::optional<std::wstring> newListFilePath()
{
    wchar_t folder[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    // When the buffer is too small, the call returns the size it needs, so a length above MAX_PATH
    // means no folder was stored.
    if (length == 0 || length > MAX_PATH)
        return std::nullopt;
    GUID guid;
    wchar_t text[40] = {};
    if (FAILED(CoCreateGuid(&guid)) || StringFromGUID2(guid, text, 40) == 0)
        return std::nullopt;
    std::wstring name(text);
    // The GUID text has 38 characters, so substr(1, 36) drops both braces. The folder already ends
    // in a backslash.
    return std::wstring(folder) + name.substr(1, name.size() - 2) + L".txt";
}

bool writeListFile(const std::wstring& path, const std::string& text)
{
    // CREATE_NEW fails if the name exists, so no existing file is overwritten.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool complete = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                          written == text.size();
    CloseHandle(file);
    // A partly written list would name only some paths. It can be deleted only after the handle,
    // opened without sharing, is closed.
    if (!complete)
        DeleteFileW(path.c_str());
    return complete;
}

}

void launchQuillon(int offset, const std::vector<std::wstring>& selection, const std::wstring& programFolder,
                   HWND owner)
{
    const std::vector<std::wstring> paths = launchablePaths(selection);
    if (paths.empty())
        return;
    const std::optional<std::wstring> listFile = newListFilePath();
    if (!listFile || !writeListFile(*listFile, listFileText(paths)))
        return;
    const std::wstring program = quotedProgramPath(programFolder);
    const std::wstring parameters = launchParameters(keywordAt(offset), *listFile);
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(owner, L"open", program.c_str(), parameters.c_str(), nullptr, SW_SHOWNORMAL));
    if (result <= 32)
        DeleteFileW(listFile->c_str());
}

}
