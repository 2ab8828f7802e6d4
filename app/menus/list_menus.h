#pragma once

#include "app/menus/popup_menu.h"
#include "core/menus/menu_actions.h"
#include "core/menus/menu_model.h"
#include "settings/settings_record.h"

#include <windows.h>

#include <functional>

namespace quillon {
class JobList;
}

namespace quillon::app {

class CReportWindows;

// The main window's two menus over the job list: the extract-to menu of
// the Extract to button and the row menu of a right click. Each returns
// after the chosen entry has been carried out.
class ListMenus : public menus::MenuActionHost {
public:
    ListMenus(JobList& list, settings::SettingsRecord& settings) : list_(list), settings_(settings) {}

    // `clearInfo` empties the information window when the last rows go;
    // `rowsChanged` follows every entry that changed rows, with the rows it
    // removed or reset.
    void attach(HWND owner, HWND listWindow, std::function<void()> clearInfo,
                std::function<void(const RowsChanged&)> rowsChanged);
    // Where the row menu's report entries open their reports.
    void attachReports(CReportWindows& reports) { reports_ = &reports; }

    // The Extract to button: the menu at the pointer, for every selected row.
    void showExtractToMenu();
    // A right press, single or double, at a point of the list's client area.
    void rightClick(POINT client, bool control);
    // The keyboard's menu key or Shift+F10 on the list: the row menu at the
    // focused row.
    void menuKey();

    // Ends the open menu without a choice.
    void end();
    // The menu open now, for the test control; null when none is.
    const PopupMenu* openMenu() const { return open_; }

    // A row's reports, also opened by a double click on the row.
    void showErrorReport(int row) override;
    void showCleanupReport(int row) override;

private:
    void showRowMenu(POINT screen);
    void show(const menus::MenuModel& model, POINT screen);
    void pruneHistory();

    std::optional<std::string> pickFolder(const std::string& start) override;
    void openFolder(const std::string& folder) override;
    void runFile(const std::string& file) override;
    void listEmptied() override;

    JobList& list_;
    settings::SettingsRecord& settings_;
    HWND owner_ = nullptr;
    HWND listWindow_ = nullptr;
    std::function<void()> clearInfo_;
    std::function<void(const RowsChanged&)> rowsChanged_;
    PopupMenu* open_ = nullptr;
    CReportWindows* reports_ = nullptr;
};

}
