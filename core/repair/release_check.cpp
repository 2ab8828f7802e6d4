#include "core/repair/release_check.h"

#include "core/repair/par2_check.h"
#include "core/repair/sfv.h"

namespace quillon::repair {

CheckResult CheckRelease(const std::string& folder, const ReleaseCheckFiles& files, bool repair,
    CheckObserver& observer)
{
    // A PAR2 set proves more than a CRC list and can repair: it decides alone
    // when there is one.
    if (!files.par2.empty()) {
        CheckResult result = CheckPar2(folder, files.par2, repair, observer);
        if (result.verdict != CheckVerdict::Unverified || files.sfv.empty())
            return result;
    }
    if (!files.sfv.empty())
        return CheckSfv(folder, files.sfv, observer);
    CheckResult result;
    result.failure = "no check files";
    return result;
}

}
