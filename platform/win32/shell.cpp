/*
 * Deletes, copies, runs and shows files through the Windows shell and file functions. To show a
 * folder or file, it first searches the open shell windows over COM for one that displays the
 * folder, and starts Explorer if none does or a new window is forced. COM pointers, and the
 * apartment they live in, are released by scope, so their order of declaration matters.
 */
#include "platform/shell.h"

#include "platform/text.h"

#include <string>

#include <windows.h>
#include <exdisp.h>
#include <servprov.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <shobjidl.h>

namespace quillon::platform {
namespace {

// FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI.
constexpr FILEOP_FLAGS kDeleteFlags = 0x614;

std::wstring Quoted(std::string_view path)
{
    // The quotes keep a path with blanks together as one argument.
    return L"\"" + toWide(path) + L"\"";
}

// Releases a COM interface when it goes out of scope.
template <typename Interface>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr()
    {
        if (pointer_)
            pointer_->Release();
    }
    Interface* get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    // Gives a call the address to store its pointer in. Nothing held is released first, so each
    // ComPtr should be filled only once.
    Interface** out() { return &pointer_; }
    void** outVoid() { return reinterpret_cast<void**>(&pointer_); }
    explicit operator bool() const { return pointer_ != nullptr; }

private:
    Interface* pointer_ = nullptr;
};

// Balances CoInitializeEx only when it succeeded, which includes S_FALSE for a thread already
// initialized. If the thread runs under another threading model the call fails and must not be
// balanced; COM then works through the apartment already there.
class ComApartment {
public:
    ComApartment() : initialized_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment()
    {
        if (initialized_)
            CoUninitialize();
    }

private:
    bool initialized_;
};

bool SameTextIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    // An ordinal comparison follows no locale's rules, so the same two paths compare alike under
    // any user language.
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

// The folder a view shows; a folder without a file-system path matches nothing.
std::wstring ShownFolder(IFolderView* view)
{
    ComPtr<IPersistFolder2> folder;
    // A Windows path cannot hold "?", so this text never equals a real folder.
    if (FAILED(view->GetFolder(IID_IPersistFolder2, folder.outVoid())))
        return L"?not a directory?";
    PIDLIST_ABSOLUTE location = nullptr;
    if (FAILED(folder->GetCurFolder(&location)))
        return L"?not a directory?";
    wchar_t path[MAX_PATH] = {};
    const bool hasPath = SHGetPathFromIDListW(location, path);
    CoTaskMemFree(location);
    return hasPath ? std::wstring(path) : L"?not a directory?";
}

// Selects, focuses and scrolls to every item whose parsing name is the path,
// all other items deselected.
void SelectItem(IFolderView* view, const std::wstring& path)
{
    ComPtr<IShellFolder> folder;
    int count = 0;
    if (FAILED(view->GetFolder(IID_IShellFolder, folder.outVoid())) || FAILED(view->ItemCount(SVGIO_ALLVIEW, &count)))
        return;
    // Only the first match deselects the others; the flag is then cleared, so that a second match
    // joins the selection instead of replacing it.
    DWORD others = SVSI_DESELECTOTHERS;
    for (int index = 0; index < count; ++index) {
        PITEMID_CHILD item = nullptr;
        if (FAILED(view->Item(index, &item)))
            continue;
        STRRET name{};
        wchar_t* parsingName = nullptr;
        // StrRetToStrW makes its own copy of the name and frees what the STRRET held, so only
        // parsingName is left to free.
        if (SUCCEEDED(folder->GetDisplayNameOf(item, SHGDN_FORPARSING, &name)) &&
            SUCCEEDED(StrRetToStrW(&name, item, &parsingName))) {
            if (SameTextIgnoringCase(parsingName, path)) {
                view->SelectItem(index, SVSI_SELECT | SVSI_FOCUSED | SVSI_ENSUREVISIBLE | others);
                others = 0;
            }
            CoTaskMemFree(parsingName);
        }
        // Item allocates a new ID list on each pass, which is freed whether or not its name
        // matched.
        CoTaskMemFree(item);
    }
}

// Finds the first open shell window that shows the folder, brings it to the
// front and, with a file given, selects that file in it.
bool ShowInOpenWindow(const std::wstring& folder, const std::wstring* file)
{
    // Declared first so that it is destroyed last: the interfaces below must be released before
    // CoUninitialize runs.
    ComApartment apartment;
    ComPtr<IShellWindows> windows;
    if (FAILED(CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_ALL, IID_IShellWindows, windows.outVoid())))
        return false;
    long count = 0;
    if (FAILED(windows->get_Count(&count)))
        return false;
    for (long index = 0; index < count; ++index) {
        VARIANT which;
        VariantInit(&which);
        which.vt = VT_I4;
        which.lVal = index;
        // Declared inside the loop, so a continue at any step releases what this window has
        // supplied so far.
        ComPtr<IDispatch> window;
        ComPtr<IServiceProvider> services;
        ComPtr<IShellBrowser> browser;
        ComPtr<IShellView> shellView;
        ComPtr<IFolderView> view;
        // Item can return S_FALSE and no object for an index whose window has gone, hence the test
        // for S_OK. The chain then runs from window to service provider, browser, active view and
        // folder view; a window that lacks one of these shows no folder and is passed over.
        if (windows->Item(which, window.out()) != S_OK || !window ||
            FAILED(window->QueryInterface(IID_IServiceProvider, services.outVoid())) ||
            FAILED(services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.outVoid())) ||
            FAILED(browser->QueryActiveShellView(shellView.out())) ||
            FAILED(shellView->QueryInterface(IID_IFolderView, view.outVoid())))
            continue;
        if (!SameTextIgnoringCase(ShownFolder(view.get()), folder))
            continue;
        HWND frame = nullptr;
        if (SUCCEEDED(browser->GetWindow(&frame)) && frame) {
            // SetForegroundWindow does not restore a minimized window, so that is done first.
            if (IsIconic(frame))
                ShowWindow(frame, SW_RESTORE);
            SetForegroundWindow(frame);
        }
        if (file)
            SelectItem(view.get(), *file);
        // The folder's window was found, which counts as success even if the file is not in it;
        // the caller then starts no second window.
        return true;
    }
    return false;
}

