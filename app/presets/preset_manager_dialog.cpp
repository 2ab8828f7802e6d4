/*
 * Shows the presets as lines of a list and lets the user create, edit, delete and reorder them. A
 * PresetManager does the work on the preset list, and the window brings its lines up to date: a
 * full refill after a save or delete, a swap of two texts after a move. Edit and Delete find their
 * preset by the line's text, through positionOf, while the moves pass the line number. The preset
 * editor runs as a second modal window on top of this one.
 */
#include "app/presets/preset_manager_dialog.h"

#include "app/res/resource.h"
#include "app/win/button_icons.h"
#include "app/help/show_help.h"
#include "core/help_topics.h"
#include "app/win/message_box.h"
#include "platform/text.h"

#include <algorithm>

namespace quillon::app {

namespace {

struct ListButton {
    int id;
    int icon;
    const char* tooltip;
};

// onInit walks this table to give each button its picture and tooltip; what a click does is
// decided in onCommand.
constexpr ListButton kButtons[] = {
    {IDC_PRESETS_NEW, 156, "Create a new preset"},
    {IDC_PRESETS_EDIT, 158, "Edit selected preset"},
    {IDC_PRESETS_DELETE, 157, "Delete selected preset"},
    {IDC_PRESETS_UP, 160, "Move one step up in list"},
    {IDC_PRESETS_DOWN, 159, "Move one step down in list"},
};

// The picture of every line: picture 22 of the main window's small list.
constexpr int kLineImage = 22;
constexpr int kTooltipWidth = 261;
constexpr int kTooltipShowMs = 5000;

}

// Members are built in the order the class declares them, so rows_ must stay declared before
// manager_, which is given it here.
CPresetsDlg::CPresetsDlg(settings::SettingsRecord& settings, JobList& list)
    : settings_(settings), rows_(list), manager_(settings.presets, rows_), editor_(settings)
{
}

HWND CPresetsDlg::list() const
{
    return item(IDC_PRESETS_LIST);
}

void CPresetsDlg::show(HWND owner, HIMAGELIST lineImages, const std::function<void()>& closed)
{
    // A second call while open returns at once, without running its closed callback.
    if (open_)
        return;
    open_ = true;
    // Stored before the dialog runs, because onInit hands the pictures to the list.
    lineImages_ = lineImages;
    runModal(owner, IDD_PRESET_MANAGER);
    closed();
    open_ = false;
}

// The editor's modal loop runs inside the manager's, so the editor has to close first.
void CPresetsDlg::end()
{
    editor_.end();
    if (hwnd_)
        close(IDCANCEL);
}

bool CPresetsDlg::onInit()
{
    tooltips_.create(hwnd_, kTooltipWidth, kTooltipShowMs);
    for (const ListButton& button : kButtons) {
        SetButtonPicture(item(button.id), button.icon);
        tooltips_.add(item(button.id), button.tooltip);
    }
    // The tooltips are registered either way; the setting only decides whether they are active.
    tooltips_.activate(settings_.ShowTooltips != 0);
    help_.attach(item(IDC_PRESETS_HELP));

    HWND lines = list();
    ListView_SetExtendedListViewStyle(lines, LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP);
    ListView_SetImageList(lines, lineImages_, LVSIL_SMALL);
    RECT client{};
    GetClientRect(lines, &client);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    // Only a starting width, as fill sets the final one from the names.
    column.cx = client.right - GetSystemMetrics(SM_CXVSCROLL);
    ListView_InsertColumn(lines, 0, &column);
    fill();
    return true;
}

// Rebuilds all lines in the order the manager gives the names. Deleting the old ones also drops
// the selection.
void CPresetsDlg::fill()
{
    HWND lines = list();
    ListView_DeleteAllItems(lines);
    int widest = 0;
    int index = 0;
    for (const std::string& name : manager_.fill()) {
        std::wstring text = platform::toWide(name);
        LVITEMW line{};
        line.mask = LVIF_TEXT | LVIF_IMAGE;
        line.iItem = index++;
        line.pszText = text.data();
        line.iImage = kLineImage;
        ListView_InsertItem(lines, &line);
        widest = std::max(widest, ListView_GetStringWidth(lines, text.c_str()));
    }
    // The widest name decides the width: at 120 pixels with a scroll bar of 17, the column gets
    // 145. An empty list still gets the scroll bar's width plus 8.
    ListView_SetColumnWidth(lines, 0, widest + GetSystemMetrics(SM_CXVSCROLL) + 8);
}

// Reads at most 255 characters, as the last place of the buffer is for the terminator.
std::string CPresetsDlg::lineText(int line) const
{
    wchar_t text[256] = {};
    ListView_GetItemText(list(), line, 0, text, static_cast<int>(std::size(text)));
    return platform::toUtf8(text);
}

std::vector<std::string> CPresetsDlg::lines() const
{
    std::vector<std::string> texts;
    // Before the window exists, or after it has closed, there are no lines to read.
    if (!hwnd_)
        return texts;
    const int count = ListView_GetItemCount(list());
    for (int line = 0; line < count; ++line)
        texts.push_back(lineText(line));
    return texts;
}

// -1 means either that no line is selected or that there is no window, so callers need only one
// test.
int CPresetsDlg::selectedLine() const
{
    return hwnd_ ? ListView_GetNextItem(list(), -1, LVNI_SELECTED) : -1;
}

void CPresetsDlg::selectLine(int line)
{
    if (!hwnd_)
        return;
    // Index -1 addresses every line, which clears the old selection first, so the new line ends up
    // as the only one selected.
    ListView_SetItemState(list(), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetItemState(list(), line, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(list(), line, FALSE);
}

void CPresetsDlg::tell(const std::string& text)
{
    MessageBoxes::instance().show(hwnd_, text, "Quillon", MB_OK | MB_ICONINFORMATION);
}

void CPresetsDlg::newPreset()
{
    // A refusal is told before the editor opens, so nothing is typed in vain.
    if (const std::optional<std::string> refusal = manager_.refuseNew()) {
        tell(*refusal);
        return;
    }
    // An empty preset with position -1 makes the editor start a new one. The lines are refilled
    // only if it was saved.
    if (editor_.edit(hwnd_, settings::CPresets{}, -1))
        fill();
    SetFocus(list());
}

void CPresetsDlg::editSelected()
{
    const int line = selectedLine();
    if (line < 0) {
        tell(presets::kNoPresetSelected);
        return;
    }
    const int position = manager_.positionOf(lineText(line));
    // When the position names no preset, the editor stays closed. Otherwise it gets a copy, as
    // edit takes the preset by value, so cancelling leaves the list's own preset untouched.
    if (const settings::CPresets* preset = settings::PresetAt(settings_.presets, position);
        preset && editor_.edit(hwnd_, *preset, position))
        fill();
    SetFocus(list());
}

void CPresetsDlg::deleteSelected()
{
    const int line = selectedLine();
    if (line < 0) {
        tell(presets::kNoPresetSelected);
        return;
    }
    // The position comes from the line's text, so this must happen before the line is deleted.
    manager_.remove(manager_.positionOf(lineText(line)));
    ListView_DeleteItem(list(), line);
    fill();
}

void CPresetsDlg::move(bool up)
{
    const int line = selectedLine();
    // Unlike Edit and Delete, a move without a selection does nothing and shows no message.
    if (line < 0)
        return;
    const std::optional<int> target = up ? manager_.moveUp(line) : manager_.moveDown(line);
    if (target) {
        // Both texts are read before either is written; otherwise one name would end up on both
        // lines.
        std::wstring moved = platform::toWide(lineText(line));
        std::wstring other = platform::toWide(lineText(*target));
        ListView_SetItemText(list(), line, 0, other.data());
        ListView_SetItemText(list(), *target, 0, moved.data());
        selectLine(*target);
    }
    SetFocus(list());
}

bool CPresetsDlg::onCommand(int id, int code, HWND)
{
    if (code != BN_CLICKED)
        return false;
    switch (id) {
    case IDC_PRESETS_NEW: newPreset(); return true;
    case IDC_PRESETS_EDIT: editSelected(); return true;
    case IDC_PRESETS_DELETE: deleteSelected(); return true;
    case IDC_PRESETS_UP: move(true); return true;
    case IDC_PRESETS_DOWN: move(false); return true;
    case IDC_PRESETS_HELP: ShowHelp(hwnd_, help_topic::kCreateAndEditPresets); return true;
    case IDCANCEL: close(IDCANCEL); return true;
    // Taken without any action, so an Enter that arrives as IDOK leaves the manager open.
    case IDOK: return true;
    default: return false;
    }
}

std::optional<INT_PTR> CPresetsDlg::onMessage(UINT message, WPARAM, LPARAM lParam)
{
    switch (message) {
    case WM_NOTIFY: {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        // A double click does the same as the Edit button, including the message when no line is
        // selected.
        if (header.idFrom == IDC_PRESETS_LIST && header.code == NM_DBLCLK) {
            editSelected();
            return 0;
        }
        return std::nullopt;
    }
    case WM_DRAWITEM: {
        const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // Only the round help button is painted here; other owner-drawn controls are passed on.
        if (draw.hwndItem != help_.hwnd())
            return std::nullopt;
        help_.draw(draw);
        return TRUE;
    }
    default: return std::nullopt;
    }
}

}
