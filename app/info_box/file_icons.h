#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <unordered_map>

namespace quillon::app {

// The small-icon list of the information box: the tag icons, and the
// system's icon for each file type, asked by name and cached by extension.
// Used on the window thread only.
class FileIcons {
public:
    FileIcons() = default;
    FileIcons(const FileIcons&) = delete;
    FileIcons& operator=(const FileIcons&) = delete;
    ~FileIcons();

    void create();
    HIMAGELIST images() const { return images_; }
    // The icon of a tag word, or of the file type of a file line's key.
    int iconFor(const std::string& key, bool fileLine);

private:
    int addResource(int id);
    int addShellIcon(const std::wstring& name, DWORD attributes);
    int iconForExtension(const std::string& extension);

    HIMAGELIST images_ = nullptr;
    std::unordered_map<std::string, int> byKey_;
};

}
