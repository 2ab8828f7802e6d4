/*
 * Ends a quick extraction: a cancel is tested first, then the optional cleanup deletes the listed
 * files one by one. A file that stays is recorded as a failure and the loop goes on to the next.
 */
#include "core/quick_extract/quick_extract_cleanup.h"

#include "core/cleanup/cleanup_entries.h"
#include "core/cleanup/delete_path.h"
#include "platform/file_access.h"
#include "settings/settings_record.h"

namespace quillon {

void QuickExtractCleanup(QuickExtraction& extraction)
{
    if (!extraction.errors().empty() || extraction.cancelRequested())
        return;
    // DeletePath takes a settings record, so a default one is made with just the recycle-bin
    // choice carried over from the extraction.
    settings::SettingsRecord deletion;
    deletion.DeleteToRecycleBin = extraction.deleteToRecycleBin() ? 1 : 0;
    for (const std::string& path : extraction.deleteList()) {
        // A volume another program holds open stays, with the system's reason.
        const platform::OpenProbe probe = platform::ProbeOpenForReading(path, platform::Sharing::Exclusive);
        if (!probe.opened) {
            // Without a system text the message is the path alone.
            const std::string message = probe.errorText.empty() ? path : path + ": " + probe.errorText;
            extraction.addCleanupFailure({path, message, {}, CleanupFileFailed});
            continue;
        }
        if (DeletePath(path, deletion) != 0)
            extraction.addCleanupFailure({path, {}, {}, CleanupFileFailed});
    }
}

QuickExtractClose FinishQuickExtraction(QuickExtraction& extraction)
{
    if (extraction.cancelRequested())
        return QuickExtractClose::Cancel;
    if (extraction.withCleanup())
        QuickExtractCleanup(extraction);
    return QuickExtractClose::Ok;
}

}
