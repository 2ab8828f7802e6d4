#pragma once

#include "core/extraction_host.h"
#include "core/extras/copy_extra.h"
#include "core/shared_counter.h"

#include <atomic>

namespace quillon {

// The worker thread of a sample or subtitle copy: copies in blocks of 4096
// bytes, adding each to the work item's doneBytes, and reads the abort flag
// before every further block. A file that cannot be opened, created, read or
// written puts an error entry on the row; an abort ends the row. Either way
// no partial destination file is left behind.
WorkerResult RunExtraCopy(const ExtraCopyJob& job, SharedCounter& doneBytes, const ErrorEntrySink& addError,
                          const std::atomic<bool>& abortRequested);

}
