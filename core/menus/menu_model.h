#pragma once

#include "core/menus/rcm_item.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillon::menus {

// Item flags of the pop-up menu, combined by addition.
namespace flag {
constexpr int kSeparator = 1;
constexpr int kNotSelectable = 2;
constexpr int kBold = 4;
constexpr int kGrey = 8;
}

// Where an entry's picture comes from.
struct MenuIcon {
    enum class Source { None, Resource, ShellFolder, RecycleBin, FileType };
    Source source = Source::None;
    int resource = 0;  // for Resource, and the stand-in when the shell gives none
    std::string path;  // for FileType: the file whose type is shown

    static MenuIcon None() { return {}; }
    static MenuIcon Resource(int id) { return {Source::Resource, id, {}}; }
    static MenuIcon ShellFolder() { return {Source::ShellFolder, 0, {}}; }
    static MenuIcon RecycleBin() { return {Source::RecycleBin, 477, {}}; }
    static MenuIcon FileType(std::string file) { return {Source::FileType, 383, std::move(file)}; }

    bool operator==(const MenuIcon&) const = default;
};

// One entry of a menu level; an entry with `hasSubmenu` opens `submenu`.
struct MenuEntry {
    int flags = 0;
    std::string text;
    int value = 0;  // index into the menu's RCM_Item list; 0 chooses nothing
    MenuIcon icon;
    bool hasSubmenu = false;
    std::vector<MenuEntry> submenu;
};

// A menu to show and what each of its values means. The record list starts
// with the placeholder that value 0 (nothing chosen) selects.
struct MenuModel {
    std::vector<MenuEntry> entries;
    std::vector<RCM_Item> items{RCM_Item{action::kNone, -1, -1, "dummy"}};

    // An entry that does `item` when chosen, appended to `level`.
    void addCommand(std::vector<MenuEntry>& level, std::string text, MenuIcon icon, RCM_Item item);
    static void addLabel(std::vector<MenuEntry>& level, std::string text, MenuIcon icon, int extraFlags = 0);
    static void addSeparator(std::vector<MenuEntry>& level);
    // What the menu's result means; the placeholder for 0 or a value it never gave.
    const RCM_Item& itemFor(int value) const;
};

// A shortcut text: "$" becomes blanks up to `length` characters, so that the
// shortcuts line up; a text already that long is left as it is.
std::string PadShortcut(std::string_view text, std::size_t length);

}
