/*
 * Implements the registry interface on top of HKEY_CURRENT_USER. userRegistry gives the one
 * registry object, openCurrentUser gives the root key, and openSubkey leads from each key to those
 * below it. Text values are converted between UTF-8 outside and UTF-16 in the registry, while
 * other types pass as raw bytes. Methods report the system's own result code, with ERROR_SUCCESS
 * for success.
 */
#include "platform/registry.h"

#include "platform/text.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace quillon::platform {
namespace {

// Asked for on opening as well as creating, so a key the user may only read does not open.
constexpr REGSAM kAccess = KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE;

bool isTextType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// Holds one key handle and closes it only if owned: handles from openSubkey are, the predefined
// root is not. Copying is barred because two owners would close the same handle twice.
class WindowsKey : public RegKey {
public:
    WindowsKey(HKEY key, bool owned) : key_(key), owned_(owned) {}
    ~WindowsKey() override
    {
        if (owned_)
            RegCloseKey(key_);
    }
    WindowsKey(const WindowsKey&) = delete;
    WindowsKey& operator=(const WindowsKey&) = delete;

    long openSubkey(std::string_view path, bool create, std::unique_ptr<RegKey>& out) override
    {
        std::wstring widePath = toWide(path);
        HKEY opened = nullptr;
        // Creating also opens a key that already exists and adds missing keys along the path. On
        // failure out is left as it was.
        LSTATUS result = create
            ? RegCreateKeyExW(key_, widePath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, kAccess, nullptr,
                              &opened, nullptr)
            : RegOpenKeyExW(key_, widePath.c_str(), 0, kAccess, &opened);
        if (result == ERROR_SUCCESS)
            out = std::make_unique<WindowsKey>(opened, true);
        return result;
    }

    long queryValue(std::string_view name, RegValue& out) override
    {
        std::wstring wideName = toWide(name);
        DWORD type = 0;
        std::vector<BYTE> data;
        LSTATUS result;
        // The first pass has no buffer and learns only the size; the next one reads the data. If
        // the value grows in between, ERROR_MORE_DATA reports the new size and the loop goes round
        // again.
        for (;;) {
            DWORD size = static_cast<DWORD>(data.size());
            result = RegQueryValueExW(key_, wideName.c_str(), nullptr, &type, data.empty() ? nullptr : data.data(),
                                      &size);
            // Success without a buffer is just the size query, unless the size is 0: then the
            // value is empty and there is nothing more to read.
            if (result == ERROR_SUCCESS && (!data.empty() || size == 0)) {
                data.resize(size);
                break;
            }
            if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA)
                return result;
            data.resize(size);
        }
        out.type = type;
        if (isTextType(type)) {
            // Built from the whole stored length, including a terminating zero if one was stored.
            // An odd last byte is dropped: 7 bytes give 3 characters.
            std::wstring text(data.size() / sizeof(wchar_t), L'\0');
            memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
            out.data = toUtf8(text);
        } else {
            out.data.assign(reinterpret_cast<const char*>(data.data()), data.size());
        }
        return ERROR_SUCCESS;
    }

    long setValue(std::string_view name, uint32_t type, std::string_view data) override
    {
        std::wstring wideName = toWide(name);
        if (isTextType(type)) {
            std::wstring text = toWide(data);
            // Stores exactly the converted characters; no terminating zero is added here.
            return RegSetValueExW(key_, wideName.c_str(), 0, type, reinterpret_cast<const BYTE*>(text.data()),
                                  static_cast<DWORD>(text.size() * sizeof(wchar_t)));
        }
        return RegSetValueExW(key_, wideName.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                              static_cast<DWORD>(data.size()));
    }

    // RegDeleteKeyW refuses a key that still has subkeys, so those must be deleted first.
    long deleteSubkey(std::string_view path) override { return RegDeleteKeyW(key_, toWide(path).c_str()); }

    // Windows writes registry changes to disk lazily; this waits until they are there.
    long flush() override { return RegFlushKey(key_); }

private:
    HKEY key_;
    bool owned_;
};

class WindowsRegistry : public Registry {
public:
    long openCurrentUser(std::unique_ptr<RegKey>& out) override
    {
        // The predefined handle needs no opening, so this cannot fail with a system error, and it
        // must not be closed.
        out = std::make_unique<WindowsKey>(HKEY_CURRENT_USER, false);
        return ERROR_SUCCESS;
    }
};

}

Registry& userRegistry()
{
    // Built on the first call and kept until the program ends, so the reference stays valid.
    static WindowsRegistry registry;
    return registry;
}

}
