/*
 * Builds the menu for choosing a target folder. The choices are appended to whatever level the
 * caller passes, so they can follow other entries, as they do in ExtractToMenu below its heading.
 */
#include "core/menus/extract_to_menu.h"

namespace quillon::menus {

void AddFolderChoices(MenuModel& model, std::vector<MenuEntry>& level, const std::vector<std::string>& history)
{
    model.addCommand(level, "Browse...", MenuIcon::Resource(484), {action::kBrowse, -1, -1, {}});
    model.addCommand(level, "Extract to same folder", MenuIcon::Resource(485), {action::kSameFolder, -1, -1, {}});
    // Leaving before the separator keeps an empty history from showing a bare heading and a
    // pointless "Clear history".
    if (history.empty())
        return;
    MenuModel::addSeparator(level);
    MenuModel::addLabel(level, "History:", MenuIcon::Resource(486));
    // The folder is both the caption and the action's text, so the path travels with the command.
    for (const std::string& folder : history)
        model.addCommand(level, folder, MenuIcon::ShellFolder(), {action::kHistoryFolder, -1, -1, folder});
    model.addCommand(level, "Clear history", MenuIcon::RecycleBin(), {action::kClearHistory, -1, -1, {}});
}

MenuModel ExtractToMenu(const std::vector<std::string>& history)
{
    MenuModel model;
    MenuModel::addLabel(model.entries, "Select folder to extract to", MenuIcon::Resource(480));
    MenuModel::addSeparator(model.entries);
    AddFolderChoices(model, model.entries, history);
    return model;
}

}
