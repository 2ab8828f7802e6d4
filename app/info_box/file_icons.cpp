/*
 * Fills one image list and maps string keys to positions in it. create() must run first: it makes
 * the list, puts the unknown-type icon at index 0 and adds the tag icons and common extensions.
 * Other extensions are added when iconFor() first meets them. Index 0 doubles as the answer for
 * whatever cannot be found or loaded.
 */
#include "app/info_box/file_icons.h"

#include "core/rows/path_names.h"
#include "platform/text.h"

#include <shellapi.h>

namespace quillon::app {

namespace {

struct TagIcon {
    const char* tag;
    int resource;
};

// The tags start with a question mark and the extension keys with a dot, so both kinds share
// byKey_ without clashing.
constexpr TagIcon kTagIcons[] = {
    {"?AllOk?", 152},  {"?DeleteFail?", 282}, {"?Abort?", 297}, {"?PackadFil?", 498}, {"?Error?", 151},
    {"?Info?", 308},   {"?Password?", 508},   {"?Examine?", 520}, {"?Warning?", 521},
};

constexpr const char* kCommonTypes[] = {"mpg", "mpeg", "divx", "m2ts", "docx", "epub", "mobi", "jpeg", "tiff",
                                        "avi", "mkv",  "mp4",  "mp3",  "nfo",  "srt",  "sub",  "idx",  "jpg",
                                        "png", "txt",  "rar",  "zip",  "exe",  "iso",  "pdf",  "flac", "wav"};

constexpr int kUnknownTypeIcon = 383;

}

FileIcons::~FileIcons()
{
    if (images_)
        ImageList_Destroy(images_);
}

// Falls back to index 0, the unknown-type icon, when the resource cannot be loaded or added.
int FileIcons::addResource(int id)
{
    const int size = GetSystemMetrics(SM_CXSMICON);
    HICON icon = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    if (!icon)
        return 0;
    const int index = ImageList_AddIcon(images_, icon);
    // The image list keeps its own copy of the picture, so the icon is destroyed whether or not it
    // was added.
    DestroyIcon(icon);
    return index < 0 ? 0 : index;
}

// -1 when the shell has no icon for the name.
int FileIcons::addShellIcon(const std::wstring& name, DWORD attributes)
{
    SHFILEINFOW info{};
    // SHGFI_USEFILEATTRIBUTES makes the shell go by the name and attributes alone, so the file
    // need not exist and the disk is not read.
    if (!SHGetFileInfoW(name.c_str(), attributes, &info, sizeof(info),
                        SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES) ||
        !info.hIcon)
        return -1;
    const int index = ImageList_AddIcon(images_, info.hIcon);
    DestroyIcon(info.hIcon);
    return index;
}

void FileIcons::create()
{
    const int size = GetSystemMetrics(SM_CXSMICON);
    images_ = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 64, 32);
    // Must be the first icon added: index 0 is the fallback that the other methods return.
    if (addShellIcon(L"blahanamn.qnunregistered", FILE_ATTRIBUTE_NORMAL) < 0)
        addResource(kUnknownTypeIcon);
    for (const TagIcon& tag : kTagIcons)
        byKey_[tag.tag] = addResource(tag.resource);
    int bin = -1;
    SHSTOCKICONINFO stock{};
    // The shell checks the structure's size, so the call fails unless it is set.
    stock.cbSize = sizeof(stock);
    if (SUCCEEDED(SHGetStockIconInfo(SIID_RECYCLER, SHGSI_ICON | SHGSI_SMALLICON, &stock)) && stock.hIcon) {
        bin = ImageList_AddIcon(images_, stock.hIcon);
        DestroyIcon(stock.hIcon);
    }
    byKey_["?Delete?"] = bin >= 0 ? bin : addResource(477);
    // The directory attribute decides here; the name has no influence on the icon.
    const int folder = addShellIcon(L"Doesn't matter", FILE_ATTRIBUTE_DIRECTORY);
    byKey_["?Folder?"] = folder >= 0 ? folder : addResource(350);
    byKey_["?BLANK?"] = 0;
    // Asks for the common types in advance, so their first lines need no shell query.
    for (const char* type : kCommonTypes)
        iconForExtension(type);
}

int FileIcons::iconForExtension(const std::string& extension)
{
    // For "mkv" the key is ".mkv", and on a miss the shell is asked about "blahanamn.mkv".
    const std::string key = "." + extension;
    if (const auto known = byKey_.find(key); known != byKey_.end())
        return known->second;
    int index = addShellIcon(L"blahanamn." + platform::toWide(extension), FILE_ATTRIBUTE_NORMAL);
    if (index < 0)
        index = addResource(kUnknownTypeIcon);
    // The fallback icon is stored too, so the shell is not asked again for an extension it could
    // not answer.
    byKey_[key] = index;
    return index;
}

int FileIcons::iconFor(const std::string& key, bool fileLine)
{
    // A file line is looked up by its extension and may add an icon; a tag is just looked up, and
    // an unknown one gets index 0.
    if (fileLine)
        return iconForExtension(ExtensionOf(NameOf(key)));
    const auto known = byKey_.find(key);
    return known == byKey_.end() ? 0 : known->second;
}

}
