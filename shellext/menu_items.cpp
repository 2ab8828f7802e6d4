/*
 * Translates a MenuItem into the system's item structure, where fMask tells which fields count;
 * each branch therefore sets a flag together with the field it fills.
 */
#include "shellext/menu_items.h"

namespace quillon::shellext {

void insertMenuItem(HMENU menu, UINT position, const MenuItem& item, MenuStyle style)
{
    std::wstring label = item.label;
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID;
    info.wID = item.id;
    if (style == MenuStyle::Classic) {
        // MIIM_TYPE covers type and text at once and must not be combined with the newer
        // MIIM_STRING or MIIM_BITMAP.
        info.fMask |= MIIM_TYPE | MIIM_STATE;
        info.fType = MFT_STRING;
        info.fState = item.disabled ? MFS_DISABLED | MFS_GRAYED : MFS_ENABLED;
        if (item.picture) {
            info.fMask |= MIIM_CHECKMARKS;
            info.hbmpChecked = info.hbmpUnchecked = item.picture;
        }
    } else {
        info.fMask |= MIIM_STRING;
        if (item.picture) {
            info.fMask |= MIIM_BITMAP;
            info.hbmpItem = item.picture;
        }
    }
    // The field needs a writable pointer, hence the local copy; the menu keeps its own text.
    info.dwTypeData = label.data();
    if (item.submenu) {
        info.fMask |= MIIM_SUBMENU;
        info.hSubMenu = item.submenu;
    }
    InsertMenuItemW(menu, position, TRUE, &info);
}

void insertSeparator(HMENU menu, UINT position)
{
    InsertMenuW(menu, position, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
}

}
