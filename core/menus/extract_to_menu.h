#pragma once

#include "core/menus/menu_model.h"

#include <string>
#include <vector>

namespace quillon::menus {

// "Browse...", "Extract to same folder" and, for a history that is not
// empty, the history folders under their heading and "Clear history".
void AddFolderChoices(MenuModel& model, std::vector<MenuEntry>& level, const std::vector<std::string>& history);

// The menu of the Extract to button, for a history already trimmed.
MenuModel ExtractToMenu(const std::vector<std::string>& history);

}
