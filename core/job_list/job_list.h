#pragma once

#include "core/rows/folder_or_file_name_and_path.h"
#include "core/job_list/job_list_view.h"
#include "core/job_list/list_item.h"
#include "core/rows/working_lists.h"
#include "settings/settings_record.h"

#include <memory>
#include <string_view>
#include <vector>

namespace quillon {

// The rows of the job list, the index of the row being processed and the
// working lists of that row. Rows reach the settings, the presets and the
// history through it.
//
// Each row keeps its address while it is in the list, so the worker of the
// current row may hold it while rows are appended or removed behind it. The
// row array itself belongs to the window thread alone.
class JobList {
public:
    JobList(const settings::SettingsRecord& settings, JobListView& view);
    JobList(const JobList&) = delete;
    JobList& operator=(const JobList&) = delete;

    const settings::SettingsRecord& settings() const { return settings_; }
    JobListView& view() { return view_; }

    int rowCount() const { return static_cast<int>(rows_.size()); }
    // Null for an index outside the list.
    CListItem* rowAt(int index);
    const CListItem* rowAt(int index) const;

    // The row being processed, -1 while the list is idle.
    int currentRow() const { return currentRow_; }
    void setCurrentRow(int index) { currentRow_ = index; }
    // No run is under way.
    bool idle() const { return currentRow_ < 0; }
    bool isBeingProcessed(const CListItem& row) const;

    WorkingLists& workingLists() { return workingLists_; }
    const WorkingLists& workingLists() const { return workingLists_; }

    // Appends a waiting row for the candidate with the defaults of the
    // settings and the extract-to history.
    void CreateRow(const FolderOrFileNameAndPath& candidate);

    void SetExtractTo(int index, std::string_view folder);

    // Takes a row out of the list; the rows after it move up one place.
    void RemoveRowAt(int index);
    // Moving rows inside the list: the row keeps its address.
    std::unique_ptr<CListItem> TakeRowAt(int index);
    void InsertRowAt(int index, std::unique_ptr<CListItem> row);
    void SwapRows(int first, int second);

    // The check boxes of the Test and Cleanup columns; a click that the
    // row's preset, state or place in the run does not allow changes nothing.
    void ToggleTest(int index);
    void ToggleCleanup(int index);
    // Whether a click on the box would change it.
    bool CanToggleTest(int index) const;
    bool CanToggleCleanup(int index) const;

    // The row's preset index names a preset that exists.
    bool HasPreset(const CListItem& row) const;

    // A file the extraction of the row being processed has just written: it
    // no longer remains after cleanup, its folder must survive, and it is not
    // deleted. The row is named rather than looked up, so the worker never
    // reads the row array that the window thread appends to.
    void NoteExtractedFile(CListItem& processedRow, std::string_view path);

private:
    const settings::SettingsRecord& settings_;
    JobListView& view_;
    std::vector<std::unique_ptr<CListItem>> rows_;
    int currentRow_ = -1;
    WorkingLists workingLists_;
};

}
