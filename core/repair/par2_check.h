#pragma once

#include "core/repair/release_check.h"

#include <string>
#include <vector>

namespace quillon::repair {

// Verifies the files of the PAR2 set in `folder` and, with `repair`, rebuilds
// damaged and missing ones and gives misnamed ones their names. Rebuilt files
// are written under passing names and checked against the set before they
// replace anything; the damaged originals are removed only after every file
// is in place.
CheckResult CheckPar2(const std::string& folder, const std::vector<std::string>& par2Files, bool repair,
    CheckObserver& observer);

}
