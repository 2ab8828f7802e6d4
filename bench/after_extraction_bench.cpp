// Times the after-extraction steps on files it makes itself: cleanup of a
// release of 100 volumes, deleted for good and into the trash, and the
// worker copy of a large sample in its 4096-byte blocks against one system
// file copy of the same file.
//   usage: after_extraction_bench FOLDER   (made and emptied again; the trash goes there too)
#include "core/cleanup/cleanup_files.h"
#include "core/cleanup/remove_folders.h"
#include "core/extras/extra_copy_worker.h"
#include "core/job_list/list_item.h"
#include "core/rows/working_lists.h"
#include "platform/shell.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kVolumes = 100;
constexpr std::size_t kVolumeBytes = 1 << 20;
constexpr std::size_t kSampleBytes = std::size_t{256} << 20;

// CleanupFiles reports through this interface; dropping its lines keeps console output out of the
// measured time.
class NoLines : public quillon::InfoLines {
public:
    void addLine(std::string_view, std::string_view, int, bool) override {}
};

void WriteRandom(const fs::path& path, std::size_t bytes)
{
    // Seeding with the size makes every run write the same bytes, and gives files of equal size
    // equal content.
    std::mt19937_64 random(bytes);
    // 65,536 words of 8 bytes make a 512 KiB block, so a 1 MiB volume takes two passes of the loop
    // below and the 256 MiB sample takes 512.
    std::vector<std::uint64_t> block(1 << 16);
    std::ofstream out(path, std::ios::binary);
    for (std::size_t written = 0; written < bytes; written += block.size() * 8) {
        for (auto& word : block)
            word = random();
        // The smaller of the rest and a full block is written, so the file ends at exactly the
        // requested size even when that is no multiple of 512 KiB.
        out.write(reinterpret_cast<const char*>(block.data()),
                  static_cast<std::streamsize>(std::min(bytes - written, block.size() * 8)));
    }
}

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Builds a one-row release below the given folder and times only its removal. Each call needs a
// folder of its own, as the two calls in main have, so that one run can't meet what the other
// left.
double CleanupSeconds(const fs::path& folder, bool toRecycleBin)
{
    const fs::path release = folder / "Rel";
    fs::create_directories(release);
    quillon::settings::SettingsRecord settings;
    settings.DeleteToRecycleBin = toRecycleBin;
    quillon::CListItem row;
    row.path = release.string();
    row.itemType = "folder";
    row.cleanup = true;
    row.sameFolder = false;
    row.extractTo = (folder / "Out").string();
    quillon::WorkingLists lists;
    for (int i = 1; i <= kVolumes; ++i) {
        const fs::path volume = release / ("movie.part" + std::to_string(i) + ".rar");
        WriteRandom(volume, kVolumeBytes);
        // The cleanup works from these lists, so every volume written must also be entered here;
        // one left out would stay on disk and keep the release folder from being empty.
        lists.cleanupList.add(volume.string(), quillon::FileRar);
    }
    lists.removeFolders.push_back(release.string());
    NoLines lines;

    // The clock starts after the 100 volumes are written, so making them doesn't count.
    const Clock::time_point start = Clock::now();
    quillon::CleanupFiles(row, lists, settings, lines, false);
    // The folder comes second because it is empty only once CleanupFiles has taken the volumes out
    // of it.
    quillon::RemoveFolders(row, lists, settings, false);
    const double seconds = Seconds(start);
    // A leftover folder or a report entry means the time doesn't stand for a full cleanup; the
    // warning goes to stderr and the time is still returned.
    if (!row.cleanupReport.empty() || fs::exists(release))
        std::fprintf(stderr, "cleanup left %zu report entries\n", row.cleanupReport.size());
    return seconds;
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: after_extraction_bench FOLDER\n");
        return 2;
    }
    // Made absolute because XDG_DATA_HOME, set from it below, has to be an absolute path to count;
    // it must be set before the trash run.
    const fs::path folder = fs::absolute(argv[1]);
    // Anything the folder already holds is deleted, so it must be one that can be spared.
    fs::remove_all(folder);
    fs::create_directories(folder);
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);

    std::printf("cleanup of %d volumes of 1 MB, deleted:      %7.1f ms\n", kVolumes,
                1000 * CleanupSeconds(folder / "delete", false));
    std::printf("cleanup of %d volumes of 1 MB, to the trash: %7.1f ms\n", kVolumes,
                1000 * CleanupSeconds(folder / "trash", true));

    const fs::path sample = folder / "sample.mkv";
    WriteRandom(sample, kSampleBytes);
    std::atomic<bool> abort{false};
    quillon::SharedCounter doneBytes;
    // Making the sample is outside both timings, and both copies read this same source file and
    // write to the same folder.
    Clock::time_point start = Clock::now();
    quillon::RunExtraCopy({quillon::FileSample, sample.string(), (folder / "blocks.mkv").string()}, doneBytes,
                          [](const quillon::ReportInfo& e) { std::fprintf(stderr, "%s\n", e.message.c_str()); },
                          abort);
    const double blocks = Seconds(start);
    start = Clock::now();
    quillon::platform::CopyFileReplacing(sample.string(), (folder / "system.mkv").string());
    const double system = Seconds(start);
    // Shifting right by 20 turns bytes into units of 1,048,576, here 256; a copy taking 0.5 s
    // would print 512 MB/s.
    const double megabytes = static_cast<double>(kSampleBytes >> 20);
    std::printf("copy of a %.0f MB sample in 4096-byte blocks: %7.1f ms (%.0f MB/s)\n", megabytes, 1000 * blocks,
                megabytes / blocks);
    std::printf("one system file copy of it:                  %7.1f ms (%.0f MB/s), blocks/system %.2f\n",
                1000 * system, megabytes / system, blocks / system);
    fs::remove_all(folder);
    return 0;
}
