#include "shellext/extension_settings.h"

#include "shellext/portable/command_table.h"

#include <algorithm>

namespace quillon::shellext {
namespace {

constexpr wchar_t kProductKey[] = L"Software\\Veldmark\\Quillon";
constexpr wchar_t kSettingsKey[] = L"Software\\Veldmark\\Quillon\\Settings";
constexpr wchar_t kPresetsKey[] = L"Software\\Veldmark\\Quillon\\Presets";
// Strings are read into buffers of 1024 bytes.
constexpr DWORD kStringBytes = 1024;

class OpenKey {
public:
    explicit OpenKey(const std::wstring& path)
    {
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key_) != ERROR_SUCCESS)
            key_ = nullptr;
    }
    ~OpenKey()
    {
        if (key_)
            RegCloseKey(key_);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    explicit operator bool() const { return key_ != nullptr; }

    DWORD dword(const wchar_t* name, DWORD startingValue) const
    {
        DWORD type = 0;
        DWORD value = 0;
        DWORD size = sizeof(value);
        if (RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
            type != REG_DWORD || size != sizeof(value))
            return startingValue;
        return value;
    }

    // The registry's result; a value of another type cannot be read as text.
    LONG string(const wchar_t* name, std::wstring& out) const
    {
        wchar_t buffer[kStringBytes / sizeof(wchar_t) + 1] = {};
        DWORD type = 0;
        DWORD size = kStringBytes;
        const LONG result = RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
        if (result != ERROR_SUCCESS)
            return result;
        if (type != REG_SZ && type != REG_EXPAND_SZ)
            return ERROR_INVALID_DATA;
        out.assign(buffer, size / sizeof(wchar_t));
        out.resize(wcsnlen(out.c_str(), out.size()));
        return ERROR_SUCCESS;
    }

private:
    HKEY key_ = nullptr;
};

DWORD readDword(const wchar_t* keyPath, const wchar_t* name, DWORD startingValue)
{
    const OpenKey key(keyPath);
    return key ? key.dword(name, startingValue) : 0;
}

}

DWORD readSetting(const wchar_t* name, DWORD startingValue) { return readDword(kSettingsKey, name, startingValue); }

std::wstring readProgramFolder()
{
    std::wstring folder;
    const OpenKey key(kProductKey);
    if (key && key.string(L"Directory", folder) != ERROR_SUCCESS)
        folder.clear();
    return folder;
}

int readPresetCount()
{
    const auto stored = static_cast<LONG>(readDword(kPresetsKey, L"Size", 0));
    return std::clamp<LONG>(stored, 0, kMaxPresets);
}

std::vector<StoredPreset> readPresets(int count)
{
    std::vector<StoredPreset> presets;
    for (int number = 1; number <= count; ++number) {
        const OpenKey key(std::wstring(kPresetsKey) + L"\\Preset" + std::to_wstring(number));
        if (!key)
            continue;
        StoredPreset preset;
        preset.number = number;
        preset.testOnly = key.dword(L"Test", 0) == 1;
        preset.toArchiveFolder = key.dword(L"OutputToInput", 0) == 1;
        std::wstring outputPath;
        preset.outputPathExists = key.string(L"OutputPath", outputPath) == ERROR_SUCCESS && isExistingFolder(outputPath);
        preset.nameResult = key.string(L"Name", preset.name);
        presets.push_back(std::move(preset));
    }
    return presets;
}

bool isExistingFolder(const std::wstring& path)
{
    std::wstring probe = path;
    if (probe.starts_with(L"\\\\") && !probe.ends_with(L"\\"))
        probe += L'\\';
    const DWORD attributes = GetFileAttributesW(probe.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}
