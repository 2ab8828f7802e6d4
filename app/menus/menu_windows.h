#pragma once

#include "app/menus/menu_pictures.h"
#include "app/menus/popup_menu.h"
#include "core/menus/menu_model.h"

#include <deque>

namespace quillon::app {

// The pop-up menu windows of a menu model, one per level, with their
// pictures; they live as long as this object.
class MenuWindows {
public:
    explicit MenuWindows(const menus::MenuModel& model);
    PopupMenu& top() { return levels_.front(); }

private:
    void fill(PopupMenu& menu, const std::vector<menus::MenuEntry>& entries);

    MenuPictures pictures_;
    std::deque<PopupMenu> levels_;
};

}
