#pragma once

#include "core/extraction_host.h"

#include <string>

namespace quillon {

// The ZIP thread of the main window for a work item of kind FileZip: tests or
// extracts every entry into the row's extract-to folder and tells which
// message ends the thread. The first damaged entry ends the item; an entry
// whose name is refused is reported and passed over.
WorkerResult RunZipWorker(const ArchiveWorkItem& item, ExtractionHost& host);

// The pre-scan of a ZIP work item: the number of entries and the unpacked
// size of those that are not directories; failures are ignored.
ArchiveMeasurement MeasureZipWorkItem(const std::string& path, ExtractionHost& host);

}
