/*
 * Runs the job list row by row as a chain of messages the driver posts to itself through the host
 * and receives in handle. A row passes from StartRow through an examination, an optional release
 * check, one RunItem and ItemDone per work item, RowDone and RowStatus to the next row or
 * ListDone. The slow steps run on a worker, whose last act is to post the message that carries the
 * chain on. Every step must therefore post exactly one follow-up message or start a worker that
 * does, or the run stands still.
 */
#include "core/driver/driver.h"

#include "core/cleanup/cleanup_files.h"
#include "core/cleanup/remove_folders.h"
#include "core/driver/password_texts.h"
#include "core/rows/examine_row.h"
#include "core/extras/copy_extra.h"
#include "core/extras/create_folder.h"
#include "core/extras/extra_copy_worker.h"
#include "core/free_space_check.h"
#include "core/rows/path_names.h"
#include "core/job_list/process_order.h"
#include "core/rar/rar_worker.h"
#include "core/repair/quick_check.h"
#include "core/repair/release_check.h"
#include "core/repair/shown_name.h"
#include "core/run_list/after_row_ok.h"
#include "core/run_list/run_list.h"
#include "core/zip/zip_worker.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace quillon {
namespace {

EngineMessage Message(EngineMessageId id, int wParam = 0, int lParam = 0)
{
    return {id, wParam, lParam};
}

// Tells only how the chain goes on, not whether the item succeeded: errors reach the row through
// its report. A stopped row goes straight to RowDone and skips the items that are left.
EngineMessage EndOfWorker(WorkerEnd end)
{
    switch (end) {
    case WorkerEnd::NeedPassword:
        return Message(EngineMessageId::NeedPassword);
    case WorkerEnd::RowStopped:
        return RowDoneMessage(RowOutcome::Stopped);
    case WorkerEnd::ItemDone:
        break;
    }
    return Message(EngineMessageId::ItemDone);
}

}

Driver::Driver(JobList& list, DriverHost& host)
    : list_(list), settings_(list.settings()), host_(host),
      colourGenerator_(static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count()))
{
}

// Callers use the result unchecked, so a current row outside the list throws here instead of being
// used as a null pointer.
CListItem& Driver::row()
{
    CListItem* current = list_.rowAt(list_.currentRow());
    if (!current)
        throw std::out_of_range("no row is processed");
    return *current;
}

// Before the first item currentItem_ is -1, which becomes a huge index, and at() throws for it.
CFileInformation& Driver::item()
{
    return list_.workingLists().processList.at(static_cast<size_t>(currentItem_));
}

void Driver::AddInfoLine(std::string_view text, int kind, bool force)
{
    addLine({}, text, kind, force);
}

void Driver::AddError(CListItem& target, const ReportInfo& entry)
{
    {
        // Workers and the window thread both add entries. The lock ends with this block, before
        // the host is told, because the host may read the report back through ErrorEntriesOf,
        // which takes the same lock.
        std::lock_guard lock(reportsMutex_);
        const ReportInfo added = NestedEntry(entry);
        auto& report = target.errorReport;
        // The file is not compared, so the same message, detail and kind reported for two files is
        // entered once. The comparison uses the entry as NestedEntry returned it, since that is
        // the form the report holds.
        const bool known = std::any_of(report.begin(), report.end(), [&](const ReportInfo& e) {
            return e.message == added.message && e.detail == added.detail && e.kind == added.kind;
        });
        if (known)
            return;
        report.push_back(added);
    }
    if (!settings_.ShowErrorReports)
        return;
    // While a release check may still repair the row, its errors are entered but not announced.
    // RowDone announces them if they stand, and ClearErrors drops them if a repair makes them
    // void.
    if (canRecover_ && !extractedAgain_)
        reportHeldBack_ = true;
    else
        host_.errorReportChanged();
}

std::vector<ReportInfo> Driver::ErrorEntriesOf(const CListItem& row) const
{
    // The caller gets a copy made under the lock, so a worker can go on adding while it is read.
    std::lock_guard lock(reportsMutex_);
    return row.errorReport;
}

void Driver::Process()
{
    if (busy())
        return;
    host_.focusJobList();
    // Requests left over from an earlier run would otherwise stop this one at its first row.
    abortRequested_ = false;
    pauseRequested_ = false;
    if (list_.rowCount() == 0)
        return;
    bool anyWaiting = false;
    for (int i = 0; i < list_.rowCount(); ++i)
        anyWaiting = anyWaiting || list_.rowAt(i)->state == StateWaiting;
    // A long list is run even when nothing waits: its rows are passed over.
    if (list_.rowCount() < 50 && !anyWaiting)
        return;

    list_.setCurrentRow(0);
    restrictedDuringRun_ = false;
    host_.beginRun();
    // Marks of the last run are taken off every row; StartRow sets them again only on the rows it
    // really begins.
    for (int i = 0; i < list_.rowCount(); ++i)
        list_.rowAt(i)->inRun = false;
    host_.post(Message(EngineMessageId::StartRow));
    host_.hideBigReports();
}

