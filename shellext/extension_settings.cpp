/*
 * Reads settings for the shell extension straight from HKEY_CURRENT_USER, without creating or
 * writing anything. Each registry reader builds a key path, opens it through OpenKey for as long
 * as it reads, and turns failures into plain results such as 0, an empty text or a skipped preset.
 * readPresetCount gives the bounded count that readPresets can work through.
 */
#include "shellext/extension_settings.h"

#include "protocol/registry_names.h"
#include "protocol/widened.h"
#include "shellext/portable/command_table.h"

#include <algorithm>

namespace quillon::shellext {
namespace {

namespace value = protocol::preset_value;

std::wstring productKeyPath() { return protocol::Widened(protocol::ProductKeyPath()); }
std::wstring sectionPath(const std::string& section) { return productKeyPath() + L"\\" + protocol::Widened(section); }
// Strings are read into buffers of 1024 bytes.
constexpr DWORD kStringBytes = 1024;

// Owns the handle; copying is barred because two owners would close it twice. The value readers
// need an open key, so test the object first.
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

    DWORD dword(const char* asciiName, DWORD startingValue) const
    {
        const std::wstring name = protocol::Widened(asciiName);
        DWORD type = 0;
        DWORD value = 0;
        DWORD size = sizeof(value);
        // The size goes in as the room for data and comes back as the stored length, so a
        // REG_DWORD of 2 bytes is refused too.
        if (RegQueryValueExW(key_, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
            type != REG_DWORD || size != sizeof(value))
            return startingValue;
        return value;
    }

    // The registry's result; a value of another type cannot be read as text.
    LONG string(const char* asciiName, std::wstring& out) const
    {
        const std::wstring name = protocol::Widened(asciiName);
        // Holds 513 characters while the call may fill only 512, so a zero always follows the
        // data. Longer text fails with ERROR_MORE_DATA instead of being cut.
        wchar_t buffer[kStringBytes / sizeof(wchar_t) + 1] = {};
        DWORD type = 0;
        DWORD size = kStringBytes;
        const LONG result = RegQueryValueExW(key_, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
        if (result != ERROR_SUCCESS)
            return result;
        if (type != REG_SZ && type != REG_EXPAND_SZ)
            return ERROR_INVALID_DATA;
        // The size counts bytes: "abc" stored with its NUL is 8 bytes, so 4 characters, cut to 3
        // at the NUL.
        out.assign(buffer, size / sizeof(wchar_t));
        out.resize(wcsnlen(out.c_str(), out.size()));
        return ERROR_SUCCESS;
    }

private:
    HKEY key_ = nullptr;
};

DWORD readDword(const std::wstring& keyPath, const char* name, DWORD startingValue)
{
    const OpenKey key(keyPath);
    // The starting value stands in for a missing or mistyped value only; a key that does not open
    // gives 0.
    return key ? key.dword(name, startingValue) : 0;
}

}

DWORD readSetting(const protocol::DwordSettingName& setting)
{
    return readDword(sectionPath(protocol::kSettingsSection), setting.name, static_cast<DWORD>(setting.startingValue));
}

std::wstring readProgramFolder()
{
    std::wstring folder;
    const OpenKey key(productKeyPath());
    if (key && key.string(protocol::kProgramFolderValue, folder) != ERROR_SUCCESS)
        folder.clear();
    return folder;
}

int readPresetCount()
{
    // Read as signed, so a stored 0xFFFFFFFF is -1 and clamps to 0 instead of kMaxPresets.
    const auto stored = static_cast<LONG>(readDword(sectionPath(protocol::kPresetsSection), protocol::kListSizeValue, 0));
    return std::clamp<LONG>(stored, 0, kMaxPresets);
}

std::vector<StoredPreset> readPresets(int count)
{
    std::vector<StoredPreset> presets;
    for (int number = 1; number <= count; ++number) {
        const OpenKey key(sectionPath(protocol::PresetSection(number)));
        // A gap in the numbering is skipped, so the result can be shorter than count;
        // preset.number keeps the registry's number.
        if (!key)
            continue;
        StoredPreset preset;
        preset.number = number;
        preset.testOnly = key.dword(value::kTest, 0) == 1;
        preset.toArchiveFolder = key.dword(value::kOutputToInput, 0) == 1;
        std::wstring outputPath;
        preset.outputPathExists = key.string(value::kOutputPath, outputPath) == ERROR_SUCCESS && isExistingFolder(outputPath);
        // A preset whose name cannot be read stays in the list, with the error in nameResult.
        preset.nameResult = key.string(value::kName, preset.name);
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
