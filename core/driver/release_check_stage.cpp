/*
 * Carries a release check's progress from its worker to the window and turns its result into text.
 * The verdict decides three things that have to agree: whether extraction goes on, which lines the
 * information window shows, and which error entries the row gets. Verdicts that allow extraction
 * give no error entries, and an aborted check gives neither lines nor entries. File names and
 * failure texts are escaped only after the full text has been put together.
 */
#include "core/driver/release_check_stage.h"

#include "core/info_lines.h"
#include "core/repair/shown_name.h"

namespace quillon {
namespace {

using repair::CheckVerdict;

std::string BlocksText(const repair::CheckResult& result)
{
    return std::to_string(result.blocksNeeded) + " blocks missing, " + std::to_string(result.blocksAvailable) +
           " recovery blocks";
}

}

// Has to run before the worker starts, or the window would show the last check's stage and share
// until the first report arrives.
void ReleaseCheckProgress::restart()
{
    repairing_ = false;
    done_ = 0;
    total_ = 0;
}

void ReleaseCheckProgress::onProgress(std::uint64_t done, std::uint64_t total)
{
    total_ = total;
    done_ = done;
}

// With 50 of 200 done this gives 25; if 250 is read against a total of 200, the result is held at
// 100.
std::optional<int> ReleaseCheckProgress::percent() const
{
    // The two counters are read apart: a share above the whole is cut.
    const std::uint64_t total = total_, done = done_;
    if (total == 0)
        return std::nullopt;
    return static_cast<int>((done < total ? done : total) * 100 / total);
}

// Unverified counts as a go: check files that could verify nothing don't hold the archives back.
// CheckInfoLines also uses this answer to choose between information and error for the check's own
// lines.
bool ExtractAfterCheck(CheckVerdict verdict)
{
    return verdict == CheckVerdict::Whole || verdict == CheckVerdict::Repaired || verdict == CheckVerdict::Unverified;
}

std::vector<CheckInfoLine> CheckInfoLines(const FolderCheck& check)
{
    const repair::CheckResult& result = check.result;
    if (result.verdict == CheckVerdict::Aborted)
        return {};
    // The check's own account first, in its order; then the verdict. Names
    // from the check files are in these texts: each is shown on one line.
    const int findingKind = ExtractAfterCheck(result.verdict) ? kInfoInformation : kInfoError;
    std::vector<CheckInfoLine> lines;
    // Every line goes through this helper, so none can reach the window unescaped.
    auto add = [&](const std::string& text, int kind) {
        lines.push_back({repair::ShownOnOneLine(text), kind});
    };
    for (const std::string& line : result.lines)
        add(line, findingKind);
    switch (result.verdict) {
    case CheckVerdict::Whole: add("Verified, every file whole: " + check.folder, kInfoInformation); break;
    case CheckVerdict::Repaired: add("Repaired and verified: " + check.folder, kInfoInformation); break;
    case CheckVerdict::NotRepairable:
        add("Cannot repair: " + check.folder + " (" + BlocksText(result) + ")", kInfoError);
        break;
    case CheckVerdict::BadChecksums: add("Checksums do not match the SFV list: " + check.folder, kInfoError); break;
    case CheckVerdict::Unverified: add("Not verified: " + check.folder + ": " + result.failure, kInfoWarning); break;
    case CheckVerdict::Failed: add("Cannot verify: " + check.folder + ": " + result.failure, kInfoError); break;
    // Already answered by the early return above; the case is here so that the switch names every
    // verdict.
    case CheckVerdict::Aborted: break;
    }
    return lines;
}

// The paths in the entries are those of the damaged and missing files, damaged ones first. Every
// verdict that stops extraction, other than an abort, yields at least one entry.
std::vector<ReportInfo> CheckErrorEntries(const FolderCheck& check)
{
    const repair::CheckResult& result = check.result;
    std::vector<ReportInfo> entries;
    switch (result.verdict) {
    case CheckVerdict::NotRepairable: {
        const std::string blocks = BlocksText(result);
        for (const std::string& path : result.damaged)
            entries.push_back({path, path + ": damaged, " + blocks, {}, 0});
        for (const std::string& path : result.missing)
            entries.push_back({path, path + ": missing, " + blocks, {}, 0});
        // The check may fail without naming a file. The folder then stands in, so the row still
        // gets an error.
        if (entries.empty())
            entries.push_back({check.folder, check.folder + ": cannot be repaired, " + blocks, {}, 0});
        break;
    }
    case CheckVerdict::BadChecksums:
        for (const std::string& path : result.damaged)
            entries.push_back({path, path + ": CRC32 does not match the SFV list", {}, 0});
        for (const std::string& path : result.missing)
            entries.push_back({path, path + ": missing, listed in the SFV list", {}, 0});
        if (entries.empty())
            entries.push_back({check.folder, check.folder + ": checksums do not match the SFV list", {}, 0});
        break;
    case CheckVerdict::Failed:
        // The reason goes into the detail field here, while the other verdicts put everything into
        // the message.
        entries.push_back({check.folder, check.folder + ": cannot verify the release", result.failure, 0});
        break;
    case CheckVerdict::Whole:
    case CheckVerdict::Repaired:
    case CheckVerdict::Unverified:
    case CheckVerdict::Aborted: break;
    }
    // Escaping comes last and covers all three fields, so an entry added by a new case above is
    // covered too.
    for (ReportInfo& entry : entries) {
        entry.file = repair::ShownOnOneLine(entry.file);
        entry.message = repair::ShownOnOneLine(entry.message);
        entry.detail = repair::ShownOnOneLine(entry.detail);
    }
    return entries;
}

}
