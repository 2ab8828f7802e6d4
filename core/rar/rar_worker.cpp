/*
 * Runs one RAR work item, or measures it beforehand, by pairing a fresh RarJob with a
 * CUnrarCallbackMain: the job's events reach the host through the callback, and for an extraction
 * the job's result picks the WorkerEnd.
 */
#include "core/rar/rar_worker.h"

#include "core/rar/rar_job.h"
#include "core/rar/rar_outcome.h"
#include "core/rar/unrar_callback_main.h"
#include "core/report_texts.h"

namespace quillon {

WorkerResult RunRarWorker(const ArchiveWorkItem& item, ExtractionHost& host)
{
    if (item.damaged)
        return {WorkerEnd::ItemDone, false};

    RarJob job(false);
    job.SetTestMode(item.testMode);
    CUnrarCallbackMain callback(host, item.testMode);
    job.SetCallback(callback);

    switch (RarOutcomeOf(job.Extract(item.path, item.extractTo, item.password))) {
    case RarOutcome::Success:
        host.addInfoLine("Completed OK", kInfoAllOk);
        return {WorkerEnd::ItemDone, true};
    case RarOutcome::Stopped:
        return {WorkerEnd::RowStopped, false};
    case RarOutcome::NeedPassword:
        return {WorkerEnd::NeedPassword, false};
    case RarOutcome::Failed:
        break;
    }
    // Only a failure that left the row's report empty gets the generic text, so an error the
    // callback already recorded is not followed by a vaguer one.
    if (host.rowErrorReportEmpty())
        host.addRowError(ReportInfo{item.path, UnhandledErrorText(item.path), {}, 0});
    return {WorkerEnd::ItemDone, false, callback.sawDamage()};
}

ArchiveMeasurement MeasureRarWorkItem(const std::string& path, int itemIndex, ExtractionHost& host)
{
    RarJob job(true);
    CUnrarCallbackMain callback(host, false, itemIndex);
    job.SetCallback(callback);
    job.MeasureArchive(path);
    return {job.measuredBytes(), job.measuredFiles()};
}

}