void Driver::Pause()
{
    // The request is looked at in StartRow, so the row being processed runs to its end and the run
    // halts before the next one.
    pauseRequested_ = true;
}

void Driver::Abort()
{
    abortRequested_ = true;
    // The line has to be forced, because addLine drops ordinary lines once the abort flag is set.
    if (busy())
        AddInfoLine("Stopped by user", kInfoError, true);
    host_.focusJobList();
}

// A question answered after the run has ended meanwhile must not leave the
// request behind for the end of the next run.
void Driver::CloseWhenStopped()
{
    if (!busy()) {
        host_.closeProgram();
        return;
    }
    abortRequested_ = true;
    // ListDone looks at this flag after its other work, so the program closes only when the run
    // has wound up.
    closeWhenStopped_ = true;
}

void Driver::handle(const EngineMessage& message)
{
    switch (message.id) {
    case EngineMessageId::StartRow:
        StartRow();
        break;
    case EngineMessageId::Examined:
        Examined();
        break;
    case EngineMessageId::RunItem:
        // An lParam of 1 moves on to the next item; 0 repeats the current one, which is how
        // another password is tried.
        RunItem(message.lParam == 1);
        break;
    case EngineMessageId::ItemDone:
        ItemDone();
        break;
    case EngineMessageId::RowDone:
        RowDone(RowOutcomeOf(message));
        break;
    case EngineMessageId::RowStatus:
        RowStatus(static_cast<RowVerdict>(message.wParam), message.lParam != 0);
        break;
    case EngineMessageId::ListDone:
        ListDone();
        break;
    case EngineMessageId::NeedPassword:
        NeedPassword();
        break;
    case EngineMessageId::Checked:
        Checked();
        break;
    }
}

void Driver::StartRow()
{
    // The row before may have ended at any step, so every flag of its check and recovery is reset
    // before anything else happens.
    itemsRunning_ = false;
    checking_ = false;
    verifyFirst_ = false;
    canRecover_ = false;
    extractionDamaged_ = false;
    recovering_ = false;
    extractedAgain_ = false;
    reportHeldBack_ = false;
    // An exception must still lead to a posted message, so both handlers halt the run through
    // RowDone. The narrower invalid_argument has to be caught first, as std::exception would take
    // it too.
    try {
        CListItem& current = row();
        processedRow_ = &current;
        // The first RunItem advances before it uses the index, so -1 makes it start at item 0.
        currentItem_ = -1;
        passwordAttempts_.restart();
        outputs_ = {};
        restricted_ = false;
        list_.workingLists() = {};
        colours_ = DrawProgressColours(colourGenerator_, settings_.RandomProgressColor != 0);
        list_.view().redrawRow(list_.currentRow());
        host_.setTaskbarOverlay(TaskbarOverlay::PendingCount);
        host_.setTaskbarProgress(0);
        list_.view().ensureVisible(list_.currentRow());

        // Asked before the row's state or inRun mark is touched, so that a row the pause stops
        // here can be run another time.
        if (pauseRequested_) {
            host_.post(RowDoneMessage(RowOutcome::Halted));
            return;
        }
        if (current.state != StateWaiting) {
            current.inRun = false;
            host_.post(RowDoneMessage(RowOutcome::NotWaiting));
            return;
        }
        // An abort already asked for keeps its "Stopped by user" line in view.
        if (!abortRequested_)
            host_.clearInfoLines();
        // The folder is fixed from here on, while the worker reads it.
        current.FixEffectiveExtractTo();
        current.inRun = true;
        // Skipped password files are named relative to this folder in the error report: the row's
        // own path for a folder, the parent for a single archive.
        rowSource_ = current.isFolderRow() ? current.path : current.parentFolder;
        timer_.start();
        StartExamination(current);
    } catch (const std::invalid_argument&) {
        host_.showError("CInvalidArgException: Encountered an improper argument");
        host_.post(RowDoneMessage(RowOutcome::Halted));
    } catch (const std::exception&) {
        host_.showError("Quillon: Unhandled exception");
        host_.post(RowDoneMessage(RowOutcome::Halted));
    }
}

