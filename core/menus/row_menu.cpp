/*
 * Builds the right-click menu from the selection, the row states and the folders and files found
 * on disk at that moment. RightClickSelection settles which rows are selected; RowMenu then reads
 * that selection and adds an entry only where its condition holds, with helpers for the preset
 * submenu and for a single selected row. Items refer to presets and rows by index, so a menu is
 * valid only while both lists keep their order.
 */
#include "core/menus/row_menu.h"

#include "core/job_list/job_list.h"
#include "core/menus/extract_to_menu.h"
#include "core/job_list/list_editing.h"
#include "core/rows/path_names.h"
#include "settings/presets.h"

#include <algorithm>

namespace quillon::menus {

namespace {

// Lengths that line up the shortcuts of the four entries that carry one.
constexpr std::size_t kResetLength = 40;
constexpr std::size_t kSelectAllLength = 40;
constexpr std::size_t kSkipLength = 41;
constexpr std::size_t kRemoveLength = 34;

// Row indices in ascending order; `pending` is the part of `all` that lies after the current row.
struct Selection {
    std::vector<int> all;
    std::vector<int> pending;
};

Selection SelectionOf(const JobList& list)
{
    Selection selection;
    for (int i = 0; i < list.rowCount(); ++i) {
        if (!list.rowAt(i)->selected)
            continue;
        selection.all.push_back(i);
        // With current row 2 and rows 1, 2 and 4 selected, `all` holds 1, 2, 4 and `pending` only
        // 4.
        if (i > list.currentRow())
            selection.pending.push_back(i);
    }
    return selection;
}

// A preset that can run now: it tests, extracts next to the archive, or
// names a folder that exists.
bool Usable(const settings::CPresets& preset)
{
    return preset.Test || preset.OutputToInput || IsFolder(preset.OutputPath);
}

// A command's parameter is the index in the full preset list, so an unusable preset still takes up
// a number: if the second of three is unusable, the commands carry 0 and 2. The unusable one is
// shown grey with value 0, which chooses nothing.
void AddPresetChoices(MenuModel& model, std::vector<MenuEntry>& level, JobList& list, const std::vector<int>& rows)
{
    const std::vector<settings::CPresets>& presets = list.settings().presets;
    for (std::size_t i = 0; i < presets.size(); ++i) {
        if (Usable(presets[i]))
            model.addCommand(level, presets[i].Name, MenuIcon::Resource(293),
                             {action::kSetPreset, static_cast<int>(i), -1, {}});
        else
            level.push_back(MenuEntry{flag::kNotSelectable + flag::kGrey, presets[i].Name, 0, MenuIcon::Resource(483),
                                      false, {}});
    }
    if (presets.empty())
        MenuModel::addLabel(level, "No presets created yet", MenuIcon::None(), flag::kGrey);
    // One row with a preset is enough to offer the removal, even if the other rows have none.
    const bool anyPreset = std::any_of(rows.begin(), rows.end(), [&](int row) { return list.HasPreset(*list.rowAt(row)); });
    if (anyPreset)
        model.addCommand(level, "Remove Preset", MenuIcon::Resource(493), {action::kClearPreset, -1, -1, {}});
}

std::string SourceFolderOf(const CListItem& row)
{
    return row.isFolderRow() ? row.path : row.parentFolder;
}

// `index` must name an existing row, because the result of rowAt is dereferenced at once.
void AddSingleRowEntries(MenuModel& model, JobList& list, int index)
{
    CListItem& row = *list.rowAt(index);
    if (row.state == StateFailed)
        model.addCommand(model.entries, "Show error report           DblClk", MenuIcon::Resource(384),
                         {action::kErrorReport, index, -1, {}});
    if (row.state == StateCleanupFailed)
        model.addCommand(model.entries, "Show cleanup report     DblClk", MenuIcon::Resource(385),
                         {action::kCleanupReport, index, -1, {}});
    const std::string source = SourceFolderOf(row);
    if (IsFolder(source))
        model.addCommand(model.entries, "Open source folder", MenuIcon::Resource(487),
                         {action::kOpenFolder, -1, -1, source});
    // A row that only tests gets neither the target folder nor the "Run..." entry, whatever its
    // state.
    const bool extracts = !row.EffectiveTestOnly();
    if (extracts) {
        const std::string target = row.EffectiveExtractTo();
        if (IsFolder(target))
            model.addCommand(model.entries, "Open target folder", MenuIcon::Resource(488),
                             {action::kOpenFolder, -1, -1, target});
    }
    if (extracts && (row.state == StateAllOk || row.state == StateCleanupFailed)) {
        MenuEntry run{0, "Run...", 0, MenuIcon::Resource(340), true, {}};
        for (const std::string& file : row.runFiles) {
            if (IsFile(file))
                model.addCommand(run.submenu, NameOf(file), MenuIcon::FileType(file), {action::kRunFile, -1, -1, file});
        }
        model.entries.push_back(std::move(run));
    }
}

}

MenuModel RowMenu(JobList& list, const std::vector<std::string>& history)
{
    MenuModel model;
    const Selection selection = SelectionOf(list);
    if (!selection.pending.empty()) {
        // The submenu is filled in a local entry that is moved into the model afterwards. A
        // reference to a submenu already inside model.entries would dangle as soon as that vector
        // grew.
        MenuEntry extractTo{0, "Extract To", 0, MenuIcon::Resource(480), true, {}};
        AddFolderChoices(model, extractTo.submenu, history);
        model.entries.push_back(std::move(extractTo));
        MenuEntry presets{0, "Set Preset", 0, MenuIcon::Resource(491), true, {}};
        AddPresetChoices(model, presets.submenu, list, selection.pending);
        model.entries.push_back(std::move(presets));
    }
    // Looks at all rows, not just the selected ones, so this entry can appear with nothing
    // selected.
    bool anyAllOk = false;
    for (int i = 0; i < list.rowCount(); ++i)
        anyAllOk = anyAllOk || list.rowAt(i)->state == StateAllOk;
    if (list.idle() && anyAllOk)
        model.addCommand(model.entries, "Remove successful", MenuIcon::Resource(494), {action::kRemoveSuccessful, -1, -1, {}});
    if (selection.all.size() == 1)
        AddSingleRowEntries(model, list, selection.all.front());

    // all_of is true for an empty selection. The negated use below therefore gives false when
    // nothing is selected and Reset stays away, while Skip and Remove have to test for an empty
    // selection themselves.
    const auto selectedRows = [&](auto predicate) {
        return std::all_of(selection.all.begin(), selection.all.end(), [&](int row) { return predicate(row); });
    };
    // A single selected row in any state other than StateWaiting is enough.
    const bool anyFinished = !selectedRows([&](int row) { return list.rowAt(row)->state == StateWaiting; });
    if (list.idle() && anyFinished)
        model.addCommand(model.entries, PadShortcut("Reset$Ctrl+R", kResetLength), MenuIcon::Resource(495),
                         {action::kReset, -1, -1, {}});
    if (list.rowCount() > 0)
        model.addCommand(model.entries, PadShortcut("Select all$Ctrl+A", kSelectAllLength), MenuIcon::Resource(489),
                         {action::kSelectAll, -1, -1, {}});
    const bool allPending = selectedRows([&](int row) { return row > list.currentRow(); });
    const bool allWaiting = selectedRows([&](int row) { return list.rowAt(row)->state == StateWaiting; });
    // Stricter than Remove below: a row after the current one that is no longer StateWaiting can
    // be removed but not skipped.
    if (!selection.all.empty() && allPending && allWaiting)
        model.addCommand(model.entries, PadShortcut("Skip$Ctrl+S", kSkipLength), MenuIcon::Resource(321),
                         {action::kSkip, -1, -1, {}});
    if (!selection.all.empty() && allPending)
        model.addCommand(model.entries, PadShortcut("Remove$Del", kRemoveLength), MenuIcon::Resource(490),
                         {action::kRemoveSelected, -1, -1, {}});
    return model;
}

// A click on a row that is already selected changes nothing, so the menu applies to the whole
// selection and not just to the row under the pointer.
void RightClickSelection(JobList& list, int row, bool control)
{
    CListItem* clicked = list.rowAt(row);
    if (clicked && clicked->selected)
        return;
    // A click outside the rows drops the selection even with Ctrl held.
    if (!clicked || !control)
        DeselectAll(list);
    if (clicked) {
        clicked->selected = true;
        list.view().selectionChanged();
    }
}

}
