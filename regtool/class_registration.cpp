/*
 * Writes and deletes the registry keys through which COM finds an in-process server. Both
 * operations walk the same two roots in table order and use the same class and server key names,
 * so removal reaches what writing created. They differ on failure: writing stops at the first root
 * it cannot use, while removal goes on to the next.
 */
#include "regtool/class_registration.h"

#include <windows.h>

namespace quillon::regtool {
namespace {

constexpr wchar_t kClassKey[] = L"{36149D54-2BCC-4f99-8F57-F3F26F403048}";
constexpr wchar_t kServerSubkey[] = L"{36149D54-2BCC-4f99-8F57-F3F26F403048}\\InProcServer32";
constexpr REGSAM kAccess = KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

struct ClassesRoot {
    HKEY hive;
    const wchar_t* clsidPath;
};

// HKEY_CLASSES_ROOT is a merged view of the machine's and the user's classes; the second entry
// names the machine's part directly.
const ClassesRoot kRoots[] = {{HKEY_CLASSES_ROOT, L"CLSID"}, {HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\CLSID"}};

bool setString(HKEY key, const wchar_t* name, const std::wstring& text)
{
    // The size is in bytes and includes the terminating zero: "ab" is stored as (2 + 1) * 2 = 6
    // bytes.
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

using DeleteKeyEx = LONG(WINAPI*)(HKEY, LPCWSTR, REGSAM, DWORD);

// RegDeleteKeyExW where the system has it, found once by name.
DeleteKeyEx deleteKeyEx()
{
    static const DeleteKeyEx function = [] {
        HMODULE advapi = GetModuleHandleW(L"Advapi32.dll");
        return advapi ? reinterpret_cast<DeleteKeyEx>(
                            reinterpret_cast<void (*)()>(GetProcAddress(advapi, "RegDeleteKeyExW")))
                      : nullptr;
    }();
    return function;
}

void deleteKey(HKEY parent, const wchar_t* path)
{
    // Without the newer function RegDeleteKeyW does the work. A view flag of 0 keeps to the
    // process's own registry view, and both functions refuse a key that has subkeys.
    if (DeleteKeyEx function = deleteKeyEx())
        function(parent, path, 0, 0);
    else
        RegDeleteKeyW(parent, path);
}

}

void writeRegistration(const std::wstring& modulePath)
{
    for (const ClassesRoot& root : kRoots) {
        const std::wstring path = std::wstring(root.clsidPath) + L"\\" + kServerSubkey;
        HKEY key = nullptr;
        if (RegCreateKeyExW(root.hive, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, kAccess, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return;
        // A null name sets the key's default value, which is where COM looks for the module's
        // path.
        setString(key, nullptr, modulePath);
        setString(key, L"ThreadingModel", L"Apartment");
        RegCloseKey(key);
    }
}

void removeRegistration()
{
    for (const ClassesRoot& root : kRoots) {
        HKEY clsid = nullptr;
        if (RegOpenKeyExW(root.hive, root.clsidPath, 0, kAccess, &clsid) != ERROR_SUCCESS)
            continue;
        // The server key lies below the class key, so it has to go first or the class key could
        // not be deleted.
        deleteKey(clsid, kServerSubkey);
        deleteKey(clsid, kClassKey);
        RegCloseKey(clsid);
    }
}

}
