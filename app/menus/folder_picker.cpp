/*
 * Asks the user for a folder and returns its path in UTF-8. The item picker comes first; the
 * folder browser steps in only when the picker's COM object cannot be created, which is also the
 * case on a thread without COM initialized. Both helpers report "no choice" as an empty string,
 * which becomes nullopt at the end.
 */
#include "app/menus/folder_picker.h"

#include "platform/text.h"

#include <shlobj.h>
#include <shobjidl.h>

namespace quillon::app {

namespace {

// nullopt when the item picker cannot be made; an empty string on Cancel.
std::optional<std::string> PickWithItemPicker(HWND owner, const std::wstring& start)
{
    IFileOpenDialog* dialog = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                reinterpret_cast<void**>(&dialog))))
        return std::nullopt;
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    // Adds to the default options instead of replacing them. FOS_FORCEFILESYSTEM keeps out shell
    // items that have no file system path to ask for below.
    dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    dialog->SetTitle(L"Select folder");
    IShellItem* folder = nullptr;
    // A start that does not parse is skipped, and the dialog picks its own first folder.
    if (!start.empty() &&
        SUCCEEDED(SHCreateItemFromParsingName(start.c_str(), nullptr, IID_IShellItem, reinterpret_cast<void**>(&folder)))) {
        dialog->SetFolder(folder);
        folder->Release();
    }
    std::string chosen;
    IShellItem* result = nullptr;
    // Show fails on Cancel, which leaves the string empty; nullopt here would bring up the second
    // dialog.
    if (SUCCEEDED(dialog->Show(owner)) && SUCCEEDED(dialog->GetResult(&result))) {
        PWSTR path = nullptr;
        if (SUCCEEDED(result->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
            chosen = platform::toUtf8(path);
            CoTaskMemFree(path);
        }
        result->Release();
    }
    dialog->Release();
    return chosen;
}

int CALLBACK StartAt(HWND browser, UINT message, LPARAM, LPARAM start)
{
    // TRUE marks the selection as a path string, not an item list.
    if (message == BFFM_INITIALIZED && start)
        SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, start);
    return 0;
}

std::string PickWithFolderBrowser(HWND owner, const std::wstring& start)
{
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.lpszTitle = L"Extract To";
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    info.lpfn = StartAt;
    // Only the pointer is passed; `start` outlives the call, which returns after the dialog has
    // closed.
    info.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(start.c_str());
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
    if (!chosen)
        return {};
    wchar_t path[MAX_PATH] = {};
    const bool named = SHGetPathFromIDListW(chosen, path) != FALSE;
    CoTaskMemFree(chosen);
    return named ? platform::toUtf8(path) : std::string();
}

}

std::optional<std::string> PickExtractToFolder(HWND owner, const std::string& start)
{
    const std::wstring wideStart = platform::toWide(start);
    std::optional<std::string> chosen = PickWithItemPicker(owner, wideStart);
    if (!chosen)
        chosen = PickWithFolderBrowser(owner, wideStart);
    if (chosen->empty())
        return std::nullopt;
    return chosen;
}

}
