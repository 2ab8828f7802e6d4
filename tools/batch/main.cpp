// quillon-batch: the job list processed from a terminal, with the engine and
// the settings store of the Windows program.
#include "platform/console.h"
#include "tools/batch/batch_options.h"
#include "tools/batch/destination_folder.h"
#include "tools/batch/job_run.h"
#include "tools/batch/watch_loop.h"

#include <atomic>
#include <csignal>
#include <iostream>

namespace {

using namespace quillon;

// Set by the signal handler and polled by the batch run and the watch, which end in their own
// order.
std::atomic<bool> interrupted{false};

// Only stores the flag, because a signal handler may safely do very little; the output and the
// stopping happen in the loops that read it.
extern "C" void OnInterrupt(int)
{
    interrupted = true;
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
    // Done before either mode starts, so a folder that cannot be made ends the program before any
    // archive is touched.
    if (options->extractTo) {
        if (const std::string failure = batch::MakeDestinationFolder(*options->extractTo); !failure.empty()) {
            std::cerr << "quillon-batch: " << failure << '\n';
            return 1;
        }
    }

    // Until here the signals keep their default action and simply end the program.
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    if (options->watch)
        return batch::WatchFolderUntilStopped(*options, interrupted);

    int exitCode = 0;
    // Rows are folded into one code as they are reported: codes 0, 2 and 1 in turn give 0, 2 and
    // finally 1. Without any row the result is 1.
    const bool added = batch::RunJobs(*options, options->paths, {}, interrupted, [&](const CListItem& row) {
        for (const std::string& line : batch::ResultLines(row))
            std::cout << line << '\n';
        exitCode = batch::CombinedExitCode(exitCode, batch::ExitCodeFor(row));
    });
    return added ? exitCode : 1;
}