void Driver::StartExamination(CListItem& current)
{
    if (current.isFolderRow())
        AddInfoLine("Examining folder: " + current.path, kInfoExamine);
    const std::string extractTo = current.EffectiveExtractTo();
    const ExaminationOptions options = ExaminationOptionsOf(current);
    checkRelease_ = current.EffectiveOption(settings::rowoption::kRepair);
    // The record must be emptied and given its root before the worker starts, since extraction
    // notes files in it from there.
    attemptFiles_.begin(extractTo);
    BeginNested(current);
    host_.startWorker([this, &current, options, extractTo, check = checkRelease_] {
        WorkingLists& lists = list_.workingLists();
        ExamineRow(current, options, extractTo, lists, abortRequested_, examinationMessages());
        // The quick check runs only for a row that wants checking and has check files. Its failure
        // sets verifyFirst_, which makes Examined start the full check before anything is
        // extracted.
        verifyFirst_ = check && !lists.checkFiles.empty() && !QuickCheckPasses(lists);
        // Damaged volumes are measured once the check has repaired them.
        if (!verifyFirst_)
            MeasureWorkItems(lists);
        host_.post(Message(EngineMessageId::Examined));
    });
}

// Names and sizes only: the extraction's own checksums prove the data, so a
// release that looks complete is read once. What the lines say waits until
// every folder is known, since a difference anywhere hands all of them to
// the full check, which says it all again.
bool Driver::QuickCheckPasses(const WorkingLists& lists)
{
    std::vector<std::string> lines;
    std::vector<FolderCheck> unusable;
    bool usable = false;
    for (const FolderCheckFiles& folder : lists.checkFiles) {
        // An abort counts as passed so that no full check is set up; Examined sees the abort flag
        // and stops the row.
        if (abortRequested_)
            return true;
        ReleaseCheckProgress quiet{abortRequested_};
        const repair::QuickCheckResult quick = repair::QuickCheckRelease(folder.folder, folder.files, quiet);
        switch (quick.verdict) {
        case repair::QuickVerdict::Aborted: return true;
        case repair::QuickVerdict::Mismatch:
            AddInfoLine("Quick check: " + repair::ShownOnOneLine(quick.reason), kInfoInformation);
            // The lines gathered so far are dropped, and canRecover_ stays false: the full check
            // comes before the extraction, so none is needed after it.
            return false;
        case repair::QuickVerdict::Match:
            usable = true;
            lines.push_back("Quick check, names and sizes match: " + folder.folder);
            break;
        case repair::QuickVerdict::Unusable: {
            FolderCheck check{folder.folder, {}};
            // Check files that cannot be used do not hold up the extraction; their folder is
            // reported as unverified.
            check.result.verdict = repair::CheckVerdict::Unverified;
            check.result.failure = quick.reason;
            unusable.push_back(std::move(check));
            break;
        }
        }
    }
    for (const std::string& line : lines)
        AddInfoLine(line, kInfoInformation);
    for (const FolderCheck& check : unusable) {
        for (const CheckInfoLine& line : CheckInfoLines(check))
            AddInfoLine(line.text, line.kind);
    }
    // One folder with usable check files is enough for a later recovery. With none, a failed
    // extraction is final, as there is nothing to verify or repair it by.
    canRecover_ = usable;
    return true;
}

RarMessageSink Driver::examinationMessages()
{
    // One leading line break is taken off, as each text becomes a line of its own; a second one
    // would stay.
    return [this](const std::string& text) {
        AddInfoLine(std::string_view(text).substr(text.starts_with('\n') ? 1 : 0), kInfoError);
    };
}

void Driver::MeasureWorkItems(WorkingLists& lists)
{
    for (size_t i = 0; i < lists.processList.size() && !abortRequested_; ++i) {
        CFileInformation& work = lists.processList[i];
        ArchiveMeasurement measured;
        if (work.fileKind == FileRar)
            measured = MeasureRarWorkItem(work.path, static_cast<int>(i), *this);
        else if (work.fileKind == FileZip)
            measured = MeasureZipWorkItem(work.path, *this);
        else
            continue;
        // The size is added to what the item has, while the file count is replaced. Measuring the
        // same list twice would therefore count its bytes twice, so a list is measured once after
        // each examination that builds it.
        work.totalBytes += measured.totalBytes;
        work.fileCount = measured.fileCount;
    }
}

void Driver::Examined()
{
    // The abort comes first, because after one the worker's results may be incomplete and must not
    // start a check or an extraction.
    if (abortRequested_) {
        host_.post(RowDoneMessage(RowOutcome::Stopped));
        return;
    }
    if (verifyFirst_) {
        StartReleaseCheck(row(), false);
        return;
    }
    ArchivesExamined(false);
}

