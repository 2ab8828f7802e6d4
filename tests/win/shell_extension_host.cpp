/*
 * Stands in for the Windows shell in the extension tests. SetUp registers the built module with
 * regmenu64 and then opens a COM apartment; handlerFor creates the handler, feeds it a
 * DropDataObject with the selected paths and keeps the handler alive until TearDown. queryMenu
 * lets the handler fill a real menu, and readMenu turns that menu into plain values to compare.
 * TearDown goes the opposite way: handlers first, then COM, then the registration.
 */
#include "shell_extension_host.h"

#include "regtool/guard_word.h"

#include <atomic>
#include <cstring>

namespace quillon::test {
namespace {

constexpr CLSID kQuillonCmh = {0x36149D54, 0x2BCC, 0x4F99, {0x8F, 0x57, 0xF3, 0xF2, 0x6F, 0x40, 0x30, 0x48}};
constexpr DWORD kProgramTimeoutMs = 30000;

// A reference-counted data object with one format, CF_HDROP in global memory. The count starts at
// 1, so the creator owns a reference and must release it; the last Release deletes the object.
class DropDataObject final : public IDataObject {
public:
    explicit DropDataObject(std::vector<std::wstring> paths) : paths_(std::move(paths)) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject)) {
            *out = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The new count is kept in a local because the member no longer exists after delete.
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    // DROPFILES followed by the wide paths, each NUL-terminated, and one more NUL.
    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        if (QueryGetData(format) != S_OK)
            return DV_E_FORMATETC;
        std::wstring list;
        // Appending the character L'\0' really adds a terminator, whereas appending the literal
        // L"\0" would add nothing. For the paths "a" and "b" the list is a, NUL, b, NUL, NUL: 5
        // characters, 10 bytes after the header.
        for (const std::wstring& path : paths_)
            list += path + L'\0';
        list += L'\0';
        const size_t bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
        // GHND gives movable, zeroed memory, so the DROPFILES fields that are not set below are
        // zero.
        HGLOBAL memory = GlobalAlloc(GHND, bytes);
        auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
        drop->pFiles = sizeof(DROPFILES);
        drop->fWide = TRUE;
        std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
        GlobalUnlock(memory);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = memory;
        // With no release object named, the receiver owns the memory and frees it, as
        // ReleaseStgMedium does.
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC* format) override
    {
        // A null format is refused as well. The tymed test is a bit test, because a caller may
        // offer several media at once.
        return format && format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
    }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    std::atomic<ULONG> references_{1};
    std::vector<std::wstring> paths_;
};

// Makes a path free of spaces so that it stays one argument: "C:\my dir\a_b.dll" becomes
// "C:\my_dir\a?b.dll". A question mark cannot occur in a Windows file name, so the original can be
// restored.
std::wstring encodedForCommandLine(std::wstring path)
{
    // Underscores must go first; in the other order the underscores made from spaces would turn
    // into question marks too.
    for (wchar_t& c : path) {
        if (c == L'_')
            c = L'?';
    }
    for (wchar_t& c : path) {
        if (c == L' ')
            c = L'_';
    }
    return path;
}

}

// If the pipe or the process cannot be created, the test is marked as failed and the defaults come
// back: exit code 1 and no output.
ProgramRun runProgram(const std::wstring& program, const std::wstring& arguments)
{
    ProgramRun run;
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
        ADD_FAILURE() << "no pipe: " << GetLastError();
        return run;
    }
    // The child should inherit the write end alone, so the read end loses the inherit flag it got
    // from the security attributes.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    // CreateProcessW may write to its command line, so it gets a mutable string. The quotes keep a
    // program path with spaces together.
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                        nullptr, nullptr, &startup, &process);
    // The parent must give up its copy of the write end, otherwise the read loop below would never
    // see the end of the output.
    CloseHandle(writeEnd);
    if (!started) {
        ADD_FAILURE() << "cannot start " << commandLine.size() << " chars: " << GetLastError();
        CloseHandle(readEnd);
        return run;
    }
    char buffer[512];
    DWORD read = 0;
    // Reading comes before waiting: a child that fills the pipe would block until somebody reads,
    // and would never exit.
    while (ReadFile(readEnd, buffer, sizeof(buffer), &read, nullptr) && read > 0)
        run.output.append(buffer, read);
    CloseHandle(readEnd);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, kProgramTimeoutMs), WAIT_OBJECT_0);
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return run;
}

