/*
 * Keeps the job list's rows as owned pointers in one array and carries out the edits that create,
 * move, remove or re-flag them. Creating, removing and toggling tell the view at once, while
 * TakeRowAt, InsertRowAt and SwapRows leave that to their caller. No edit here adjusts currentRow_
 * when rows shift, so during a run rows may be added or taken out only behind it.
 */
#include "core/job_list/job_list.h"

#include "core/rows/extract_to_folder.h"
#include "core/rows/path_names.h"
#include "settings/presets.h"

#include <algorithm>

namespace quillon {

JobList::JobList(const settings::SettingsRecord& settings, JobListView& view) : settings_(settings), view_(view) {}

CListItem* JobList::rowAt(int index)
{
    return index >= 0 && index < rowCount() ? rows_[static_cast<size_t>(index)].get() : nullptr;
}

const CListItem* JobList::rowAt(int index) const
{
    return index >= 0 && index < rowCount() ? rows_[static_cast<size_t>(index)].get() : nullptr;
}

bool JobList::isBeingProcessed(const CListItem& row) const
{
    // While idle, currentRow_ is -1 and rowAt() gives null, which matches no row.
    return rowAt(currentRow_) == &row;
}

bool JobList::HasPreset(const CListItem& row) const
{
    return settings::PresetAt(settings_.presets, row.presetIndex) != nullptr;
}

void JobList::CreateRow(const FolderOrFileNameAndPath& candidate)
{
    auto row = std::make_unique<CListItem>();
    row->owner = this;
    row->path = candidate.path;
    row->parentFolder = FolderOf(row->path);
    row->displayName = candidate.name;
    row->itemType = candidate.itemType;
    row->presetIndex = candidate.presetIndex;
    if (row->isFolderRow())
        row->folderName = candidate.name;

    // An empty history offers no folder to reuse, so the row then extracts beside its input, as
    // with OutputToInput.
    if (settings_.OutputToInput || settings_.history.empty()) {
        row->extractTo = NormalizeExtractTo(row->isFolderRow() ? row->path : row->parentFolder);
    } else {
        row->extractTo = NormalizeExtractTo(settings_.history.front());
        row->sameFolder = false;
    }
    row->testOnly = settings_.TestForAll != 0;
    // A row that will only test starts without cleanup, whatever CleanupForAll says.
    row->cleanup = !row->EffectiveTestOnly() && settings_.CleanupForAll != 0;

    rows_.push_back(std::move(row));
    view_.setItemCount(rowCount());
}

void JobList::SetExtractTo(int index, std::string_view folder)
{
    CListItem* row = rowAt(index);
    if (!row)
        return;
    row->extractTo = NormalizeExtractTo(folder);
    view_.redrawRow(index);
}

void JobList::RemoveRowAt(int index)
{
    if (index < 0 || index >= rowCount())
        return;
    rows_.erase(rows_.begin() + index);
    // erase() keeps the array's capacity; an empty list asks for that memory to be released.
    if (rows_.empty())
        rows_.shrink_to_fit();
    view_.setItemCount(rowCount());
    // The next row has moved up to this index. After the last row goes, the index equals the new
    // count, so the view must accept a place past the end.
    view_.redrawRow(index);
}

std::unique_ptr<CListItem> JobList::TakeRowAt(int index)
{
    if (index < 0 || index >= rowCount())
        return nullptr;
    std::unique_ptr<CListItem> row = std::move(rows_[static_cast<size_t>(index)]);
    // The slot is null after the move and has to go, since callers use what rowAt() returns for a
    // valid index.
    rows_.erase(rows_.begin() + index);
    return row;
}

void JobList::InsertRowAt(int index, std::unique_ptr<CListItem> row)
{
    // Clamping turns an index past an end into that end: with 3 rows, 9 becomes 3 and -1 becomes
    // 0.
    rows_.insert(rows_.begin() + std::clamp(index, 0, rowCount()), std::move(row));
}

void JobList::SwapRows(int first, int second)
{
    if (rowAt(first) && rowAt(second))
        std::swap(rows_[static_cast<size_t>(first)], rows_[static_cast<size_t>(second)]);
}

bool JobList::CanToggleTest(int index) const
{
    const CListItem* row = rowAt(index);
    return row && !HasPreset(*row) && index > currentRow_ && row->state == StateWaiting;
}

// Unlike its test flag, the current row's cleanup flag may still change: the
// cleanup step reads it only after the extraction has ended.
bool JobList::CanToggleCleanup(int index) const
{
    const CListItem* row = rowAt(index);
    return row && !row->testOnly && !HasPreset(*row) && index >= currentRow_ && row->state == StateWaiting;
}

void JobList::ToggleTest(int index)
{
    if (!CanToggleTest(index))
        return;
    CListItem* row = rowAt(index);
    row->testOnly = !row->testOnly;
    // Turning test on drops cleanup, and turning it off again does not bring cleanup back.
    if (row->testOnly)
        row->cleanup = false;
    view_.redrawRow(index);
}

void JobList::ToggleCleanup(int index)
{
    if (!CanToggleCleanup(index))
        return;
    CListItem* row = rowAt(index);
    row->cleanup = !row->cleanup;
    view_.redrawRow(index);
}

void JobList::NoteExtractedFile(CListItem& processedRow, std::string_view path)
{
    const std::string key = LowerCase(path);
    auto& report = processedRow.cleanupReport;
    auto remaining = std::find_if(report.begin(), report.end(),
                                  [&](const ReportInfo& entry) { return LowerCase(entry.file) == key; });
    // The folder is noted only for a file that was in the report; the cleanup list is told of each
    // written path.
    if (remaining != report.end()) {
        report.erase(remaining);
        workingLists_.keepFolders.push_back(FolderOf(path));
    }
    workingLists_.cleanupList.remove(path);
}

}
