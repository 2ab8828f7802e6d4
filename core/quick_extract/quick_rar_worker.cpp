#include "core/quick_extract/quick_rar_worker.h"

#include "core/quick_extract/quick_extract_target.h"
#include "core/rar/rar_job.h"
#include "core/rar/rar_outcome.h"
#include "core/rar/unrar_callback_mini_mode.h"
#include "core/rows/rar_sets.h"
#include "core/report_texts.h"

namespace quillon {

QuickExtractEnd RunQuickRarWorker(QuickExtraction& extraction)
{
    // Unexpected ends are dropped, and the measuring pass records only a
    // corrupt file header.
    RarJob job(true);
    CUnrarCallbackMiniMode callback(extraction);
    job.SetCallback(callback);

    // A volume the library cannot open is told by the measuring and the
    // extraction; the first-volume search has nothing to add.
    extraction.setArchivePath(FirstVolumeOf(extraction.archivePath(), true, [](const std::string&) {}));
    const std::string archive = extraction.archivePath();
    if (archive.empty()) {
        extraction.requestCancel();
        return QuickExtractEnd::Done;
    }
    job.MeasureArchive(archive);
    if (!extraction.errors().empty())
        return QuickExtractEnd::Done;
    if (!MakeTargetFolder(extraction) || !RoomForArchive(extraction))
        return QuickExtractEnd::Done;

    callback.SetHeaderCheckMode(false);
    switch (RarOutcomeOf(job.Extract(archive, extraction.targetFolder(), extraction.password))) {
    case RarOutcome::Success:
        return QuickExtractEnd::Done;
    case RarOutcome::NeedPassword:
        return QuickExtractEnd::NeedPassword;
    case RarOutcome::Stopped:
        extraction.requestCancel();
        return QuickExtractEnd::Done;
    case RarOutcome::Failed:
        break;
    }
    if (extraction.errors().empty())
        extraction.addError({archive, UnhandledErrorText(archive), {}, 0});
    return QuickExtractEnd::Done;
}

}
