#include "core/rar/rar_worker.h"

#include "core/rar/rar_codes.h"
#include "core/rar/rar_job.h"
#include "core/rar/unrar_callback_main.h"

namespace quillon {

WorkerResult RunRarWorker(const ArchiveWorkItem& item, ExtractionHost& host)
{
    if (item.damaged)
        return {WorkerEnd::ItemDone, false};

    RarJob job(false);
    job.SetTestMode(item.testMode);
    CUnrarCallbackMain callback(host, item.testMode);
    job.SetCallback(callback);

    switch (job.Extract(item.path, item.extractTo, item.password)) {
    case kRarSuccess:
        host.addInfoLine("?AllOk?", "Completed OK", kInfoAllOk);
        return {WorkerEnd::ItemDone, true};
    case kRarUserBreak:
        return {WorkerEnd::RowStopped, false};
    case kRarNoPassword:
    case kRarBadPassword:
        return {WorkerEnd::NeedPassword, false};
    case kRarWarning:
        return {WorkerEnd::ItemDone, false};
    default:
        if (host.rowErrorReportEmpty())
            host.addError(ReportInfo{item.path, "Unhandeled error in " + item.path, {}, 0});
        return {WorkerEnd::ItemDone, false};
    }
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
