/*
 * Decides from names and sizes alone whether a release folder matches its check files.
 * QuickCheckRelease first tries the PAR2 description and compares each file of the set by name and
 * length. Only when the PAR2 files hold no set does it turn to the SFV lists, which can prove no
 * more than presence. Both comparisons stop at the first difference and give it as the reason.
 */
#include "core/repair/quick_check.h"

#include "core/repair/check_progress.h"
#include "core/repair/par2_set.h"
#include "core/repair/sfv.h"
#include "core/repair/target_names.h"
#include "platform/file_access.h"

namespace quillon::repair {
namespace {

QuickCheckResult Mismatch(std::string reason)
{
    return {QuickVerdict::Mismatch, std::move(reason)};
}

// Nothing but a regular file counts as present: the full check refuses the rest.
bool Present(const std::string& path)
{
    return platform::KindOfPath(path) == platform::PathKind::File;
}

QuickCheckResult CompareWithSet(const std::string& folder, const Par2Set& set)
{
    for (const Par2File& file : set.files) {
        // Tested before the name is joined to the folder, so no path outside it is looked up.
        if (!IsPlainFileName(file.name))
            return Mismatch("the PAR2 set names a file outside the release folder: " + file.name);
        const std::string path = PathInFolder(folder, file.name);
        if (!Present(path))
            return Mismatch(path + ": missing");
        const std::optional<std::uint64_t> size = SizeOfFile(path);
        // A size that could not be read differs from every length, so it is a mismatch too, shown
        // as 0 bytes.
        if (size != file.length)
            return Mismatch(path + ": " + std::to_string(size.value_or(0)) + " bytes, listed " +
                            std::to_string(file.length));
    }
    return {QuickVerdict::Match, {}};
}

QuickCheckResult CompareWithSfv(const std::string& folder, const std::vector<SfvEntry>& entries)
{
    for (const SfvEntry& entry : entries) {
        const std::string path = PathInFolder(folder, entry.name);
        if (!IsPlainFileName(entry.name) || !Present(path))
            return Mismatch(path + ": missing");
    }
    return {QuickVerdict::Match, {}};
}

}

QuickCheckResult QuickCheckRelease(const std::string& folder, const ReleaseCheckFiles& files,
    CheckObserver& observer)
{
    std::string unusable = "no check files";
    if (!files.par2.empty()) {
        std::uint64_t total = 0;
        // Files that cannot be measured add nothing, and ReadPar2Description leaves them out as
        // well.
        for (const std::string& path : files.par2)
            total += SizeOfFile(path).value_or(0);
        CheckProgress progress(observer, total);
        Par2SetReading reading = ReadPar2Description(files.par2, progress);
        switch (reading.outcome) {
        case Par2Reading::Aborted: return {QuickVerdict::Aborted, {}};
        case Par2Reading::Refused: return Mismatch(reading.failure);
        case Par2Reading::Read: return CompareWithSet(folder, *reading.set);
        // The one outcome that goes on to the SFV lists; its reason is reported if there are none.
        case Par2Reading::NoSet: unusable = reading.failure; break;
        }
    }
    if (!files.sfv.empty()) {
        const SfvReading reading = ReadSfvLists(files.sfv);
        if (!reading.failure.empty())
            return {QuickVerdict::Unusable, reading.failure};
        return CompareWithSfv(folder, reading.entries);
    }
    return {QuickVerdict::Unusable, unusable};
}

}
