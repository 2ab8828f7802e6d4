/*
 * Carries checked and enabled states between a page's dialog controls and the rules in core. The
 * starting states come from options::Initialise(); a click reads the controls, passes them through
 * options::AfterClick() and shows the result; confirm() reads them again for options::Confirm().
 * Between these calls the current state lives in the dialog controls, while shown_ keeps the
 * starting states and supplies the ids to read.
 */
#include "app/options/options_page.h"

#include "app/res/resource.h"

namespace quillon::app {

namespace control = options::control;

// The templates and the rules in core name the same controls.
static_assert(IDC_OPT_SHOW_TOOLTIPS == control::kShowTooltips && IDC_OPT_CHECK_UPDATES == control::kCheckUpdates &&
              IDC_OPT_RESTORE == control::kRestore && IDC_OPT_CLOSE_PROGRAM == control::kCloseProgram &&
              IDC_OPT_EVEN_IF_ERRORS == control::kEvenIfErrors && IDC_OPT_SHOW_WELCOME == control::kShowWelcome &&
              IDC_OPT_MINIMIZE_TO_TRAY == control::kMinimizeToTray &&
              IDC_OPT_SHOW_PROCESS_TIME == control::kShowProcessTime && IDC_OPT_RECYCLE_BIN == control::kRecycleBin &&
              IDC_OPT_CHECK_FOR_UPDATE == control::kCheckForUpdate &&
              IDC_OPT_TASKBAR_PROGRESS == control::kTaskbarProgress);
// Ids pass between the dialog and the rules as plain numbers, so a differing number would make a
// click reach the wrong rule or none.
static_assert(IDC_OPT_ALTERNATE_ROW_COLOR == control::kAlternateRowColor &&
              IDC_OPT_RANDOM_PROGRESS_COLOR == control::kRandomProgressColor &&
              IDC_OPT_SHOW_NOTHING == control::kShowNothing && IDC_OPT_SHOW_SMART == control::kShowSmart &&
              IDC_OPT_SHOW_ALL == control::kShowAll && IDC_OPT_REMOVE_ALL == control::kRemoveAll &&
              IDC_OPT_RESET_ALL == control::kResetAll);
static_assert(IDC_OPT_INTEGRATE == control::kIntegrate && IDC_OPT_CONTEXT_ICONS == control::kContextIcons &&
              IDC_OPT_SUBMENU == control::kSubmenu && IDC_OPT_START_AT_ONCE == control::kStartAtOnce &&
              IDC_OPT_START_NORMAL == control::kStartNormal && IDC_OPT_START_MINIMIZED == control::kStartMinimized &&
              IDC_OPT_START_IN_TRAY == control::kStartInTray &&
              IDC_OPT_RUN_ON_FIRST_ONLY == control::kRunOnFirstOnly);
static_assert(IDC_OPT_PASSWORD_PROMPT == control::kPasswordPrompt && IDC_OPT_NEW_PASSWORD == control::kNewPassword &&
              IDC_OPT_EDIT_PASSWORD == control::kEditPassword &&
              IDC_OPT_DELETE_PASSWORD == control::kDeletePassword &&
              IDC_OPT_PASSWORD_LIST == control::kPasswordList &&
              IDC_OPT_SHOW_CLEANUP_REPORTS == control::kShowCleanupReports &&
              IDC_OPT_SHOW_ERROR_REPORTS == control::kShowErrorReports);

bool OptionsPage::onInit()
{
    shown_ = options::Initialise(page_, settings_);
    show(shown_);
    return false;
}

options::PageControls OptionsPage::read() const
{
    options::PageControls controls;
    for (const auto& [id, state] : shown_.all()) {
        // A state other than checked, such as indeterminate, counts as not checked.
        controls.check(id, IsDlgButtonChecked(hwnd_, id) == BST_CHECKED);
        controls.enable(id, IsWindowEnabled(item(id)) != FALSE);
    }
    return controls;
}

void OptionsPage::show(const options::PageControls& controls)
{
    for (const auto& [id, state] : controls.all()) {
        CheckDlgButton(hwnd_, id, state.checked ? BST_CHECKED : BST_UNCHECKED);
        EnableWindow(item(id), state.enabled ? TRUE : FALSE);
    }
}

void OptionsPage::confirm()
{
    // Without a window there are no controls to read, and the record stays as it is.
    if (hwnd_)
        options::Confirm(page_, read(), settings_);
}

bool OptionsPage::onCommand(int id, int code, HWND control)
{
    // BN_CLICKED is 0, which is also the code of a menu command; the control handle tells the two
    // apart.
    if (code != BN_CLICKED || !control)
        return false;
    if (shown_.all().contains(id)) {
        options::PageControls controls = read();
        options::AfterClick(page_, id, controls);
        // Setting a check state from code sends no click notification, so this does not lead back
        // here.
        show(controls);
        return true;
    }
    onButton(id);
    return true;
}

void CPropPageGeneral::onButton(int id)
{
    // Calling an empty std::function would throw.
    if (id == IDC_OPT_CHECK_FOR_UPDATE && checkForUpdate_)
        checkForUpdate_();
}

}