// One worker checks every folder of the row in turn, stopping at the first
// that may not be extracted. A repair changes what the folder holds, so the
// row is examined again before its archives are measured. After a failed
// extraction what it wrote goes first: a repaired release is extracted
// again into the folder as it was.
void Driver::StartReleaseCheck(CListItem& current, bool afterFailure)
{
    // After a failed extraction they run already.
    if (!afterFailure)
        host_.startProgressTimers();
    itemsRunning_ = false;
    // The Checked message carries no parameters, so this flag tells Checked which of the two
    // checks has ended.
    recovering_ = afterFailure;
    checkProgress_.restart();
    checks_.clear();
    checking_ = true;
    // A negative progress makes the status cell show its text; ShowCheckProgress puts in a
    // percentage as soon as there is one.
    current.progress = -1;
    current.statusText = kVerifyingText;
    list_.view().redrawRow(list_.currentRow());
    // A test writes nothing, not even a repair.
    const bool repair = !current.EffectiveTestOnly();
    const std::string extractTo = current.EffectiveExtractTo();
    const ExaminationOptions options = ExaminationOptionsOf(current);
    host_.startWorker([this, &current, repair, options, extractTo, afterFailure] {
        WorkingLists& lists = list_.workingLists();
        // A file the archive library found broken is gone already.
        if (const int removed = afterFailure && repair ? attemptFiles_.removeAll() : 0; removed > 0)
            AddInfoLine("Removed " + std::to_string(removed) + " files this attempt wrote", kInfoInformation);
        std::vector<FolderCheck> checks;
        bool repaired = false;
        for (const FolderCheckFiles& folder : lists.checkFiles) {
            // Leaving here can give fewer checks than folders, or none, so the abort flag must be
            // tested along with the verdicts below.
            if (abortRequested_)
                break;
            // After a failure the window thread has named the folders already.
            if (!afterFailure)
                AddInfoLine("Verifying release: " + folder.folder, kInfoInformation);
            FolderCheck check{folder.folder, {}};
            // An exception becomes a verdict of its own, which keeps the worker alive to post
            // Checked and puts the reason in the row's report.
            try {
                check.result = repair::CheckRelease(folder.folder, folder.files, repair, checkProgress_);
            } catch (const std::exception& e) {
                check.result.verdict = repair::CheckVerdict::Failed;
                check.result.failure = e.what();
            }
            for (const CheckInfoLine& line : CheckInfoLines(check))
                AddInfoLine(line.text, line.kind);
            repaired = repaired || check.result.verdict == repair::CheckVerdict::Repaired;
            const bool extract = ExtractAfterCheck(check.result.verdict);
            checks.push_back(std::move(check));
            if (!extract)
                break;
        }
        // With an empty list all_of is true, so a check aborted before its first folder would
        // count as passed without the test of the abort flag.
        const bool extract = !abortRequested_ && std::all_of(checks.begin(), checks.end(), [](const FolderCheck& c) {
            return ExtractAfterCheck(c.result.verdict);
        });
        if (extract && repaired) {
            // The second examination starts from empty lists and an empty cleanup report, so
            // nothing found before the repair is listed twice.
            lists = {};
            current.cleanupReport.clear();
            ExamineRow(current, options, extractTo, lists, abortRequested_, examinationMessages());
        }
        // After a failure the work items stand measured unless the repair made them anew.
        if (extract && (repaired || !afterFailure))
            MeasureWorkItems(lists);
        // The results are handed over before the message is posted, so Checked finds them
        // complete.
        checks_ = std::move(checks);
        host_.post(Message(EngineMessageId::Checked));
    });
}

void Driver::Checked()
{
    checking_ = false;
    // The flag is copied and cleared at once, as the ways out below are several.
    const bool afterFailure = recovering_;
    recovering_ = false;
    CListItem& current = row();
    current.statusText.clear();
    current.progress = -1;
    list_.view().redrawRow(list_.currentRow());
    // A check can report itself aborted; that is no finding about the release, so the row counts
    // as stopped and not as failed.
    const bool aborted = std::any_of(checks_.begin(), checks_.end(), [](const FolderCheck& c) {
        return c.result.verdict == repair::CheckVerdict::Aborted;
    });
    if (abortRequested_ || aborted) {
        host_.post(RowDoneMessage(RowOutcome::Stopped));
        return;
    }
    // The three outcomes: a verdict that forbids extraction ends the row, a repair leads to an
    // extraction in either case, and sound volumes lead to one only when none has been tried yet.
    const bool extract = std::all_of(checks_.begin(), checks_.end(), [](const FolderCheck& c) {
        return ExtractAfterCheck(c.result.verdict);
    });
    const bool repaired = std::any_of(checks_.begin(), checks_.end(), [](const FolderCheck& c) {
        return c.result.verdict == repair::CheckVerdict::Repaired;
    });
    // What the check found replaces what the failed extraction said of it.
    if (afterFailure && (!extract || repaired))
        ClearErrors(current);
    for (const FolderCheck& check : checks_) {
        for (const ReportInfo& entry : CheckErrorEntries(check))
            AddError(current, entry);
    }
    // The error report now holds why: the row fails with every volume kept.
    // Volumes the check finds whole leave the extraction's own errors standing.
    if (!extract || (afterFailure && !repaired)) {
        host_.post(RowDoneMessage(RowOutcome::Evaluate));
        return;
    }
    if (afterFailure) {
        AddInfoLine("Extracting again", kInfoInformation);
        // From now on VerifyAfterFailure refuses, so a row is recovered at most once, and AddError
        // announces new errors without holding them back.
        extractedAgain_ = true;
        // The items are run again from the first one, with the outputs and nested state of the
        // failed attempt forgotten.
        currentItem_ = -1;
        outputs_ = {};
        BeginNested(current);
    }
    ArchivesExamined(true);
}

