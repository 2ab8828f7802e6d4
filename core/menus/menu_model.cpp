/*
 * Builds a menu as two linked parts: a tree of entries and one flat item list that entries at
 * every depth index into. addCommand keeps them in step, and itemFor turns a menu's result back
 * into its item.
 */
#include "core/menus/menu_model.h"

namespace quillon::menus {

void MenuModel::addCommand(std::vector<MenuEntry>& level, std::string text, MenuIcon icon, RCM_Item item)
{
    items.push_back(std::move(item));
    level.push_back(MenuEntry{0, std::move(text), static_cast<int>(items.size() - 1), std::move(icon), false, {}});
}

void MenuModel::addLabel(std::vector<MenuEntry>& level, std::string text, MenuIcon icon, int extraFlags)
{
    level.push_back(MenuEntry{flag::kNotSelectable + flag::kBold + extraFlags, std::move(text), 0, std::move(icon),
                              false, {}});
}

void MenuModel::addSeparator(std::vector<MenuEntry>& level)
{
    level.push_back(MenuEntry{flag::kSeparator, {}, 0, MenuIcon::None(), false, {}});
}

const RCM_Item& MenuModel::itemFor(int value) const
{
    return value > 0 && static_cast<std::size_t>(value) < items.size() ? items[static_cast<std::size_t>(value)]
                                                                        : items.front();
}

std::string PadShortcut(std::string_view text, std::size_t length)
{
    const std::size_t mark = text.find('$');
    if (mark == std::string_view::npos || text.size() >= length)
        return std::string(text);
    // "Reset$Ctrl+R" with length 40 gives 5 letters, 40 - 12 + 1 = 29 blanks and 6 characters, 40
    // in all; the extra blank makes up for the dropped "$".
    std::string padded(text.substr(0, mark));
    padded.append(length - text.size() + 1, ' ');
    padded.append(text.substr(mark + 1));
    return padded;
}

}
