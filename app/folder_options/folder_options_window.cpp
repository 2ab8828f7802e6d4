/*
 * Shows a small option window that is created at the first show() and afterwards merely hidden and
 * shown again. The check boxes and the shared settings record are linked by settingOf(), which
 * turns a control id into a pointer to its field. showSettings() copies the record into the boxes,
 * and onCommand() writes a clicked box back.
 */
#include "app/folder_options/folder_options_window.h"

#include "app/help/show_help.h"
#include "core/help_topics.h"
#include "app/res/resource.h"

namespace quillon::app {

namespace {

struct KeepOption {
    int id;
    const char* tooltip;
};

// Each id listed here also needs a case in settingOf(), because showSettings() follows the
// returned pointer without a null check.
constexpr KeepOption kOptions[] = {
    {IDC_KEEP_FOLDER, "Add folder to extract to path"},
    {IDC_KEEP_SUBTITLES, "Copy subtitles to extract to folder"},
    {IDC_KEEP_COVERS, "Copy covers to extract to folder"},
    {IDC_KEEP_SAMPLE, "Copy samples to extract to folder"},
    {IDC_KEEP_NFO, "Copy .nfo file to extract to folder"},
    {IDC_REPAIR, "Verify the volumes with the release's PAR2 or SFV files, and repair them, before extracting"},
    {IDC_NESTED, "Extract the archives an extraction wrote, three levels deep, and delete them once they extracted well"},
};

constexpr int kOffset = 25;

}

void FolderOptionsWindow::show(HWND mainWindow)
{
    if (!hwnd_)
        create(mainWindow, IDD_FOLDER_OPTIONS);
    // Creation can fail; the window then stays absent and the next show() tries again.
    if (!hwnd_)
        return;
    // Read again at each show, since the window outlives hide() and the record may have changed in
    // between.
    showSettings();
    tooltips_.activate(settings_.ShowTooltips != 0);
    POINT origin{0, 0};
    ClientToScreen(mainWindow, &origin);
    // The window lands up and left of the main window's client area: an origin of (200, 150) gives
    // (175, 125). SWP_NOSIZE makes the two zeros for the size count for nothing.
    SetWindowPos(hwnd_, nullptr, origin.x - kOffset, origin.y - kOffset, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
}

void FolderOptionsWindow::hide()
{
    if (hwnd_)
        ShowWindow(hwnd_, SW_HIDE);
}

bool FolderOptionsWindow::onInit()
{
    tooltips_.create(hwnd_, 261, 5000);
    for (const KeepOption& option : kOptions)
        tooltips_.add(item(option.id), option.tooltip);
    tooltips_.add(item(IDC_FOLDER_OPTIONS_HELP), "Show help");
    help_.attach(item(IDC_FOLDER_OPTIONS_HELP));
    showSettings();
    return true;
}

// Returns a pointer into the settings record, so writing through it changes the setting itself;
// null means the id is not an option.
int32_t* FolderOptionsWindow::settingOf(int id)
{
    switch (id) {
    case IDC_KEEP_FOLDER: return &settings_.MainFolder;
    case IDC_KEEP_SUBTITLES: return &settings_.Subs;
    case IDC_KEEP_COVERS: return &settings_.Covers;
    case IDC_KEEP_SAMPLE: return &settings_.Sample;
    case IDC_KEEP_NFO: return &settings_.NFO;
    case IDC_REPAIR: return &settings_.Repair;
    case IDC_NESTED: return &settings_.Nested;
    default: return nullptr;
    }
}

void FolderOptionsWindow::showSettings()
{
    // Any value other than zero shows as checked, while a click stores exactly 1 or 0.
    for (const KeepOption& option : kOptions)
        CheckDlgButton(hwnd_, option.id, *settingOf(option.id) ? BST_CHECKED : BST_UNCHECKED);
}

bool FolderOptionsWindow::onCommand(int id, int code, HWND)
{
    // Esc arrives as IDCANCEL and hides the window without undoing anything, as each click is
    // already stored.
    if (id == IDCANCEL) {
        hide();
        return true;
    }
    if (id == IDC_FOLDER_OPTIONS_HELP && code == BN_CLICKED) {
        ShowHelp(hwnd_, help_topic::kFolderOptions);
        return true;
    }
    // Looked up before the code is tested, so notifications from other controls and other codes
    // from the boxes leave through the same return.
    int32_t* setting = settingOf(id);
    if (!setting || code != BN_CLICKED)
        return false;
    *setting = IsDlgButtonChecked(hwnd_, id) == BST_CHECKED ? 1 : 0;
    // Called after the new value is stored, so the callback already sees it. The function is
    // called unchecked and must therefore not be empty.
    if (id == IDC_KEEP_FOLDER)
        extractToChanged_();
    return true;
}

std::optional<INT_PTR> FolderOptionsWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DRAWITEM:
        // Owner-draw requests carry the control's handle; those from a control other than the help
        // button are left unhandled.
        if (reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem != help_.hwnd())
            return std::nullopt;
        help_.draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_ACTIVATE:
        // Hiding on deactivation applies whatever takes over, including a help window opened from
        // here.
        if (LOWORD(wParam) == WA_INACTIVE)
            hide();
        return std::nullopt;
    case WM_NCHITTEST:
        // Dragged by any point that is not a control.
        return HTCAPTION;
    // Closing hides too, so the handle stays valid for the next show().
    case WM_CLOSE: hide(); return 0;
    default: return std::nullopt;
    }
}

}