void Driver::ClearErrors(CListItem& current)
{
    {
        std::lock_guard lock(reportsMutex_);
        current.errorReport.clear();
    }
    // Errors held back were never shown: nothing shown changes.
    if (settings_.ShowErrorReports && !reportHeldBack_.exchange(false))
        host_.errorReportChanged();
}

bool Driver::VerifyAfterFailure() const
{
    // canRecover_ means the quick check matched at least one folder, and extractionDamaged_ that
    // one of the row's own archives was found broken. A wrong password or a full disk is not
    // damage by itself and starts no check.
    return canRecover_ && extractionDamaged_ && !extractedAgain_ && !abortRequested_;
}

void Driver::ArchivesExamined(bool timersRunning)
{
    auto& processList = list_.workingLists().processList;
    // currentItem_ counts in the sorted order, so the sorting has to be done before the first
    // RunItem.
    SortProcessList(processList);
    const bool anyArchive = std::any_of(processList.begin(), processList.end(), [](const CFileInformation& i) {
        return i.fileKind == FileRar || i.fileKind == FileZip;
    });
    // Extras such as covers or samples do not make a row worth running; without a RAR or ZIP
    // archive it ends here.
    if (!anyArchive) {
        host_.post(RowDoneMessage(RowOutcome::NoArchive));
        return;
    }
    if (abortRequested_) {
        host_.post(RowDoneMessage(RowOutcome::Stopped));
        return;
    }
    // The check's worker has them running already.
    if (!timersRunning)
        host_.startProgressTimers();

    CListItem& current = row();
    if (!current.EffectiveTestOnly()) {
        // A failure to create the folder is entered as an error of the row, but the items are
        // still run.
        const std::string folder = current.EffectiveExtractTo();
        if (CreateFolder(folder, [this, &current](const ReportInfo& e) { AddError(current, e); }) ==
            CreateFolderCreated)
            AddInfoLine("Created folder: " + folder, kInfoFolder);
    }

    restricted_ = settings_.InfoBoxShowLevel == kInfoLevelSmart && SmartRestrict(processList);
    if (restricted_) {
        // restricted_ is reset for every row, so this second flag remembers for ListDone that
        // lines were held back somewhere in the run.
        restrictedDuringRun_ = true;
        AddInfoLine(kRestrictionNotice, kInfoWarning);
    }
    itemsRunning_ = true;
    host_.post(Message(EngineMessageId::RunItem, 0, 1));
}

void Driver::RunItem(bool advance)
{
    // Only a new item starts the passwords from the beginning; a repeated one keeps its place, or
    // it would be given the same password again.
    if (advance) {
        ++currentItem_;
        passwordAttempts_.restart();
    }
    CFileInformation& work = item();
    if (advance)
        StartItemNested(work);
    CListItem& current = row();
    // Its measurement found a file header corrupt, and said so.
    if (work.damaged) {
        if (work.nestedDepth == 0)
            extractionDamaged_ = true;
        // The item counts as passed in the progress though nothing was read. It stays unhandled,
        // which later keeps the row from being cleaned up.
        work.doneBytes.store(work.totalBytes);
        host_.post(Message(EngineMessageId::ItemDone));
        return;
    }
    switch (work.fileKind) {
    case FileRar:
    case FileZip:
        StartArchiveWorker(work, current);
        return;
    case FileNfo:
    case FileSample:
    case FileCover:
    case FileSubtitle: {
        const auto reportError = [this, &current](const ReportInfo& e) { AddError(current, e); };
        // Without a job there is nothing left for a worker, and the chain goes on at once.
        std::optional<ExtraCopyJob> job = CopyExtra(current, work, current.EffectiveExtractTo(), settings_, *this,
                                                    reportError, abortRequested_);
        if (!job) {
            host_.post(Message(EngineMessageId::ItemDone));
            return;
        }
        host_.startWorker([this, job = std::move(*job), &work, reportError] {
            const WorkerResult result = RunExtraCopy(job, work.doneBytes, reportError, abortRequested_);
            // The flag is only ever raised here, and RowDone needs it on every item before it
            // deletes source files.
            if (result.handled)
                work.handled = true;
            host_.post(EndOfWorker(result.end));
        });
        return;
    }
    default:
        host_.post(Message(EngineMessageId::ItemDone));
    }
}

