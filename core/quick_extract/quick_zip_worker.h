#pragma once

#include "core/quick_extract/quick_extraction.h"

namespace quillon {

// The quick-extract window's ZIP worker: makes the target folder, sums the
// entry sizes, then extracts entry by entry until the first damaged one or
// a cancel; an entry whose name would leave the target folder is reported
// and passed over. A complete pass puts the archive in the delete list; a
// cancel or an error removes the entry that was being written.
QuickExtractEnd RunQuickZipWorker(QuickExtraction& extraction);

}
