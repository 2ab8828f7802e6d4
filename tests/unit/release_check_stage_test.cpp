// What a release check's result becomes: whether the row goes on to its
// archives, the error entries of a row it stops, the information lines, and
// the share the row's bar shows.
#include "core/driver/release_check_stage.h"

#include "core/info_lines.h"

#include <gtest/gtest.h>

#include <atomic>

namespace quillon {
namespace {

using repair::CheckVerdict;

// Builds a finished check of the folder /in/Rel. The block counts and the failure text are filled
// in for every verdict, even those that have no use for them, so a case also shows that a verdict
// leaves them out: Whole carries 12, 8 and a failure text, yet must give no error entry.
FolderCheck Check(CheckVerdict verdict, std::vector<std::string> damaged = {}, std::vector<std::string> missing = {})
{
    FolderCheck check{"/in/Rel", {}};
    check.result.verdict = verdict;
    check.result.damaged = std::move(damaged);
    check.result.missing = std::move(missing);
    check.result.blocksNeeded = 12;
    check.result.blocksAvailable = 8;
    check.result.failure = "unsafe name ../x in the PAR2 set";
    return check;
}

// Flattens each entry to one string so that a whole list compares in one expectation. The detail
// follows " | " only when there is one, so a bar in an expected string also says that the text
// after it belongs in detail, not in message.
std::vector<std::string> Messages(const std::vector<ReportInfo>& entries)
{
    std::vector<std::string> messages;
    for (const ReportInfo& entry : entries)
        messages.push_back(entry.message + (entry.detail.empty() ? "" : " | " + entry.detail));
    return messages;
}

// The expected errors are in order, and an empty list is a claim of its own: the verdict must give
// no entry, whether or not the row goes on.
struct VerdictCase {
    const char* name;
    FolderCheck check;
    bool extract;
    std::vector<std::string> errors;
};

class CheckVerdicts : public testing::TestWithParam<VerdictCase> {};

TEST_P(CheckVerdicts, DecideTheRowAndNameWhatIsWrong)
{
    const VerdictCase& c = GetParam();
    // The decision and the entries are checked apart because neither follows from the other:
    // Aborted stops the row with no entry, and Unverified lets it go on with none.
    EXPECT_EQ(ExtractAfterCheck(c.check.result.verdict), c.extract);
    const std::vector<ReportInfo> entries = CheckErrorEntries(c.check);
    EXPECT_EQ(Messages(entries), c.errors);
    for (const ReportInfo& entry : entries)
        EXPECT_TRUE(entry.message.starts_with(entry.file)) << "each entry is about the file it names";
}

// Damaged files come before missing ones, not in name order: a.r00 and a.r02 precede a.r01. The 12
// and 8 are totals of the check, repeated in each file's entry. With no file to name, the entry
// falls back to the folder. Repaired lists files too, but they are whole again and give no entry.
INSTANTIATE_TEST_SUITE_P(Verdicts, CheckVerdicts, testing::Values(
    VerdictCase{"Whole", Check(CheckVerdict::Whole), true, {}},
    VerdictCase{"Repaired", Check(CheckVerdict::Repaired, {"/in/Rel/a.r00"}, {"/in/Rel/a.r01"}), true, {}},
    VerdictCase{"NotRepairable", Check(CheckVerdict::NotRepairable, {"/in/Rel/a.r00", "/in/Rel/a.r02"}, {"/in/Rel/a.r01"}),
                false,
                {"/in/Rel/a.r00: damaged, 12 blocks missing, 8 recovery blocks",
                 "/in/Rel/a.r02: damaged, 12 blocks missing, 8 recovery blocks",
                 "/in/Rel/a.r01: missing, 12 blocks missing, 8 recovery blocks"}},
    VerdictCase{"NotRepairableNamingNoFile", Check(CheckVerdict::NotRepairable), false,
                {"/in/Rel: cannot be repaired, 12 blocks missing, 8 recovery blocks"}},
    VerdictCase{"BadChecksums", Check(CheckVerdict::BadChecksums, {"/in/Rel/a.r00"}, {"/in/Rel/a.r03"}), false,
                {"/in/Rel/a.r00: CRC32 does not match the SFV list", "/in/Rel/a.r03: missing, listed in the SFV list"}},
    VerdictCase{"UnverifiedGoesOnWithoutAnEntry", Check(CheckVerdict::Unverified), true, {}},
    VerdictCase{"Failed", Check(CheckVerdict::Failed), false,
                {"/in/Rel: cannot verify the release | unsafe name ../x in the PAR2 set"}},
    VerdictCase{"AbortedStopsWithoutAnEntry", Check(CheckVerdict::Aborted), false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The check's own lines take their kind from the verdict, not from their wording, and the
// verdict's line comes last.
TEST(CheckInfoLines, GiveTheChecksOwnLinesThenTheVerdict)
{
    FolderCheck repaired = Check(CheckVerdict::Repaired, {"/in/Rel/a.r00"});
    repaired.result.lines = {"/in/Rel/a.r00: damaged, 3 blocks of 40", "/in/Rel/a.r00: repaired"};
    std::vector<std::pair<std::string, int>> lines;
    for (const CheckInfoLine& line : CheckInfoLines(repaired))
        lines.emplace_back(line.text, line.kind);
    // A line reporting damage is mere information here, since the repair made it good.
    EXPECT_EQ(lines, (std::vector<std::pair<std::string, int>>{
        {"/in/Rel/a.r00: damaged, 3 blocks of 40", kInfoInformation},
        {"/in/Rel/a.r00: repaired", kInfoInformation},
        {"Repaired and verified: /in/Rel", kInfoInformation}}));

    FolderCheck lost = Check(CheckVerdict::NotRepairable, {"/in/Rel/a.r00"});
    lost.result.lines = {"/in/Rel/a.r00: damaged, 30 blocks of 40"};
    lines.clear();
    for (const CheckInfoLine& line : CheckInfoLines(lost))
        lines.emplace_back(line.text, line.kind);
    // The same sort of line is an error once the damage stands. The verdict's counts come from the
    // result's fields, not from the "30 blocks of 40" in the line's text.
    EXPECT_EQ(lines, (std::vector<std::pair<std::string, int>>{
        {"/in/Rel/a.r00: damaged, 30 blocks of 40", kInfoError},
        {"Cannot repair: /in/Rel (12 blocks missing, 8 recovery blocks)", kInfoError}}));

    // With no lines from the check itself, the verdict's line is the only one.
    ASSERT_EQ(CheckInfoLines(Check(CheckVerdict::Whole)).size(), 1u);
    EXPECT_EQ(CheckInfoLines(Check(CheckVerdict::Whole))[0].text, "Verified, every file whole: /in/Rel");
    EXPECT_EQ(CheckInfoLines(Check(CheckVerdict::Failed)).back().text,
              "Cannot verify: /in/Rel: unsafe name ../x in the PAR2 set");
    // Unverified and Failed carry the same failure text but differ in kind: a warning where the
    // row goes on, an error where it stops.
    const std::vector<CheckInfoLine> unverified = CheckInfoLines(Check(CheckVerdict::Unverified));
    ASSERT_EQ(unverified.size(), 1u);
    EXPECT_EQ(unverified[0].text, "Not verified: /in/Rel: unsafe name ../x in the PAR2 set");
    EXPECT_EQ(unverified[0].kind, kInfoWarning);
    EXPECT_EQ(CheckInfoLines(Check(CheckVerdict::Failed)).back().kind, kInfoError);
    EXPECT_EQ(CheckInfoLines(Check(CheckVerdict::Whole)).back().kind, kInfoInformation);
    // An aborted check drops even the lines it had already gathered.
    FolderCheck stopped = Check(CheckVerdict::Aborted);
    stopped.result.lines = {"half done"};
    EXPECT_TRUE(CheckInfoLines(stopped).empty());
}

TEST(ReleaseCheckProgress, NamesTheStageAndItsShareCutAtTheWhole)
{
    std::atomic<bool> abort{false};
    // The flag is watched, not copied: setting it after construction must show in
    // abortRequested().
    ReleaseCheckProgress progress(abort);
    EXPECT_STREQ(progress.statusText(), "Verifying\u2026");
    EXPECT_EQ(progress.percent(), std::nullopt) << "no total yet";
    progress.onProgress(50, 200);
    EXPECT_EQ(progress.percent(), 25);
    progress.onStage(repair::CheckStage::Repairing);
    EXPECT_STREQ(progress.statusText(), "Repairing\u2026");
    // 300 of 200 would be 150 percent; the share stops at 100.
    progress.onProgress(300, 200);
    EXPECT_EQ(progress.percent(), 100);
    EXPECT_FALSE(progress.abortRequested());
    abort = true;
    EXPECT_TRUE(progress.abortRequested());
    // A restart takes back both the Repairing stage and the last share, so no old percentage shows
    // before new progress arrives.
    progress.restart();
    EXPECT_STREQ(progress.statusText(), "Verifying\u2026");
    EXPECT_EQ(progress.percent(), std::nullopt);
}

// Names from check files reach the lines and entries: each is shown on one
// line, its control characters escaped.
TEST(CheckInfoLines, ShowNamesFromCheckFilesOnOneLine)
{
    // The name holds an escape character (0x1B) and a line feed (0x0A). Each becomes a backslash,
    // an x and two uppercase hex digits, while the printable "[2J" between them stays as it is.
    FolderCheck check = Check(CheckVerdict::BadChecksums, {}, {"/in/Rel/a\x1b[2J\n.rar"});
    check.result.lines = {"/in/Rel/a\x1b[2J\n.rar: missing"};
    const std::vector<CheckInfoLine> lines = CheckInfoLines(check);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].text, "/in/Rel/a\\x1B[2J\\x0A.rar: missing");
    const std::vector<ReportInfo> entries = CheckErrorEntries(check);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, "/in/Rel/a\\x1B[2J\\x0A.rar: missing, listed in the SFV list");
    // The file field is escaped as well, so the message still starts with it.
    EXPECT_EQ(entries[0].file, "/in/Rel/a\\x1B[2J\\x0A.rar");
}

}
}
