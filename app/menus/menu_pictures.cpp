/*
 * Turns the icon description of a menu entry into an icon handle and keeps loaded handles in one
 * map, so that entries with the same picture share one. The map's key is "#" and the number for a
 * program resource, a fixed word for the folder or the recycle bin, and "." and the extension for
 * a file type. A handle stays valid until the destructor destroys the icons in the map, so the
 * menus using it must be gone by then.
 */
#include "app/menus/menu_pictures.h"

#include "core/rows/path_names.h"
#include "platform/text.h"

#include <shellapi.h>

namespace quillon::app {

namespace {

// The shell's small icon for a name with the given attributes; the file
// need not exist.
HICON ShellIcon(const std::wstring& name, DWORD attributes)
{
    SHFILEINFOW info{};
    if (!SHGetFileInfoW(name.c_str(), attributes, &info, sizeof(info), SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES))
        return nullptr;
    return info.hIcon;
}

HICON RecycleBinIcon()
{
    SHSTOCKICONINFO info{};
    info.cbSize = sizeof(info);
    if (FAILED(SHGetStockIconInfo(SIID_RECYCLER, SHGSI_ICON | SHGSI_SMALLICON, &info)))
        return nullptr;
    return info.hIcon;
}

}

MenuPictures::~MenuPictures()
{
    for (auto& [key, icon] : icons_)
        DestroyIcon(icon);
}

HICON MenuPictures::keep(const std::string& key, HICON icon)
{
    // A failed load is not stored, so a later request for the same key tries again.
    if (icon)
        icons_[key] = icon;
    return icon;
}

HICON MenuPictures::resource(int id)
{
    const std::string key = "#" + std::to_string(id);
    if (const auto found = icons_.find(key); found != icons_.end())
        return found->second;
    return keep(key, static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, 16, 16,
                                                   LR_DEFAULTCOLOR)));
}

HICON MenuPictures::iconFor(const menus::MenuIcon& icon)
{
    using Source = menus::MenuIcon::Source;
    HICON shell = nullptr;
    std::string key;
    switch (icon.source) {
    case Source::None: return nullptr;
    case Source::Resource: return resource(icon.resource);
    case Source::ShellFolder:
        key = "folder";
        if (!icons_.count(key))
            shell = ShellIcon(L"folder", FILE_ATTRIBUTE_DIRECTORY);
        break;
    case Source::RecycleBin:
        key = "recycle bin";
        if (!icons_.count(key))
            shell = RecycleBinIcon();
        break;
    case Source::FileType:
        key = "." + ExtensionOf(icon.path);
        // The key completes a made-up file name: extension "txt" gives the key ".txt" and the name
        // "file.txt".
        if (!icons_.count(key))
            shell = ShellIcon(platform::toWide("file" + key), FILE_ATTRIBUTE_NORMAL);
        break;
    }
    if (const auto found = icons_.find(key); found != icons_.end())
        return found->second;
    // Reached when the map lacks the key: a new shell icon is stored, and without one the entry's
    // program icon stands in.
    return shell ? keep(key, shell) : resource(icon.resource);
}

}