void Driver::StartArchiveWorker(CFileInformation& work, CListItem& current)
{
    // The worker gets its own copy of path, target and password, so it does not depend on driver
    // fields that change between items.
    ArchiveWorkItem input;
    input.path = work.path;
    input.damaged = work.damaged;
    input.testMode = current.EffectiveTestOnly();
    input.extractTo = ExtractToOf(work, current);
    input.password = currentPassword_;
    const bool zip = work.fileKind == FileZip;
    host_.startWorker([this, input = std::move(input), zip, &work] {
        // A test writes nothing; an extraction that cannot fit writes nothing either.
        if (!input.testMode) {
            if (std::optional<ReportInfo> refusal = CheckFreeSpace(input.path, input.extractTo, work.totalBytes)) {
                addRowError(*refusal);
                // A refused item is filled up in the progress and left unhandled; the error
                // entered above makes the row fail.
                work.doneBytes.store(work.totalBytes);
                host_.post(Message(EngineMessageId::ItemDone));
                return;
            }
        }
        const WorkerResult result = zip ? RunZipWorker(input, *this) : RunRarWorker(input, *this);
        // The check files vouch for the row's own archives, not for what they hold.
        if (result.damaged && work.nestedDepth == 0)
            extractionDamaged_ = true;
        // Only an archive the worker reports as handled is searched for archives inside it, and
        // that happens here on the worker, before ItemDone is posted.
        if (result.handled) {
            work.handled = true;
            FindNested(work);
        }
        host_.post(EndOfWorker(result.end));
    });
}

void Driver::ItemDone()
{
    NestedItemDone();
    const auto count = static_cast<int>(list_.workingLists().processList.size());
    // With three items, indexes 0 and 1 lead to another RunItem and index 2 to the end. A recovery
    // waits for the last item, because it deletes and repeats the whole attempt and not a single
    // archive.
    if (currentItem_ + 1 < count) {
        host_.post(Message(EngineMessageId::RunItem, 0, 1));
    } else if (VerifyAfterFailure()) {
        for (const FolderCheckFiles& folder : list_.workingLists().checkFiles)
            AddInfoLine("Extraction failed, verifying release: " + folder.folder, kInfoInformation);
        StartReleaseCheck(row(), true);
    } else {
        host_.post(RowDoneMessage(RowOutcome::Evaluate));
    }
}

void Driver::RowDone(RowOutcome rowOutcome)
{
    // Cleared before the progress is reset, so that a later tick does not write a percentage into
    // the finished row.
    itemsRunning_ = false;
    CListItem& current = row();
    // No recovery can follow any more, so errors held back by AddError are announced now if the
    // report still has any.
    if (reportHeldBack_.exchange(false) && !rowErrorReportEmpty())
        host_.errorReportChanged();
    current.progress = -1;
    list_.view().redrawRow(list_.currentRow());
    // The clock stops before the cleanup, so the time shown for the row leaves the deleting out.
    timer_.stop();

    // Some outcomes settle the verdict by themselves. Evaluate has to be judged from what the row
    // left behind: errors first, then the handled items.
    if (const std::optional<RowVerdict> verdict = VerdictOf(rowOutcome)) {
        host_.post(RowStatusMessage(*verdict, false));
        return;
    }
    if (!current.errorReport.empty()) {
        host_.post(RowStatusMessage(RowVerdict::Failed, false));
        return;
    }
    WorkingLists& lists = list_.workingLists();
    // One unhandled item without an error does not fail the row, but it prevents the cleanup and
    // the "All OK" line.
    const bool allHandled = std::all_of(lists.processList.begin(), lists.processList.end(),
                                        [](const CFileInformation& i) { return i.handled; });
    if (current.EffectiveCleanup() && !current.EffectiveTestOnly() && allHandled) {
        CleanupFiles(current, lists, settings_, *this, abortRequested_);
        RemoveFolders(current, lists, settings_, abortRequested_);
        // CleanupFiles and RemoveFolders return nothing that is used here; an entry in the cleanup
        // report is what tells of a failure.
        const bool cleanupFailed = !current.cleanupReport.empty();
        host_.post(RowStatusMessage(cleanupFailed ? RowVerdict::CleanupFailed : RowVerdict::AllOk, !cleanupFailed));
        return;
    }
    host_.post(RowStatusMessage(RowVerdict::AllOk, allHandled));
}

