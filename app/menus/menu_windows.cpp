/*
 * Turns a menu model into linked PopupMenu objects by recursion, one for the top and one for each
 * submenu.
 */
#include "app/menus/menu_windows.h"

namespace quillon::app {

MenuWindows::MenuWindows(const menus::MenuModel& model)
{
    fill(levels_.emplace_back(), model.entries);
}

void MenuWindows::fill(PopupMenu& menu, const std::vector<menus::MenuEntry>& entries)
{
    for (const menus::MenuEntry& entry : entries) {
        HICON icon = pictures_.iconFor(entry.icon);
        if (entry.hasSubmenu) {
            // Adding at the end of a deque leaves references valid, so menu and submenu survive
            // deeper levels being added.
            PopupMenu& submenu = levels_.emplace_back();
            fill(submenu, entry.submenu);
            menu.addSubmenu(entry.text, submenu, icon);
        } else {
            menu.addItem(entry.flags, entry.text, entry.value, icon);
        }
    }
}

}
