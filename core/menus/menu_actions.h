#pragma once

#include "core/job_list/list_editing.h"
#include "core/menus/rcm_item.h"
#include "settings/settings_record.h"

#include <optional>
#include <string>

namespace quillon {
class JobList;
}

namespace quillon::menus {

// What carrying out a menu choice needs from the window.
class MenuActionHost {
public:
    virtual ~MenuActionHost() = default;
    // The extract-to folder picker starting at `start`; nothing on Cancel.
    virtual std::optional<std::string> pickFolder(const std::string& start) = 0;
    virtual void openFolder(const std::string& folder) = 0;
    virtual void runFile(const std::string& file) = 0;
    virtual void showErrorReport(int row) = 0;
    virtual void showCleanupReport(int row) = 0;
    // The rows removed were the last: the information window is cleared.
    virtual void listEmptied() = 0;
};

// Carries out a chosen entry of the extract-to or the row menu. The folder
// choices act on the selected pending rows, which is every selected row
// while the list is idle. `settings` is the record the list reads.
// Returns the rows it removed or reset.
RowsChanged CarryOut(const RCM_Item& item, JobList& list, settings::SettingsRecord& settings, MenuActionHost& host);

// Whether the entry changes rows (their state, preset, target or number), after
// which the tray summary and the taskbar badge are brought up to date.
bool ChangesRows(const RCM_Item& item);

}