void Driver::RowStatus(RowVerdict verdict, bool allHandled)
{
    // Kept because some verdicts move the current row before the redraw. A stop at index 2 of 5
    // rows sets the current row to 5, yet row 2 is the one to redraw; 5 + 1 is not below 5, so
    // ListDone follows.
    const int index = list_.currentRow();
    CListItem& current = row();
    switch (verdict) {
    case RowVerdict::NothingToDo:
        current.state = current.EffectiveTestOnly() ? StateNothingToTest : StateNothingToExtract;
        current.statusText = std::string(StatusTextFor(current.state));
        break;
    case RowVerdict::Stopped:
        current.state = StateStopped;
        current.statusText = std::string(StatusTextFor(current.state));
        list_.setCurrentRow(list_.rowCount());
        break;
    case RowVerdict::CleanupFailed:
        current.state = StateCleanupFailed;
        current.statusText = std::string(StatusTextFor(current.state));
        current.okStatusText = ElapsedText(timer_.elapsedSeconds(), settings_.ShowProcessTime != 0);
        break;
    case RowVerdict::Failed:
        current.state = StateFailed;
        current.statusText = std::string(StatusTextFor(current.state));
        break;
    case RowVerdict::AllOk:
        current.state = StateAllOk;
        current.okStatusText = ElapsedText(timer_.elapsedSeconds(), settings_.ShowProcessTime != 0);
        if (allHandled)
            AddInfoLine("All OK", kInfoAllOk);
        AfterRowOk(current, list_.currentRow(), outputs_.firstOutput, settings_);
        break;
    case RowVerdict::Halted:
        // The state is left as it was, unlike for a stop, and the rows after this one are not
        // started.
        list_.setCurrentRow(list_.rowCount());
        break;
    case RowVerdict::NotWaiting:
        break;
    }
    list_.view().redrawRow(index);

    if (list_.currentRow() + 1 < list_.rowCount()) {
        list_.setCurrentRow(list_.currentRow() + 1);
        host_.post(Message(EngineMessageId::StartRow));
    } else {
        host_.post(Message(EngineMessageId::ListDone));
    }
}

void Driver::ListDone()
{
    host_.closePopupMenu();
    host_.setTaskbarOverlay(TaskbarOverlay::Result);
    host_.endRun();
    host_.clearTaskbarProgress();
    if (settings_.ShowCleanupReports)
        host_.showCleanupReports();
    // No longer restricted before the lines are shown, so that the window
    // counts all of them.
    restricted_ = false;
    if (restrictedDuringRun_)
        host_.showAllInfoLines();
    // From here on, errors and extracted files offered without a row in process are ignored
    // instead of reaching a finished row.
    processedRow_ = nullptr;
    list_.setCurrentRow(-1);
    AfterListAction();
    host_.updateTraySummary();
    if (closeWhenStopped_)
        host_.closeProgram();
}

void Driver::AfterListAction()
{
    int failed = 0, cleanupFailed = 0, ok = 0;
    for (int i = 0; i < list_.rowCount(); ++i) {
        const int state = list_.rowAt(i)->state;
        failed += IsFailedState(state);
        cleanupFailed += state == StateCleanupFailed;
        ok += state == StateAllOk;
    }
    bool close = false, restore = false;
    if (failed != 0 || cleanupFailed != 0) {
        // After a failure the program closes only with both settings on; CloseOnOk alone covers a
        // run in which the whole list is OK.
        close = settings_.CloseOnOk && settings_.CloseOnError;
        restore = !close;
    } else if (ok != 0 && ok == list_.rowCount()) {
        close = settings_.CloseOnOk != 0;
        restore = !close;
    }
    if (close)
        host_.closeProgram();
    else if (restore && settings_.Restore)
        host_.restoreWindow();
}

