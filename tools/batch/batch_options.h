#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillon::batch {

// The command line of quillon-batch.
struct BatchOptions {
    bool help = false;                     // --help, -h: print the usage, do nothing else
    bool version = false;                  // --version
    bool test = false;
    bool cleanup = false;
    std::optional<std::string> extractTo;  // --to DIR
    bool sameFolder = false;
    int preset = 0;                        // 1-20, 0 for none
    bool passwordPrompt = false;
    bool noRepair = false;                 // --no-repair: extract without verifying with the check files
    bool noNested = false;                 // --no-nested: leave archives inside archives as files
    std::optional<std::string> watch;      // --watch DIR: process each release arriving in DIR
    int settleSeconds = 30;                // --settle: how long a release's files must stay unchanged
    int intervalSeconds = 5;               // --interval: how often DIR is looked at
    bool quiet = false;                    // --quiet: of the watch's lines only the results
    std::vector<std::string> paths;
};

inline constexpr char kUsage[] =
    "usage: quillon-batch [--test] [--cleanup] [--to DIR | --same-folder] [--preset N] [--password-prompt]\n"
    "                     [--no-repair] [--no-nested] PATH...\n"
    "       quillon-batch --watch DIR [--settle SECONDS] [--interval SECONDS] [--quiet] [options above]\n"
    "       quillon-batch --help | --version\n";

inline constexpr char kHelp[] =
    "Extracts RAR sets, ZIP archives and release folders with Quillon's engine and settings.\n"
    "\n"
    "  --test             test the archives instead of extracting them\n"
    "  --cleanup          after a good row, move its volumes and release files to the trash\n"
    "  --to DIR           extract into DIR (made with its parents when missing)\n"
    "  --same-folder      extract next to each archive\n"
    "  --preset N         attach preset N (1-20) to every row\n"
    "  --password-prompt  ask on the terminal when no stored password opens an archive\n"
    "  --no-repair        extract without first verifying and repairing the volumes with the\n"
    "                     release's PAR2 or SFV files\n"
    "  --no-nested        leave archives that an extraction wrote as they are, instead of\n"
    "                     extracting them (three levels deep) and deleting them\n"
    "  --watch DIR        run until stopped, processing each release that arrives in DIR\n"
    "                     (a folder, an archive or a RAR set) once it is complete\n"
    "  --settle SECONDS   with --watch: how long no file of a release may change before it\n"
    "                     is processed (default 30)\n"
    "  --interval SECONDS with --watch: how often DIR is looked at (default 5)\n"
    "  --quiet            with --watch: print only the results\n"
    "  -h, --help         show this text\n"
    "  --version          show the version\n"
    "\n"
    "Exit code: 0 every row All OK, 1 a row failed or nothing was done, 2 only cleanup failed,\n"
    "3 stopped (Ctrl+C), 64 a wrong command line. --watch ends with 0 on Ctrl+C or SIGTERM.\n";

// Nothing for a command line that does not parse; `error` then says why.
std::optional<BatchOptions> ParseBatchOptions(const std::vector<std::string>& arguments, std::string& error);

}
