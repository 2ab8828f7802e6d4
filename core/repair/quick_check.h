#pragma once

#include "core/repair/release_check.h"

#include <string>

namespace quillon::repair {

enum class QuickVerdict {
    Match,     // every listed file present, with its size where the check files give one: extract
    Mismatch,  // a listed file missing or of another size: the full check decides before extraction
    Unusable,  // the check files hold nothing usable (`reason` says why): extract, with a warning
    Aborted,
};

struct QuickCheckResult {
    QuickVerdict verdict = QuickVerdict::Unusable;
    std::string reason;  // the first file that differs, or why nothing is usable
};

// Compares the folder with what its check files list, by names and sizes
// only: nothing is hashed. A PAR2 set is read for its description alone
// (smallest file first, recovery data passed over); SFV lists give names,
// so there presence is all. The extraction's own checksums prove the data;
// the full check runs only when this finds a difference or the extraction
// fails. The same precedence as CheckRelease: a readable PAR2 set decides alone.
QuickCheckResult QuickCheckRelease(const std::string& folder, const ReleaseCheckFiles& files,
    CheckObserver& observer);

}
