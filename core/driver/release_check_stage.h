#pragma once

#include "core/repair/release_check.h"
#include "core/report_info.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillon {

// The Status cell's text while the row's check files are at work.
inline constexpr char kVerifyingText[] = "Verifying\u2026";
inline constexpr char kRepairingText[] = "Repairing\u2026";

// The check's view of the row: the worker reports its stage and bytes here,
// the progress timer reads them on the window thread.
class ReleaseCheckProgress : public repair::CheckObserver {
public:
    explicit ReleaseCheckProgress(const std::atomic<bool>& abortRequested) : abort_(abortRequested) {}

    // Before the worker starts: verifying, nothing measured yet.
    void restart();

    void onStage(repair::CheckStage stage) override { repairing_ = stage == repair::CheckStage::Repairing; }
    void onProgress(std::uint64_t done, std::uint64_t total) override;
    bool abortRequested() const override { return abort_; }

    const char* statusText() const { return repairing_ ? kRepairingText : kVerifyingText; }
    // The stage's share done, or nothing while no total is known.
    std::optional<int> percent() const;

private:
    const std::atomic<bool>& abort_;
    std::atomic<bool> repairing_{false};
    std::atomic<std::uint64_t> done_{0};
    std::atomic<std::uint64_t> total_{0};
};

// What the check of one folder found.
struct FolderCheck {
    std::string folder;
    repair::CheckResult result;
};

// Whether the archives may be extracted after that verdict.
bool ExtractAfterCheck(repair::CheckVerdict verdict);

struct CheckInfoLine {
    std::string text;
    int kind;
};

// What the process information window says about a folder's check: the
// check's own lines (what it found damaged, missing or misnamed, and what
// it repaired or renamed), then the verdict: a warning when the check files
// could verify nothing, the row going on to its archives. Nothing after an
// abort. Every text on one line, control characters escaped.
std::vector<CheckInfoLine> CheckInfoLines(const FolderCheck& check);

// The row's error entries for a check that stops extraction: each damaged or
// missing file with the blocks the set lacks and the recovery blocks it has,
// or why the check could not run. None for a verdict that extracts, nor for
// an abort. Control characters escaped, as in the lines.
std::vector<ReportInfo> CheckErrorEntries(const FolderCheck& check);

}
