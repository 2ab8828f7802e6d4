// quillon-batch: the job list processed from a terminal, with the engine and
// the settings store of the Windows program.
#include "core/add_items.h"
#include "core/driver/driver.h"
#include "core/path_names.h"
#include "platform/console.h"
#include "platform/registry.h"
#include "protocol/commands.h"
#include "settings/settings_store.h"
#include "tools/batch/batch_options.h"
#include "tools/batch/console_host.h"
#include "tools/batch/destination_folder.h"

#include <atomic>
#include <csignal>
#include <iostream>

namespace {

using namespace quillon;

std::atomic<bool> interrupted{false};

extern "C" void OnInterrupt(int)
{
    interrupted = true;
}

void ApplyOptions(JobList& list, const batch::BatchOptions& options)
{
    for (int i = 0; i < list.rowCount(); ++i) {
        CListItem& row = *list.rowAt(i);
        row.testOnly = options.test;
        row.cleanup = options.cleanup && !options.test;
        if (options.extractTo) {
            list.SetExtractTo(i, *options.extractTo);
            row.sameFolder = false;
        } else if (options.sameFolder) {
            row.sameFolder = true;
        }
    }
}

void PrintReport(const char* label, const std::vector<ReportInfo>& entries)
{
    for (const ReportInfo& entry : entries) {
        std::cout << "  " << label << ": " << entry.message;
        if (!entry.detail.empty())
            std::cout << " (" << entry.detail << ')';
        std::cout << '\n';
    }
}

// 0 every row All OK, 1 a row failed, 2 only cleanup failed, 3 stopped.
int PrintResults(JobList& list)
{
    bool stopped = false, failed = false, cleanupFailed = false;
    for (int i = 0; i < list.rowCount(); ++i) {
        CListItem& row = *list.rowAt(i);
        const std::string& status = row.StatusDisplay();
        std::cout << row.path << ": " << (status.empty() ? "Not processed" : status) << '\n';
        PrintReport("error", row.errorReport);
        PrintReport("cleanup", row.cleanupReport);
        stopped = stopped || row.state == StateStopped || row.state == StateWaiting;
        failed = failed || row.state == StateFailed || row.state == StateNothingToExtract ||
                 row.state == StateNothingToTest;
        cleanupFailed = cleanupFailed || row.state == StateCleanupFailed;
    }
    return stopped ? 3 : failed ? 1 : cleanupFailed ? 2 : 0;
}

}

int main(int argc, char** argv)
{
    std::string error;
    const std::optional<batch::BatchOptions> options = batch::ParseBatchOptions(
        platform::CommandLineArguments(argc, argv), error);
    if (!options) {
        std::cerr << "quillon-batch: " << error << '\n' << batch::kUsage;
        return 64;
    }
    if (options->help) {
        std::cout << batch::kUsage << '\n' << batch::kHelp;
        return 0;
    }
    if (options->version) {
        std::cout << "quillon-batch " << QUILLON_VERSION << '\n';
        return 0;
    }
    if (options->extractTo) {
        if (const std::string failure = batch::MakeDestinationFolder(*options->extractTo); !failure.empty()) {
            std::cerr << "quillon-batch: " << failure << '\n';
            return 1;
        }
    }

    settings::SettingsRecord settings;
    settings::LoadAllSettings(platform::userRegistry(), settings, [](const std::string& path) { return IsFolder(path); });
    if (!settings.unreadablePasswords.empty())
        std::cerr << "quillon-batch: " << settings::UnreadablePasswordsNotice(settings.unreadablePasswords.size()) << '\n';
    // For this run only: the settings are never written back.
    if (options->noRepair) {
        settings.Repair = 0;
        for (settings::CPresets& preset : settings.presets)
            preset.Repair = 0;
    }
    if (options->noNested) {
        settings.Nested = 0;
        for (settings::CPresets& preset : settings.presets)
            preset.Nested = 0;
    }

    HiddenJobListView view;
    JobList list(settings, view);
    batch::ConsoleHost host(options->passwordPrompt);
    ItemBatch batch{options->preset ? protocol::PresetKeyword(options->preset) : std::string(protocol::kAddToQuillon),
                    options->paths};
    AddItems(list, batch, host);
    if (list.rowCount() == 0)
        return 1;
    ApplyOptions(list, *options);

    Driver driver(list, host);
    host.attach(driver);
    std::signal(SIGINT, OnInterrupt);
    driver.Process();
    if (driver.busy())
        host.run(driver, interrupted);
    return PrintResults(list);
}
