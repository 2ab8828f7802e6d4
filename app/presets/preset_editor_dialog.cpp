/*
 * Lets the user edit one preset through a PresetEditor that holds the working copy and its rules,
 * while the window only mirrors it. Clicks on the boxes and choices in the extract-to menu go to
 * the editor, after which showControls redraws the boxes and the extract-to text from its state.
 * The typed name stays in its control until Save, when the editor gets it with the extract-to text
 * and the preset list. A name problem keeps the window open.
 */
#include "app/presets/preset_editor_dialog.h"

#include "app/menus/folder_picker.h"
#include "app/menus/menu_windows.h"
#include "app/res/resource.h"
#include "app/win/button_icons.h"
#include "app/help/show_help.h"
#include "core/help_topics.h"
#include "app/win/message_box.h"
#include "app/win/subclass.h"
#include "core/rows/path_names.h"
#include "platform/text.h"
#include "settings/history.h"

namespace quillon::app {

namespace {

using presets::PresetOption;

struct OptionBox {
    PresetOption option;
    int id;
};

// Both the drawing of the boxes and the handling of their clicks go through this table, so an
// option left out of it would neither show its state nor react.
constexpr OptionBox kBoxes[] = {
    {PresetOption::KeepFolder, IDC_PRESET_KEEP_FOLDER},   {PresetOption::KeepSubtitles, IDC_PRESET_KEEP_SUBTITLES},
    {PresetOption::KeepCovers, IDC_PRESET_KEEP_COVERS},   {PresetOption::KeepSample, IDC_PRESET_KEEP_SAMPLE},
    {PresetOption::KeepNfo, IDC_PRESET_KEEP_NFO},         {PresetOption::Test, IDC_PRESET_TEST},
    {PresetOption::CleanUp, IDC_PRESET_CLEAN_UP},         {PresetOption::Run, IDC_PRESET_RUN},
    {PresetOption::ShowInExplorer, IDC_PRESET_SHOW_IN_EXPLORER}, {PresetOption::Repair, IDC_PRESET_REPAIR},
    {PresetOption::Nested, IDC_PRESET_NESTED}};

constexpr int kSaveIcon = 161;
constexpr int kCancelIcon = 162;

// Null for a control that is not one of the boxes; onCommand then tries the buttons.
const OptionBox* BoxOf(int id)
{
    for (const OptionBox& box : kBoxes) {
        if (box.id == id)
            return &box;
    }
    return nullptr;
}

bool IsFolderPath(const std::string& path)
{
    return IsFolder(path);
}

}

bool CPresetEditDlg::edit(HWND owner, settings::CPresets working, int position)
{
    // The editor exists only while the window runs. The message handlers use it without testing,
    // so it must be in place before runModal and may go only afterwards. Dropping it also drops
    // the working copy after Cancel.
    editor_.emplace(std::move(working), position);
    const bool saved = runModal(owner, IDD_PRESET_EDITOR) == IDOK;
    editor_.reset();
    return saved;
}

void CPresetEditDlg::end()
{
    // The menu is ended first, because its open call runs inside the dialog's own modal loop.
    if (openMenu_)
        openMenu_->end();
    if (hwnd_)
        close(IDCANCEL);
}

bool CPresetEditDlg::onInit()
{
    SetWindowTextW(hwnd_, platform::toWide(editor_->caption()).c_str());
    SetButtonPicture(item(IDC_PRESET_SAVE), kSaveIcon);
    SetButtonPicture(item(IDC_PRESET_CANCEL), kCancelIcon);
    help_.attach(item(IDC_PRESET_EDITOR_HELP));
    // A right press anywhere opens the extract-to menu, on the controls too.
    for (HWND child = GetWindow(hwnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        RouteMessages<&CPresetEditDlg::onChildMessage>(child, *this);
    HWND name = item(IDC_PRESET_NAME);
    // This limits typing only; a longer name set by the program is still shown whole.
    SendMessageW(name, EM_LIMITTEXT, presets::kMaxNameLength, 0);
    SetWindowTextW(name, platform::toWide(editor_->working().Name).c_str());
    showControls();
    SetFocus(name);
    return false;
}

// All boxes are refreshed, not just the one clicked, so a change that one option brings to another
// shows at once.
void CPresetEditDlg::showControls()
{
    for (const OptionBox& box : kBoxes) {
        CheckDlgButton(hwnd_, box.id, editor_->checked(box.option) ? BST_CHECKED : BST_UNCHECKED);
        EnableWindow(item(box.id), editor_->enabled(box.option));
    }
    SetWindowTextW(item(IDC_PRESET_EXTRACT_TO), platform::toWide(editor_->extractToText()).c_str());
    EnableWindow(item(IDC_PRESET_EXTRACT_TO), editor_->extractToEnabled());
}

std::string CPresetEditDlg::text(int id) const
{
    HWND control = item(id);
    std::wstring wide(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    // The returned count drops the terminator's place: for "Films" the buffer holds six, the call
    // returns 5 and the string ends with five.
    wide.resize(static_cast<std::size_t>(GetWindowTextW(control, wide.data(), static_cast<int>(wide.size()))));
    return platform::toUtf8(wide);
}

bool CPresetEditDlg::onCommand(int id, int code, HWND)
{
    // Other notifications from a box fall through to the switch, which leaves them unhandled.
    if (const OptionBox* box = BoxOf(id); box && code == BN_CLICKED) {
        editor_->click(box->option, IsDlgButtonChecked(hwnd_, id) == BST_CHECKED);
        showControls();
        return true;
    }
    switch (id) {
    case IDC_PRESET_SAVE:
    case IDOK: save(); return true;
    case IDC_PRESET_CANCEL:
    case IDCANCEL: close(IDCANCEL); return true;
    case IDC_PRESET_EDITOR_HELP: ShowHelp(hwnd_, help_topic::kPresetOptions); return true;
    default: return false;
    }
}

void CPresetEditDlg::save()
{
    // The outcome decides whether the window closes: only None leads to IDOK, which edit reports
    // as true.
    const presets::NameProblem problem =
        editor_->save(settings_.presets, text(IDC_PRESET_NAME), text(IDC_PRESET_EXTRACT_TO));
    if (problem == presets::NameProblem::None) {
        close(IDOK);
        return;
    }
    MessageBoxes::instance().show(hwnd_, presets::NameProblemText(problem), "Quillon", MB_OK | MB_ICONERROR);
    HWND name = item(IDC_PRESET_NAME);
    SetFocus(name);
    // The name is selected for retyping only for the problems that ask for it; otherwise it just
    // gets the focus.
    if (presets::SelectsNameText(problem))
        SendMessageW(name, EM_SETSEL, 0, -1);
}

std::optional<INT_PTR> CPresetEditDlg::onMessage(UINT message, WPARAM, LPARAM lParam)
{
    switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: {
        // The words are unsigned, so the cast to short keeps negative coordinates: 0xFFFF becomes
        // -1, not 65535.
        POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ClientToScreen(hwnd_, &at);
        showExtractToMenu(at);
        return 0;
    }
    case WM_DRAWITEM: {
        const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (draw.hwndItem != help_.hwnd())
            return std::nullopt;
        help_.draw(draw);
        return TRUE;
    }
    default: return std::nullopt;
    }
}

void CPresetEditDlg::showExtractToMenu(POINT screen)
{
    // One menu at a time: a right press that arrives while one is open is ignored, so openMenu_ is
    // not overwritten.
    if (openMenu_)
        return;
    // The history is trimmed with the folder test before the menu is built from it.
    settings::TrimHistory(settings_.history, IsFolderPath);
    const std::optional<menus::MenuModel> model = editor_->extractToMenu(settings_.history);
    if (!model)
        return;
    MenuWindows windows(*model);
    openMenu_ = &windows.top();
    const int value = windows.top().open(screen);
    // The menu belongs to the local windows object, so the pointer is cleared as soon as open
    // returns and cannot outlive it.
    openMenu_ = nullptr;
    // The window passes itself as the host, through which the editor can call pickFolder. The
    // controls are redrawn afterwards, since the choice may have changed the preset.
    editor_->carryOut(model->itemFor(value), settings_.history, IsFolderPath, *this);
    showControls();
}

std::optional<std::string> CPresetEditDlg::pickFolder(const std::string& start)
{
    return PickExtractToFolder(hwnd_, start);
}

// A control passes its right presses to the editor, in the editor's
// coordinates, instead of showing a menu of its own.
std::optional<LRESULT> CPresetEditDlg::onChildMessage(HWND child, UINT message, WPARAM, LPARAM lParam)
{
    switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: {
        POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        // The position is relative to the control, so it is converted with the control's handle
        // and not the dialog's.
        ClientToScreen(child, &at);
        showExtractToMenu(at);
        return 0;
    }
    // Default handling turns a right release into WM_CONTEXTMENU, on which an edit opens its own
    // menu. Both are swallowed, so only the extract-to menu appears.
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU: return 0;
    default: return std::nullopt;
    }
}

}
