#pragma once

#include "core/driver/attempt_files.h"
#include "core/driver/driver_host.h"
#include "core/driver/nested_stage.h"
#include "core/driver/release_check_stage.h"
#include "core/driver/row_progress.h"
#include "core/extraction_host.h"
#include "core/job_list/job_list.h"
#include "core/passwords/password_attempts.h"
#include "core/rows/rar_sets.h"

#include <atomic>
#include <mutex>
#include <random>
#include <string>

namespace quillon {

// Works through the job list row by row as a chain of messages: each handler
// runs on the window thread, decides, and posts the next message; archives,
// copies, the examination and the release check run on one worker thread at
// a time, which ends by posting exactly one message.
//
// What a worker shares with the window thread, by design rather than timing:
// - it reaches its row through processedRow_, fixed before it starts, never
//   through the row array, which drops and hand-offs append to meanwhile (a
//   row keeps its address, and the current row and those before it stay in
//   the list while it is busy);
// - what it reads of the row's options is copied for it on the window thread;
// - the working lists are its own while it runs: the window thread reads
//   them only between workers, and the progress timer only the atomic
//   counters of the work items while items run, or of the check while it
//   checks;
// - the row's reports, its run files and the outputs are read by the window
//   thread after the worker's last message; the error report also takes
//   entries from the window thread, under reportsMutex_.
class Driver : private ExtractionHost {
public:
    Driver(JobList& list, DriverHost& host);
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Commands of the main window.
    void Process();
    void Pause();
    void Abort();
    // The user confirmed closing while a row was processed: the program
    // closes once the row has stopped, or at once when the run has ended
    // meanwhile.
    void CloseWhenStopped();

    bool busy() const { return list_.currentRow() != -1; }
    void handle(const EngineMessage& message);

    // The 27 ms progress timer; false once the list is idle (the timer stops).
    bool ProgressTick();

    // A line of the process information window, tagged by its kind: nothing
    // while an abort is under way unless forced, nothing when the window
    // shows nothing.
    void AddInfoLine(std::string_view text, int kind, bool force = false);
    // The same rules for lines written on the driver's behalf (adding items).
    InfoLines& infoLines() { return *this; }
    // The row's error report takes the entry unless one with the same
    // message, detail and kind is there.
    void AddError(CListItem& row, const ReportInfo& entry);
    // A copy of the row's error report, taken under the lock AddError adds with.
    std::vector<ReportInfo> ErrorEntriesOf(const CListItem& row) const;

    bool abortRequested() const override { return abortRequested_; }
    // Per-file lines are held back for the current row.
    bool restricted() const { return restricted_; }
    const ProgressColours& progressColours() const { return colours_; }
    const std::string& currentPassword() const { return currentPassword_; }

private:
    void StartRow();
    void Examined();
    void RunItem(bool advance);
    void ItemDone();
    void RowDone(RowOutcome outcome);
    void RowStatus(RowVerdict verdict, bool allHandled);
    void ListDone();
    void NeedPassword();
    void Checked();

    void StartExamination(CListItem& row);
    void MeasureWorkItems(WorkingLists& lists);
    // On the examination's worker: whether the check files' names and sizes
    // let the row extract at once.
    bool QuickCheckPasses(const WorkingLists& lists);
    // The full check of every folder: before extraction, or after one that
    // failed on damage (the attempt's files removed first).
    void StartReleaseCheck(CListItem& row, bool afterFailure);
    bool VerifyAfterFailure() const;
    void ClearErrors(CListItem& row);
    void ArchivesExamined(bool timersRunning);
    void ShowCheckProgress(CListItem& row);
    RarMessageSink examinationMessages();
    void StartArchiveWorker(CFileInformation& item, CListItem& row);
    void GiveUpItem(CFileInformation& item, ReportInfo entry);
    void AfterListAction();
    CListItem& row();
    CFileInformation& item();

    // Nested archives (nested_stage.cpp).
    void BeginNested(CListItem& row);
    std::string ExtractToOf(const CFileInformation& work, CListItem& row);
    void StartItemNested(CFileInformation& work);
    // On the worker of an archive that ended well.
    void FindNested(const CFileInformation& work);
    // An entry made while a nested archive runs names it; under reportsMutex_.
    ReportInfo NestedEntry(ReportInfo entry);
    void NestedItemDone();

    // The view of the driver that its workers, the extras and the cleanup
    // get (worker thread): the rules of AddInfoLine apply to every line.
    void addLine(std::string_view file, std::string_view text, int kind, bool force) override;
    void addRowError(const ReportInfo& entry) override;
    bool rowErrorReportEmpty() const override;
    ExtractionOutputs& outputs() override { return outputs_; }
    void addDoneBytes(std::uint64_t bytes) override;
    void markDamaged(int itemIndex) override;
    void listOpenedArchive(const std::string& path) override;
    void offerExtractedFile(const std::string& path) override;

    JobList& list_;
    const settings::SettingsRecord& settings_;
    DriverHost& host_;

    // The row being processed, for its workers; set on the window thread
    // before the first worker of the row starts.
    CListItem* processedRow_ = nullptr;
    // Between MsgExamined and the end of the row: processList is complete
    // and only its counters change.
    bool itemsRunning_ = false;
    // The row's check files vouch for its volumes: fixed when its examination
    // starts.
    bool checkRelease_ = false;
    // Set by the examination's quick check, read after its message: a file
    // differs, the full check runs before anything is measured or extracted.
    bool verifyFirst_ = false;
    // The quick check passed with check files that can verify: an extraction
    // failing on damage is verified, repaired and run once more.
    bool canRecover_ = false;
    // A row archive's worker found its data damaged; read after its message.
    bool extractionDamaged_ = false;
    // The full check runs after a failed extraction.
    bool recovering_ = false;
    bool extractedAgain_ = false;
    // Errors of an extraction that may still be repaired away: the big error
    // report is not shown for them until the row ends.
    std::atomic<bool> reportHeldBack_{false};
    // What the row's extraction wrote where nothing was, while it may be
    // taken back.
    AttemptFiles attemptFiles_;
    // From the start of the check's worker to its message.
    bool checking_ = false;
    ReleaseCheckProgress checkProgress_{abortRequested_};
    // Written by the check's worker, read after its message.
    std::vector<FolderCheck> checks_;
    int currentItem_ = -1;
    std::atomic<bool> abortRequested_{false};
    std::atomic<bool> pauseRequested_{false};
    bool closeWhenStopped_ = false;
    std::string currentPassword_;
    PasswordAttempts passwordAttempts_;
    std::string rowSource_;
    ExtractionOutputs outputs_;
    std::atomic<bool> restricted_{false};
    bool restrictedDuringRun_ = false;
    ProcessingTimer timer_;
    std::mt19937 colourGenerator_;
    ProgressColours colours_;
    NestedStage nested_;
    // Worker and window thread both write the row's reports.
    mutable std::mutex reportsMutex_;
};

}
