#pragma once

#include "shellext/menu_pictures.h"

#include <windows.h>

#include <string>

namespace quillon::shellext {

// One item to put into a menu.
struct MenuItem {
    std::wstring label;
    UINT id = 0;
    HBITMAP picture = nullptr;  // none when null
    bool disabled = false;      // shown only in the classic style
    HMENU submenu = nullptr;
};

// Inserts by position. The classic style carries the picture as both
// check-mark pictures and greys a disabled item; the modern style carries an
// item picture and leaves every item enabled.
void insertMenuItem(HMENU menu, UINT position, const MenuItem& item, MenuStyle style);
void insertSeparator(HMENU menu, UINT position);

}
