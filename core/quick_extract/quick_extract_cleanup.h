#pragma once

#include "core/quick_extract/quick_extraction.h"

namespace quillon {

// Deletes every file of the delete list, each only when it can be opened
// without sharing, through the shell (into the recycle bin when
// DeleteToRecycleBin is on); what stays becomes a cleanup-failure entry.
// Nothing happens while the error list holds an entry or after a cancel, so
// a damaged, partly extracted or abandoned archive is never deleted. The
// extracted files and the target folder are never touched.
void QuickExtractCleanup(QuickExtraction& extraction);

// How the quick-extract window closes once its worker has ended.
enum class QuickExtractClose { Ok, Cancel };

// The end of a quick extraction on the window thread: a cancel closes with
// Cancel; otherwise the with-cleanup variant cleans up and the window closes
// with OK.
QuickExtractClose FinishQuickExtraction(QuickExtraction& extraction);

}
