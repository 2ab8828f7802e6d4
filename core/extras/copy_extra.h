#pragma once

#include "core/extras/create_folder.h"
#include "core/rows/file_information.h"
#include "core/info_lines.h"
#include "core/job_list/list_item.h"
#include "settings/settings_record.h"

#include <optional>
#include <string>

namespace quillon {

// A sample or subtitle copy, run by RunExtraCopy on a worker thread of its own.
struct ExtraCopyJob {
    int fileKind = 0;  // FileSample or FileSubtitle
    std::string source;
    std::string destination;
};

// The copy step for an extra of the row being processed (FileNfo,
// FileSample, FileCover, FileSubtitle) into the row's effective extract-to
// folder. Nothing is copied for a test, after an abort, for a row extracted
// in place or for a kind the row does not keep: the entry is then handled at
// once. A .nfo file or cover is copied here, on the calling thread; a sample
// or subtitle copy comes back as a job for the worker. Without a job the
// driver goes on to the next item.
std::optional<ExtraCopyJob> CopyExtra(CListItem& row, CFileInformation& entry, const std::string& extractTo,
                                      const settings::SettingsRecord& settings, InfoLines& info,
                                      const ErrorEntrySink& addError, bool abortRequested);

}