void StartExplorer(const std::wstring& parameters)
{
    ShellExecuteW(nullptr, L"open", L"explorer", parameters.c_str(), nullptr, SW_SHOWNORMAL);
}

}

int DeleteThroughShell(std::string_view path, bool toRecycleBin)
{
    // The shell takes a list of paths ended by an empty one, and would expand
    // wildcards, which no file name holds.
    if (path.find_first_of("*?") != std::string_view::npos)
        return ERROR_INVALID_NAME;
    std::wstring from = toWide(path);
    // c_str() supplies a second zero after this one, and the two together end the list.
    from.push_back(L'\0');
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    // FOF_ALLOWUNDO is what sends the file to the recycle bin; without it the deletion is
    // permanent. Neither way asks the user to confirm.
    operation.fFlags = static_cast<FILEOP_FLAGS>(kDeleteFlags | (toRecycleBin ? FOF_ALLOWUNDO : 0));
    // 0 means success. Some of the other codes are SHFileOperationW's own and differ in meaning
    // from system error codes of the same number.
    return SHFileOperationW(&operation);
}

unsigned long RemoveEmptyFolder(std::string_view path)
{
    const std::wstring folder = toWide(path);
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return GetLastError();
    // A junction also carries the directory bit, and RemoveDirectoryW would remove the link
    // itself, so links are turned away here. A folder with contents is refused by
    // RemoveDirectoryW.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return ERROR_DIRECTORY;
    return RemoveDirectoryW(folder.c_str()) ? 0 : GetLastError();
}

bool CopyFileReplacing(std::string_view source, std::string_view destination)
{
    // FALSE lets an existing destination be overwritten; a read-only one still makes the copy
    // fail.
    return CopyFileW(toWide(source).c_str(), toWide(destination).c_str(), FALSE) != 0;
}

void RunFile(std::string_view path)
{
    // "open" starts a program directly and hands a document to the application registered for its
    // type.
    ShellExecuteW(nullptr, L"open", Quoted(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void OpenFolderInFileManager(std::string_view folder, bool forceNew)
{
    if (forceNew || !ShowInOpenWindow(toWide(folder), nullptr))
        StartExplorer(Quoted(folder));
}

void SelectFileInFileManager(std::string_view path, std::string_view folder, bool forceNew)
{
    const std::wstring file = toWide(path);
    // The folder serves only to find an open window. Explorer's /select takes the file's path
    // alone and opens the folder around it with the file highlighted.
    if (forceNew || !ShowInOpenWindow(toWide(folder), &file))
        StartExplorer(L"/select," + Quoted(path));
}

}