void Driver::NeedPassword()
{
    CFileInformation& work = item();
    ReportInfo entry{outputs_.passwordFile, {}, {}, 0};
    // Each call takes the next step for this item: a stored password, a question to the user, or
    // giving up. The first two end in the same item being run again.
    const PasswordStep step = passwordAttempts_.next(settings_.passwords, settings_.PasswordPrompt != 0);
    if (step.kind == PasswordStep::Kind::Stored) {
        currentPassword_ = step.password;
        AddInfoLine("Trying the " + Ordinal(step.position) + " password in the Password List", kInfoPassword);
        // The bytes counted during the failed try are taken back, or the repeated run would count
        // them a second time.
        work.doneBytes.store(0);
        host_.post(Message(EngineMessageId::RunItem, 0, 0));
        return;
    }
    if (step.kind == PasswordStep::Kind::GiveUp)
        return GiveUpItem(work, std::move(entry));

    AddInfoLine("Requesting password from user", kInfoPassword);
    host_.stopProgressTimers();
    host_.closePopupMenu();
    // The request is built before asked() is called, so the first dialog for an item is still told
    // that nothing was asked before.
    const PasswordDialogRequest request{outputs_.passwordFile, passwordAttempts_.askedBefore(),
                                        ExtensionOf(outputs_.passwordFile) == "zip"};
    std::optional<std::string> typed = host_.askPassword(request);
    passwordAttempts_.asked();
    // The timers go on before the answer is looked at, so they run again whether the user typed a
    // password or gave none.
    host_.resumeProgressTimers();
    if (!typed)
        return GiveUpItem(work, std::move(entry));
    work.doneBytes.store(0);
    currentPassword_ = std::move(*typed);
    host_.post(Message(EngineMessageId::RunItem, 0, 0));
}

// A skipped file counts as an error, so the row ends as failed and keeps its archives, while the
// remaining items are still run.
void Driver::GiveUpItem(CFileInformation& work, ReportInfo entry)
{
    entry.message = "Skipped password protected file:  " + RelativeName(outputs_.passwordFile, rowSource_);
    AddError(row(), entry);
    work.doneBytes.store(work.totalBytes);
    host_.post(Message(EngineMessageId::ItemDone));
}

bool Driver::ProgressTick()
{
    if (!busy())
        return false;
    // Uses rowAt and not row(), since a tick may come when the current row lies outside the list
    // and must not throw then.
    CListItem* current = list_.rowAt(list_.currentRow());
    if (current && checking_) {
        ShowCheckProgress(*current);
        return true;
    }
    if (!current || !itemsRunning_)
        return true;
    // Without a percentage the bar keeps its last value.
    if (std::optional<int> percent = RowPercent(list_.workingLists().processList)) {
        current->progress = *percent;
        list_.view().redrawRow(list_.currentRow());
        if (!host_.hiddenInTray())
            host_.setTaskbarProgress(*percent);
    }
    return true;
}

void Driver::ShowCheckProgress(CListItem& current)
{
    // The text is refreshed at each tick even when the stage has no percentage to give.
    current.statusText = checkProgress_.statusText();
    if (std::optional<int> percent = checkProgress_.percent()) {
        current.progress = *percent;
        if (!host_.hiddenInTray())
            host_.setTaskbarProgress(*percent);
    }
    list_.view().redrawRow(list_.currentRow());
}

void Driver::addLine(std::string_view file, std::string_view text, int kind, bool force)
{
    // Force gets a line past an abort, but not past the setting that shows no lines at all.
    if (settings_.InfoBoxShowLevel == kInfoLevelNothing || (abortRequested_ && !force))
        return;
    host_.addLine(file, text, kind, force);
}

void Driver::addRowError(const ReportInfo& entry)
{
    if (processedRow_)
        AddError(*processedRow_, entry);
}

bool Driver::rowErrorReportEmpty() const
{
    std::lock_guard lock(reportsMutex_);
    return !processedRow_ || processedRow_->errorReport.empty();
}

// Bytes belong to the current item, so this may be called only while one is running; item() throws
// otherwise.
void Driver::addDoneBytes(std::uint64_t bytes)
{
    item().doneBytes.add(bytes);
}

// Takes an index because currentItem_ does not name the item being measured. An index outside the
// list is ignored.
void Driver::markDamaged(int itemIndex)
{
    auto& processList = list_.workingLists().processList;
    if (itemIndex >= 0 && static_cast<size_t>(itemIndex) < processList.size())
        processList[static_cast<size_t>(itemIndex)].damaged = true;
}

void Driver::listOpenedArchive(const std::string& path)
{
    // A nested archive is this run's own output, deleted after its own All OK.
    if (nested_.running) {
        // A rerun with another password opens the volumes again.
        if (std::find(nested_.volumes.begin(), nested_.volumes.end(), path) == nested_.volumes.end())
            nested_.volumes.push_back(path);
    } else
        list_.workingLists().cleanupList.add(path, FileRar);
}

// Has to be called before the file is written: AttemptFiles tells a new file from a replaced one
// by whether the path already exists.
void Driver::offerExtractedFile(const std::string& path)
{
    if (!processedRow_)
        return;
    AddRunFile(processedRow_, path);
    list_.NoteExtractedFile(*processedRow_, path);
    // Without a possible recovery nothing will be taken back, so the files need not be noted.
    if (canRecover_)
        attemptFiles_.note(path);
    if (nested_.enabled)
        nested_.written.note(path);
}

}
