/*
 * Feeds the quick-extract window from a RAR job's events: labels, the delete list and errors go
 * through the window's methods, while the byte counters are written straight into its progress
 * object.
 */
#include "core/rar/unrar_callback_mini_mode.h"

#include "core/rar/rar_codes.h"
#include "core/rar/rar_failures.h"

namespace quillon {

void CUnrarCallbackMiniMode::OnEvent(int code, std::string text1, std::uint32_t low, std::uint32_t high,
    std::string text2, std::uint32_t, std::string text3)
{
    QuickExtractProgress& progress = window_.progress();
    switch (code) {
    case kEventArchive:
        window_.setArchiveLabel(text1);
        window_.addToDeleteList(text1);
        break;
    case kEventFile:
        progress.fileSize = JoinHalves(low, high);
        progress.fileDone = 0;
        window_.setFileLabel(text1);
        if (!text2.empty())
            window_.noteWrittenFile(text2);
        break;
    case kEventMeasured:
        progress.archiveTotal = JoinHalves(low, high);
        break;
    case kEventProgress:
        // Each block counts for both the file and the archive; a file event sets fileDone back to
        // zero, while archiveDone keeps growing across files.
        progress.fileDone += JoinHalves(low, high);
        progress.archiveDone += JoinHalves(low, high);
        break;
    case kEventError:
        if (!headerCheck_ || text3 == rar_format::kFileHeaderCorrupt)
            window_.addErrorUnlessListed(ReportInfo{text2, text1, {}, 0});
        break;
    default:
        break;
    }
}

}
