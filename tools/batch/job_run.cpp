/*
 * Carries one set of paths through a complete run and turns the finished rows into text and exit
 * codes. RunJobs loads the settings, adds the paths to a list of its own, puts the options on the
 * rows and lets the driver process them. Only then does it hand out the rows, which callers pass
 * to ResultLines and ExitCodeFor.
 */
#include "tools/batch/job_run.h"

#include "core/rows/add_items.h"
#include "core/driver/driver.h"
#include "core/rows/path_names.h"
#include "platform/registry.h"
#include "protocol/commands.h"
#include "settings/settings_store.h"
#include "tools/batch/console_host.h"

#include <iostream>

namespace quillon::batch {
namespace {

void ApplyOptions(JobList& list, const BatchOptions& options)
{
    for (int i = 0; i < list.rowCount(); ++i) {
        CListItem& row = *list.rowAt(i);
        row.testOnly = options.test;
        // A test extracts nothing, so --test switches cleanup off even when both options are
        // given.
        row.cleanup = options.cleanup && !options.test;
        // An explicit folder wins over --same-folder. With neither option, the row keeps the
        // destination it got when it was added.
        if (options.extractTo) {
            list.SetExtractTo(i, *options.extractTo);
            row.sameFolder = false;
        } else if (options.sameFolder) {
            row.sameFolder = true;
        }
    }
}

void AddReportLines(const char* label, const std::vector<ReportInfo>& entries, std::vector<std::string>& lines)
{
    for (const ReportInfo& entry : entries) {
        std::string line = std::string("  ") + label + ": " + entry.message;
        if (!entry.detail.empty())
            line += " (" + entry.detail + ')';
        lines.push_back(std::move(line));
    }
}

settings::SettingsRecord LoadSettings(const BatchOptions& options, bool tellUnreadablePasswords)
{
    settings::SettingsRecord settings;
    settings::LoadAllSettings(platform::userRegistry(), settings, [](const std::string& path) { return IsFolder(path); });
    if (tellUnreadablePasswords && !settings.unreadablePasswords.empty())
        std::cerr << "quillon-batch: " << settings::UnreadablePasswordsNotice(settings.unreadablePasswords.size()) << '\n';
    // For this run only: the settings are never written back.
    if (options.noRepair) {
        settings.Repair = 0;
        // Each preset has its own value, so changing only the general setting would leave rows
        // with a preset unaffected.
        for (settings::CPresets& preset : settings.presets)
            preset.Repair = 0;
    }
    if (options.noNested) {
        settings.Nested = 0;
        for (settings::CPresets& preset : settings.presets)
            preset.Nested = 0;
    }
    return settings;
}

}

// The list lives only as long as this call, so onRow must copy what it wants to keep from a row.
bool RunJobs(const BatchOptions& options, const std::vector<std::string>& paths, const JobRunSettings& run,
             const std::atomic<bool>& interrupted, const std::function<void(const CListItem&)>& onRow)
{
    settings::SettingsRecord settings = LoadSettings(options, run.tellUnreadablePasswords);
    HiddenJobListView view;
    JobList list(settings, view);
    ConsoleHost host(options.passwordPrompt, run.quiet, run.linePrefix);
    // Preset 0 means none and uses the plain add keyword; any other number selects that preset's
    // keyword.
    ItemBatch batch{options.preset ? protocol::PresetKeyword(options.preset) : std::string(protocol::kAddToQuillon), paths};
    AddItems(list, batch, host);
    if (list.rowCount() == 0)
        return false;
    ApplyOptions(list, options);

    Driver driver(list, host);
    host.attach(driver);
    driver.Process();
    // run() leaves its loop only at ListDone, so it is entered only when Process() left work under
    // way.
    if (driver.busy())
        host.run(driver, interrupted);
    for (int i = 0; i < list.rowCount(); ++i)
        onRow(*list.rowAt(i));
    return true;
}

std::vector<std::string> ResultLines(const CListItem& row)
{
    const std::string& status = row.StatusDisplay();
    std::vector<std::string> lines{row.path + ": " + (status.empty() ? "Not processed" : status)};
    AddReportLines("error", row.errorReport, lines);
    AddReportLines("cleanup", row.cleanupReport, lines);
    return lines;
}

int ExitCodeFor(const CListItem& row)
{
    // A row still waiting after the run was never reached, so it counts as stopped.
    if (row.state == StateStopped || row.state == StateWaiting)
        return 3;
    if (IsFailedState(row.state))
        return 1;
    return row.state == StateCleanupFailed ? 2 : 0;
}

int CombinedExitCode(int a, int b)
{
    // The order is the priority, not the size of the number: 1 and 2 give 1, while 2 and 3 give 3.
    for (int code : {3, 1, 2}) {
        if (a == code || b == code)
            return code;
    }
    return 0;
}

}
