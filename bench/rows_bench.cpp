// Adding items and examining release folders against their natural floors:
// AddItems of 10,000 paths into a list of 10,000 rows against classifying
// the same paths one by one, and ExamineRow over 200 release folders against
// a walk that opens every file once and reads its first 4 KiB.
//
//   usage: rows_bench TEMPLATE_DIR WORK_DIR
// TEMPLATE_DIR holds new/set.partNN.rar and old/set.rar, set.rNN: one RAR
// set of each naming, copied under new names into every release.
#include "core/rows/add_items.h"
#include "core/rows/examine_row.h"
#include "core/job_list/job_list.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace quillon;

namespace {

constexpr int kReleases = 200;
constexpr int kRuns = 3;

// Creates the parent folders first, which is how Sample, Subs, Covers and Proof come to exist in
// each release.
void Write(const fs::path& path, size_t bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    std::string block(bytes, 'x');
    out << block;
}

// Release folders of both namings with the usual extras and a few other files.
std::vector<fs::path> MakeReleases(const fs::path& templates, const fs::path& root)
{
    std::vector<fs::path> releases;
    // The marker means an earlier run built the whole tree, which is then reused. The paths are
    // worked out from kReleases rather than read from disk, so delete the work folder after
    // changing that number, the templates or the extras.
    if (fs::exists(root / "done")) {
        for (int i = 0; i < kReleases; ++i)
            releases.push_back(root / ("Release." + std::to_string(i) + "-GRP"));
        return releases;
    }
    // Without the marker the tree may be half built, so it is started afresh; whatever else the
    // work folder held goes too.
    fs::remove_all(root);
    for (int i = 0; i < kReleases; ++i) {
        const std::string name = "release." + std::to_string(i) + "-grp";
        const fs::path release = root / ("Release." + std::to_string(i) + "-GRP");
        fs::create_directories(release);
        // Even releases get the new naming and odd ones the old, 100 of each.
        const fs::path set = templates / (i % 2 ? "old" : "new");
        for (const auto& volume : fs::directory_iterator(set)) {
            const std::string file = volume.path().filename().string();
            // The part from the first dot on is kept and the stem replaced: set.part01.rar becomes
            // release.0-grp.part01.rar in release 0. A template file needs a dot in its name, or
            // substr throws.
            fs::copy_file(volume.path(), release / (name + file.substr(file.find('.'))));
        }
        Write(release / (name + ".nfo"), 6000);
        Write(release / (name + ".sfv"), 3000);
        Write(release / "Sample" / (name + "-sample.mkv"), 200000);
        Write(release / "Subs" / (name + ".idx"), 20000);
        Write(release / "Subs" / (name + ".sub"), 100000);
        Write(release / "Subs" / (name + ".srt"), 50000);
        Write(release / "Covers" / "front.jpg", 40000);
        Write(release / "Proof" / "proof.jpg", 40000);
        for (const char* other : {"readme.txt", "file_id.diz", "notes.md", "trailer.mkv", "info.url", "poster.jpg"})
            Write(release / other, 2000);
        releases.push_back(release);
    }
    // Written last, so a run that stops midway leaves no marker and the next one rebuilds.
    std::ofstream(root / "done") << "ok";
    return releases;
}

// Returns the shortest of kRuns runs in seconds, which leaves out delays from a cold file cache or
// other load. The work is run several times, so it must reset any state it shares with the caller.
double Best(const std::function<void()>& work)
{
    double best = 1e30;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Directories are skipped, since the walk opens every path listed here as a file.
std::vector<std::string> FilesBelow(const std::vector<fs::path>& releases)
{
    std::vector<std::string> files;
    for (const fs::path& release : releases)
        for (const auto& entry : fs::recursive_directory_iterator(release))
            if (entry.is_regular_file())
                files.push_back(entry.path().string());
    return files;
}

// Answers AddItems without any window: notices are dropped, no preset launch is ever pending and
// nothing starts processing.
class QuietHost : public AddItemsHost {
public:
    void addLine(std::string_view, std::string_view, int, bool) override {}
    void postWrongTypesMessage() override {}
    void postSameSetMessage() override {}
    void postBatchAdded() override {}
    void bringToFront() override {}
    void setTaskbarOverlay(TaskbarOverlay) override {}
    bool presetLaunchPending() const override { return false; }
    void clearPresetLaunch() override {}
    void startProcessing() override {}
};

}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: rows_bench TEMPLATE_DIR WORK_DIR\n";
        return 2;
    }
    const std::vector<fs::path> releases = MakeReleases(argv[1], argv[2]);
    const std::vector<std::string> files = FilesBelow(releases);

    // Examination against one open and a 4 KiB read per file.
    const double walk = Best([&] {
        std::vector<char> buffer(4096);
        for (const std::string& file : files) {
            // A file that can't be opened is passed over, yet still counts in the number of files
            // printed.
            std::FILE* f = std::fopen(file.c_str(), "rb");
            if (f) {
                [[maybe_unused]] size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
                std::fclose(f);
            }
        }
    });
    settings::SettingsRecord settings;
    HiddenJobListView view;
    size_t processed = 0;
    const double examine = Best([&] {
        // A new list for each run keeps rows from piling up across runs, and the count is reset
        // with it so that it covers one run, not three.
        JobList list(settings, view);
        processed = 0;
        for (const fs::path& release : releases) {
            list.CreateRow({release.filename().string(), release.string(), kItemFolder, -1});
            // The row just created is the last one. The reference is used only until the next
            // CreateRow, which may move the rows.
            CListItem& row = *list.rowAt(list.rowCount() - 1);
            // Set before the row is handed to ExaminationOptionsOf, which works out the options
            // from it.
            row.cleanup = true;
            WorkingLists lists;
            // Stays false, so each examination runs to its end; the lists are new for each release
            // too.
            std::atomic<bool> abort{false};
            ExamineRow(row, ExaminationOptionsOf(row), "/nonexistent/out", lists, abort, {});
            processed += lists.processList.size();
        }
    });

    // Adding 10,000 of those paths to a list that holds 10,000 rows.
    std::vector<std::string> batchPaths(files.begin(), files.begin() + std::min<size_t>(10000, files.size()));
    // The floor for AddItems: the same paths classified one at a time, with no list involved and
    // the results thrown away.
    const double classify = Best([&] {
        for (const std::string& path : batchPaths)
            ClassifyItem(path, {});
    });
    int rowsAdded = 0;
    const double add = Best([&] {
        // Adding changes the list, so each run fills a new one. Best times the whole function, so
        // creating these 10,000 rows is part of the figure.
        JobList list(settings, view);
        for (int i = 0; i < 10000; ++i)
            list.CreateRow({"listed" + std::to_string(i) + ".zip", "/listed/" + std::to_string(i) + ".zip", kItemZip, -1});
        QuietHost host;
        ItemBatch batch{kKeywordDrop, batchPaths};
        AddItems(list, batch, host);
        // Only the growth beyond the 10,000 prepared rows counts; each run overwrites the number,
        // so the last one is printed.
        rowsAdded = list.rowCount() - 10000;
    });

    // Peak memory is that of the whole process up to here, not of one stage. Linux gives ru_maxrss
    // in KiB, hence the division by 1024 when printing.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("files in %d release folders: %zu (process list entries: %zu)\n", kReleases, files.size(), processed);
    std::printf("walk (open + 4 KiB read each): %8.3f s\n", walk);
    // The ratio is what to compare between machines: 1.2 s against a walk of 0.5 s prints 2.40,
    // within the goal. The goals are only printed and don't affect the exit status.
    std::printf("ExamineRow of every folder:    %8.3f s  = %.2f x walk (goal <= 3)\n", examine, examine / walk);
    std::printf("ClassifyItem of 10,000 paths:  %8.3f s\n", classify);
    std::printf("AddItems of them into 10k rows:%8.3f s  = %.2f x classify (goal <= 2), %d rows added\n", add,
                add / classify, rowsAdded);
    std::printf("peak memory: %ld MB\n", usage.ru_maxrss / 1024);
    return 0;
}
