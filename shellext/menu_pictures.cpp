/*
 * Obtains a menu's two pictures in the form its style needs and frees them with the object. fixed_
 * and preset_ only refer to handles; the owners are the classic members or the map, and the
 * destructor deletes through those, so no handle is freed twice.
 */
#include "shellext/menu_pictures.h"

#include "shellext/icon_picture.h"

#include <versionhelpers.h>

namespace quillon::shellext {
namespace {

constexpr int kIconSize = 16;

}

MenuStyle systemMenuStyle()
{
    static const MenuStyle style = IsWindowsVistaOrGreater() ? MenuStyle::Modern : MenuStyle::Classic;
    return style;
}

MenuPictures::MenuPictures(HMODULE module, MenuStyle style) : module_(module)
{
    if (style == MenuStyle::Classic)
        loadBitmaps();
    else
        makeFromIcons();
}

MenuPictures::~MenuPictures()
{
    for (const auto& [id, picture] : fromIcons_)
        DeleteObject(picture);
    if (classicFixed_)
        DeleteObject(classicFixed_);
    if (classicPreset_)
        DeleteObject(classicPreset_);
}

void MenuPictures::loadBitmaps()
{
    classicFixed_ = static_cast<HBITMAP>(LoadImageW(module_, MAKEINTRESOURCEW(kFixedEntriesBitmap), IMAGE_BITMAP, 0, 0, 0));
    classicPreset_ = static_cast<HBITMAP>(LoadImageW(module_, MAKEINTRESOURCEW(kPresetEntriesBitmap), IMAGE_BITMAP, 0, 0, 0));
    fixed_ = classicFixed_;
    preset_ = classicPreset_;
}

void MenuPictures::makeFromIcons()
{
    // The painter, and with it the theme library, is needed only while drawing; the finished
    // bitmaps outlive it.
    const IconPainter painter(module_);
    fixed_ = fromIcon(painter, kFixedEntriesIcon);
    preset_ = fromIcon(painter, kPresetEntriesIcon);
}

HBITMAP MenuPictures::fromIcon(const IconPainter& painter, int iconId)
{
    // A repeated icon number gets the same handle, still owned once by the map. Failures are not
    // stored, so another request would try again.
    if (auto cached = fromIcons_.find(iconId); cached != fromIcons_.end())
        return cached->second;
    auto icon = static_cast<HICON>(LoadImageW(module_, MAKEINTRESOURCEW(iconId), IMAGE_ICON, kIconSize, kIconSize, 0));
    // An icon that failed to load is passed on as null and yields a null picture.
    HBITMAP picture = painter.pictureOf(icon);
    if (icon)
        DestroyIcon(icon);
    if (picture)
        fromIcons_[iconId] = picture;
    return picture;
}

}
