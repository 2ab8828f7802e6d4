/*
 * Shows the system's open dialog for several files or several folders and returns the chosen paths
 * as UTF-8. Both public functions share Pick, which differs only in options, title and filter. COM
 * must be initialised on the calling thread, otherwise the dialog cannot be made and the result is
 * empty.
 */
#include "app/main_window/item_picker.h"

#include "platform/text.h"

#include <shobjidl.h>

namespace quillon::app {

namespace {

std::vector<std::string> Pick(HWND owner, bool folders)
{
    std::vector<std::string> paths;
    IFileOpenDialog* dialog = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                reinterpret_cast<void**>(&dialog))))
        return paths;
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    // Added to the dialog's default options. FOS_FORCEFILESYSTEM keeps out items without a file
    // system path, which the loop below asks for.
    options |= FOS_ALLOWMULTISELECT | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST;
    if (folders) {
        options |= FOS_PICKFOLDERS;
        dialog->SetTitle(L"Select folders");
    } else {
        options |= FOS_FILEMUSTEXIST;
        const COMDLG_FILTERSPEC filter{L"Zip and Rar files", L"*.zip;*.rar;*.000;*.001;"};
        dialog->SetFileTypes(1, &filter);
        dialog->SetTitle(L"Select files");
    }
    dialog->SetOptions(options);
    IShellItemArray* items = nullptr;
    // Cancel makes Show return a failure code, so it ends like an error: with no paths.
    if (SUCCEEDED(dialog->Show(owner)) && SUCCEEDED(dialog->GetResults(&items))) {
        DWORD count = 0;
        items->GetCount(&count);
        for (DWORD i = 0; i < count; ++i) {
            IShellItem* item = nullptr;
            PWSTR path = nullptr;
            if (SUCCEEDED(items->GetItemAt(i, &item)) && SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
                paths.push_back(platform::toUtf8(path));
                CoTaskMemFree(path);
            }
            // Released even when its name could not be read; that item is left out and the others
            // still count.
            if (item)
                item->Release();
        }
        items->Release();
    }
    dialog->Release();
    return paths;
}

}

std::vector<std::string> PickArchives(HWND owner)
{
    return Pick(owner, false);
}

std::vector<std::string> PickFolders(HWND owner)
{
    return Pick(owner, true);
}

}
