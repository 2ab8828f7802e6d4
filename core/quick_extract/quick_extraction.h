#pragma once

#include "core/nested/nested_archives.h"
#include "core/quick_extract_host.h"
#include "core/report_info.h"
#include "protocol/commands.h"

#include <atomic>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// The command keywords that start a quick extraction.
using protocol::kQuickExtractHere;
using protocol::kQuickExtractHereWithCleanup;
using protocol::kQuickExtractTo;

enum class QuickExtractMode { Rar, Zip };

// ZIP when the lower-cased extension is "zip", otherwise RAR.
QuickExtractMode QuickExtractModeOf(std::string_view archivePath);

// How a quick-extract worker ends: the one message the window posts for it.
enum class QuickExtractEnd {
    Done,          // MsgMiniDone
    NeedPassword,  // MsgMiniNeedPassword
};

// The processing state of the quick-extract window: the window owns it and
// adds the two labels; the workers write it. The window thread reads the
// counters while a worker runs and the lists only after it has ended.
class QuickExtraction : public QuickExtractHost {
public:
    QuickExtraction(std::string keyword, std::string archivePath, bool deleteToRecycleBin, bool nested = false);

    bool cancelRequested() const override { return cancel_; }
    void addToDeleteList(const std::string& path) override;
    QuickExtractProgress& progress() override { return progress_; }
    const QuickExtractProgress& progress() const { return progress_; }
    void addErrorUnlessListed(const ReportInfo& entry) override;
    void noteWrittenFile(const std::string& path) override;

    // Set by Cancel, by a refused password prompt and by the RAR worker.
    void requestCancel() { cancel_ = true; }
    void addError(const ReportInfo& entry);

    // Nested archives, when the setting is on. On the worker, after an
    // archive extracted without an error: what it wrote is looked into.
    void findNested();
    // On the window thread after a worker's end without an error: the
    // nested archive just extracted is deleted, and the next one found, if
    // any, becomes the archive (extracted into the folder it lies in).
    bool startNextNested();
    // The nested archive being extracted, relative to the first target
    // folder; empty for the archive the extraction was asked for.
    const std::string& nestedArchive() const { return nestedRelative_; }

    const std::string& keyword() const { return keyword_; }
    // The RAR worker replaces it by the first volume of its set.
    const std::string& archivePath() const { return archivePath_; }
    void setArchivePath(std::string path) { archivePath_ = std::move(path); }
    const std::string& targetFolder() const { return targetFolder_; }
    QuickExtractMode mode() const { return mode_; }
    bool withCleanup() const { return withCleanup_; }
    bool deleteToRecycleBin() const { return deleteToRecycleBin_; }

    // The window's current password, empty at start.
    std::string password;

    const std::vector<ReportInfo>& errors() const { return errors_; }
    const std::vector<ReportInfo>& cleanupFailures() const { return cleanupFailures_; }
    void addCleanupFailure(const ReportInfo& entry) { cleanupFailures_.push_back(entry); }
    const std::vector<std::string>& deleteList() const { return deleteList_; }

private:
    const std::string keyword_;
    std::string archivePath_;
    std::string targetFolder_;
    QuickExtractMode mode_;
    const bool withCleanup_;
    const bool deleteToRecycleBin_;
    std::atomic<bool> cancel_{false};
    QuickExtractProgress progress_;
    std::vector<ReportInfo> errors_;
    std::vector<ReportInfo> cleanupFailures_;
    std::vector<std::string> deleteList_;

    const bool nested_;
    const std::string firstTarget_;
    nested::WrittenArchives written_;
    std::vector<nested::ArchiveIdentity> chain_;
    std::deque<nested::NestedArchive> pending_;
    std::string nestedRelative_;
    // The volumes of the nested archive being extracted.
    std::vector<std::string> nestedVolumes_;
};

}
