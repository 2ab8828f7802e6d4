#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quillon::repair {

// The check files of a release folder: its PAR2 set (index and recovery
// volumes, any .vol00+01.par2 style name) and its SFV lists.
struct ReleaseCheckFiles {
    std::vector<std::string> par2;
    std::vector<std::string> sfv;
    bool empty() const { return par2.empty() && sfv.empty(); }
};

enum class CheckStage { Verifying, Repairing };

// Called from the thread that checks.
class CheckObserver {
public:
    virtual ~CheckObserver() = default;
    virtual void onStage(CheckStage stage) = 0;
    // Bytes done of the stage's total.
    virtual void onProgress(std::uint64_t done, std::uint64_t total) = 0;
    virtual bool abortRequested() const = 0;
};

enum class CheckVerdict {
    Whole,          // every listed file verified good: extract
    Repaired,       // damaged or missing files rebuilt and verified good: extract
    NotRepairable,  // PAR2 cannot recover: the row fails, nothing touched
    BadChecksums,   // SFV only: listed files with a wrong CRC or missing
    Unverified,     // the check files hold nothing usable (`failure` says why): extract, with a warning
    Failed,         // the check itself could not run (unreadable set, write error, unsafe name)
    Aborted,
};

struct CheckResult {
    CheckVerdict verdict = CheckVerdict::Failed;
    std::vector<std::string> damaged;  // full paths of files found damaged
    std::vector<std::string> missing;  // full paths of files listed but absent
    std::vector<std::pair<std::string, std::string>> renamed;  // misnamed file -> its proper path
    std::uint64_t blocksNeeded = 0;     // blocks to recover
    std::uint64_t blocksAvailable = 0;  // recovery blocks present
    std::vector<std::string> lines;     // information lines (what was found and done), in order
    std::string failure;                // the reason when Failed or Unverified
};

// Verifies the files the check files list, in `folder`, and when `repair` is
// set and PAR2 recovery data suffices, rebuilds the damaged or missing ones.
// PAR2 files with no readable set leave the decision to the SFV lists.
// Opens regular files only; every size the check files declare is bounded
// before it is used, and every loop asks the observer whether to stop.
// Writes only inside `folder` and never through a link; a repair that fails
// leaves the original files as they were.
CheckResult CheckRelease(const std::string& folder, const ReleaseCheckFiles& files, bool repair,
    CheckObserver& observer);

}
