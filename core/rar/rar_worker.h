#pragma once

#include "core/extraction_host.h"

#include <string>

namespace quillon {

// The RAR thread of the main window for a work item of kind FileRar: extracts
// or tests the archive into the row's extract-to folder and tells which
// message ends the thread.
WorkerResult RunRarWorker(const ArchiveWorkItem& item, ExtractionHost& host);

// The pre-scan of a RAR work item: lists all its volumes in header-check
// mode, so a corrupt file header becomes an entry of the row's error report
// and marks the item `itemIndex` damaged; other listing errors are ignored.
ArchiveMeasurement MeasureRarWorkItem(const std::string& path, int itemIndex, ExtractionHost& host);

}
