#pragma once

#include "core/options/page_controls.h"
#include "settings/settings_record.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace quillon::options {

// Control numbers of the option pages' check boxes, radio buttons and
// buttons; the dialog templates use the same numbers.
namespace control {
// General
constexpr int kShowTooltips = 1103;
constexpr int kCheckUpdates = 1104;
constexpr int kRestore = 1105;
constexpr int kCloseProgram = 1106;
constexpr int kAfterListGroup = 1107;
constexpr int kEvenIfErrors = 1108;
constexpr int kShowWelcome = 1109;
constexpr int kMinimizeToTray = 1110;
constexpr int kShowProcessTime = 1111;
constexpr int kRecycleBin = 1112;
constexpr int kCheckForUpdate = 1113;
constexpr int kTaskbarProgress = 1114;
// GUI
constexpr int kAlternateRowColor = 1115;
constexpr int kRandomProgressColor = 1116;
constexpr int kShowNothing = 1117;
constexpr int kShowSmart = 1118;
constexpr int kShowAll = 1119;
constexpr int kInfoWindowGroup = 1120;
constexpr int kRemoveAll = 1121;
constexpr int kResetAll = 1122;
// Integration
constexpr int kIntegrate = 1124;
constexpr int kContextIcons = 1125;
constexpr int kSubmenu = 1126;
constexpr int kShellGroup = 1127;
// Presets
constexpr int kStartAtOnce = 1128;
constexpr int kStartNormal = 1129;
constexpr int kStartMinimized = 1130;
constexpr int kStartInTray = 1131;
constexpr int kRunOnFirstOnly = 1132;
// Passwords
constexpr int kPasswordPrompt = 1133;
constexpr int kProtectedGroup = 1134;
constexpr int kNewPassword = 1135;
constexpr int kEditPassword = 1136;
constexpr int kDeletePassword = 1137;
constexpr int kPasswordList = 1138;
constexpr int kPasswordListGroup = 1139;
// Reports
constexpr int kShowCleanupReports = 1140;
constexpr int kShowErrorReports = 1141;
constexpr int kErrorReportGroup = 1143;
}

enum class Page { General, Presets, Integration, Passwords, Gui, Reports };

// What confirming a page does beyond writing its controls into the record.
struct ConfirmEffects {
    bool saveAllSettings = false;  // Integration: the extension reads them at its next menu
    bool savePasswords = false;    // Passwords
    bool applyToMainWindow = false;  // General: tooltips and minimise-to-tray at once
};

struct PageInfo {
    Page page;
    int dialog;
    std::string caption;
    int rememberedNumber;  // what the page stores while it is active; not its position
    std::string helpTopic;
    ConfirmEffects effects;
};

// The six pages in the order of the sheet and its tree.
std::span<const PageInfo> Pages();
const PageInfo& InfoOf(Page page);

// The position of the page to open for a remembered number: the page that
// stores it, the first page for a number none stores.
std::size_t PageToOpen(int rememberedNumber);

// The help topic of the page that stores the number; empty (the help file's
// start) for a number none stores.
std::string HelpTopicFor(int rememberedNumber);

// A page's controls as the record sets them when the page is first shown.
PageControls Initialise(Page page, const settings::SettingsRecord& settings);

// The page's rules after a click on a check box or radio button; `controls`
// already holds the click's own change.
void AfterClick(Page page, int control, PageControls& controls);

// Writes the page's controls into the record.
void Confirm(Page page, const PageControls& controls, settings::SettingsRecord& settings);

// Which pages a confirmed sheet confirms: those shown at least once, in page
// order. Cancel confirms none.
class SheetVisits {
public:
    // The page at this position became active; returns the number to remember.
    int shown(std::size_t position);
    std::vector<Page> toConfirm() const;

private:
    std::vector<bool> shown_ = std::vector<bool>(Pages().size(), false);
};

}
