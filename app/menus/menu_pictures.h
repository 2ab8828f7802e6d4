#pragma once

#include "core/menus/menu_model.h"

#include <windows.h>

#include <map>
#include <string>

namespace quillon::app {

// The 16 x 16 pictures of the menu entries, loaded once per menu shown and
// destroyed with it: the program's icons, the shell's folder and
// recycle-bin icons, and the icon of a file's type.
class MenuPictures {
public:
    MenuPictures() = default;
    MenuPictures(const MenuPictures&) = delete;
    MenuPictures& operator=(const MenuPictures&) = delete;
    ~MenuPictures();

    HICON iconFor(const menus::MenuIcon& icon);

private:
    HICON resource(int id);
    HICON keep(const std::string& key, HICON icon);

    std::map<std::string, HICON> icons_;
};

}
