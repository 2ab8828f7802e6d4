#pragma once

#include "core/quick_extract/quick_extraction.h"

namespace quillon {

// The quick-extract window's RAR worker: from the first volume of the set,
// measures it in header-check mode, extracts nothing when a file header is
// corrupt, otherwise makes the target folder and extracts every volume into
// it. Every volume the library opens goes into the delete list.
QuickExtractEnd RunQuickRarWorker(QuickExtraction& extraction);

}
