#pragma once

#include "core/job_list/list_item.h"
#include "core/rows/rar_sets.h"
#include "core/rows/working_lists.h"

#include <atomic>
#include <string_view>

namespace quillon {

// Scans the row's folder (or, for an archive row, its one file) at the start
// of its processing: archives to extract and extras to copy go to
// `processList`, release files to delete to `cleanupList`, the row's folders
// to `removeFolders`, and what cleanup would leave behind or cannot open to
// the row's cleanup report. Runs on the worker thread; stops early when the
// abort flag is set.
//
// Links, junctions and other reparse points are never entered nor listed for
// deletion: they remain, so the folder holding one is not removed.
//
// The row's options are read before the worker starts (ExaminationOptionsOf,
// on the window thread), since the window may change them meanwhile; the scan
// itself reads only the row's path and type, which never change, and writes
// only its cleanup report.
struct ExaminationOptions {
    bool cleanup = false;
    bool keepSample = false;
    bool keepCovers = false;
    bool keepSubtitles = false;
    bool nfoKeepsFolder = false;  // the folder of a kept .nfo survives cleanup
};

ExaminationOptions ExaminationOptionsOf(const CListItem& row);

void ExamineRow(CListItem& row, const ExaminationOptions& options, std::string_view extractTo, WorkingLists& lists,
                const std::atomic<bool>& abortRequested, const RarMessageSink& messages);

}