std::wstring windowsPath(std::wstring path)
{
    for (wchar_t& c : path) {
        if (c == L'/')
            c = L'\\';
    }
    return path;
}

// The empty wide literal joins the macro's narrow literal and makes the whole path wide.
std::wstring extensionModulePath() { return windowsPath(L"" QUILLON_SHELL_EXTENSION); }

ProgramRun runRegmenu(const std::wstring& arguments) { return runProgram(windowsPath(L"" QUILLON_REGMENU), arguments); }

std::wstring registrationArguments(const std::wstring& modulePath)
{
    return L"" QUILLON_REGMENU_GUARD_WORD L" " + encodedForCommandLine(modulePath);
}

IDataObject* newDropDataObject(const std::vector<std::wstring>& paths) { return new DropDataObject(paths); }

std::vector<ReadMenuItem> readMenu(HMENU menu)
{
    std::vector<ReadMenuItem> items;
    const int count = GetMenuItemCount(menu);
    // Items are read by position, so separators and items that share an identifier are listed too.
    // An invalid menu has a count of -1 and gives an empty list.
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_ID | MIIM_STATE | MIIM_BITMAP | MIIM_SUBMENU;
        info.dwTypeData = text;
        info.cch = 255;
        EXPECT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) << i;
        ReadMenuItem item;
        item.separator = (info.fType & MFT_SEPARATOR) != 0;
        item.text = text;
        item.id = info.wID;
        item.disabled = (info.fState & MFS_DISABLED) != 0;
        item.picture = info.hbmpItem;
        item.submenu = info.hSubMenu;
        items.push_back(item);
    }
    return items;
}

std::vector<std::wstring> menuTexts(HMENU menu)
{
    std::vector<std::wstring> texts;
    for (const ReadMenuItem& item : readMenu(menu))
        texts.push_back(item.separator ? L"-" : item.text);
    return texts;
}

void ShellExtensionTest::SetUp()
{
    ASSERT_EQ(runRegmenu(registrationArguments(extensionModulePath())).exitCode, 0u);
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    // Set only after COM has started, so that TearDown balances exactly one successful
    // CoInitializeEx.
    comReady_ = true;
}

void ShellExtensionTest::TearDown()
{
    // The handlers live in the extension's module, which COM may unload in CoUninitialize, so they
    // are released before it.
    for (IUnknown* object : objects_)
        object->Release();
    objects_.clear();
    if (comReady_)
        CoUninitialize();
    // The "x" fills the position that the module path has in registrationArguments.
    runRegmenu(L"" QUILLON_REGMENU_GUARD_WORD L" x uninstall");
}

// The returned pointer belongs to objects_ and is valid until TearDown; callers must not release
// it. A refused selection still returns the handler, and the refusal is read from
// initializeResult(), which the next call overwrites.
IContextMenu* ShellExtensionTest::handlerFor(const std::vector<std::wstring>& paths)
{
    IShellExtInit* init = nullptr;
    const HRESULT created = CoCreateInstance(kQuillonCmh, nullptr, CLSCTX_INPROC_SERVER, IID_IShellExtInit,
                                             reinterpret_cast<void**>(&init));
    EXPECT_EQ(created, S_OK);
    if (FAILED(created))
        return nullptr;
    IDataObject* data = newDropDataObject(paths);
    initializeResult_ = init->Initialize(nullptr, data, nullptr);
    // Drops the creator's reference; from here the data object lives only as long as the handler
    // holds one of its own.
    data->Release();
    IContextMenu* menu = nullptr;
    EXPECT_EQ(init->QueryInterface(IID_IContextMenu, reinterpret_cast<void**>(&menu)), S_OK);
    init->Release();
    if (menu)
        objects_.push_back(menu);
    return menu;
}

HRESULT ShellExtensionTest::queryMenu(IContextMenu* handler, HMENU menu, UINT index, UINT flags)
{
    // Command offset n therefore appears in the menu as identifier kFirstId + n.
    return handler->QueryContextMenu(menu, index, kFirstId, kLastId, flags);
}

}
