/*
 * Looks for the first thing a release folder still lacks and gives it as text, empty when nothing
 * is found. Each folder's files are sorted into RAR candidates, PAR2 files and SFV lists. The RAR
 * sets are checked first, then the lists, then the subfolders by the same steps, and the first gap
 * ends the search. Listed files are judged by presence and, for PAR2, by length; their data is not
 * compared with the checksums in the lists.
 */
#include "core/watch/release_gap.h"

#include "core/rows/path_names.h"
#include "core/rar/rar_volume_headers.h"
#include "core/repair/par2_set.h"
#include "core/repair/sfv.h"
#include "core/repair/target_names.h"
#include "core/watch/rar_set_walk.h"
#include "platform/file_access.h"
#include "platform/utf8_path.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace quillon::watch {
namespace {

// An SFV list is a few lines per file; anything larger is no list to wait for.
constexpr std::uint64_t kSfvSizeLimit = 1 << 20;

// Lets the PAR2 reading run to its end unwatched: reports go nowhere and a stop is never
// requested.
class NoProgress : public repair::CheckObserver {
public:
    void onStage(repair::CheckStage) override {}
    void onProgress(std::uint64_t, std::uint64_t) override {}
    bool abortRequested() const override { return false; }
};

std::string ReadSmallFile(const std::string& path)
{
    // The size is asked first so that a large file is not loaded. An unknown size, or more than
    // 1048576 bytes, gives an empty text.
    const std::optional<std::uint64_t> size = repair::SizeOfFile(path);
    if (!size || *size > kSfvSizeLimit)
        return {};
    std::ifstream in(platform::PathFromUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ListedFileGap(const std::string& folder, const std::string& name, std::optional<std::uint64_t> listedSize,
                          const std::string& list)
{
    // A listed name that is not a plain file name is passed over before a path is built from it,
    // and counts as no gap.
    if (!repair::IsPlainFileName(name))
        return {};
    const std::optional<std::uint64_t> size = repair::SizeOfFile(repair::PathInFolder(folder, name));
    const std::string listedIn = " (listed in " + NameOf(list) + ")";
    if (!size)
        return name + " missing" + listedIn;
    // SFV entries come without a size, so for them being there is enough. With 500 bytes present
    // of 1000 listed, the text reads "a.bin is 500 of 1000 bytes (listed in a.par2)".
    if (listedSize && *size != *listedSize)
        return name + " is " + std::to_string(*size) + " of " + std::to_string(*listedSize) + " bytes" + listedIn;
    return {};
}

// The index file names every file: the smallest of the set's files holds
// no recovery data to read through.
std::string SmallestFile(const std::vector<std::string>& files)
{
    std::string smallest;
    std::uint64_t smallestSize = 0;
    for (const std::string& file : files) {
        const std::optional<std::uint64_t> size = repair::SizeOfFile(file);
        // The first file with a known size is taken, then only a strictly smaller one, so among
        // equal sizes the earlier file stays.
        if (size && (smallest.empty() || *size < smallestSize)) {
            smallest = file;
            smallestSize = *size;
        }
    }
    return smallest;
}

std::string Par2Gap(const std::string& folder, const std::vector<std::string>& par2Files)
{
    const std::string index = SmallestFile(par2Files);
    // No PAR2 file, or none with a known size, means no gap, and so does a set that cannot be read
    // below.
    if (index.empty())
        return {};
    NoProgress observer;
    repair::CheckProgress progress(observer, 0);
    const repair::Par2SetReading reading = repair::ReadPar2Set({index}, progress);
    if (!reading.set)
        return {};
    // The set orders its files by their hashes; the first gap by name is the one to tell.
    std::vector<repair::Par2File> files = reading.set->files;
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const repair::Par2File& file : files) {
        if (std::string gap = ListedFileGap(folder, file.name, file.length, index); !gap.empty())
            return gap;
    }
    return {};
}

std::string SfvGap(const std::string& folder, const std::vector<std::string>& sfvFiles)
{
    for (const std::string& list : sfvFiles) {
        for (const repair::SfvEntry& entry : repair::ParseSfv(ReadSmallFile(list))) {
            if (std::string gap = ListedFileGap(folder, entry.name, std::nullopt, list); !gap.empty())
                return gap;
        }
    }
    return {};
}

std::string Joined(const std::string& folder, const std::string& name)
{
    return repair::PathInFolder(folder, name);
}

std::string FolderGapBelow(const std::string& folder, const std::string& shownPrefix)
{
    std::vector<std::string> files, folders, par2Files, sfvFiles;
    platform::ListFolder(folder, [&](const platform::FolderEntry& entry) {
        // Links are left out, so the descent into subfolders cannot follow one back to a folder
        // above and go round in circles.
        if (entry.isLink)
            return true;
        const std::string path = Joined(folder, entry.name);
        if (entry.isFolder) {
            folders.push_back(entry.name);
            return true;
        }
        // Zip files and files whose start shows no archive are dropped, so files.size(), the
        // volume limit below, counts only RAR candidates, those of all sets in this folder
        // together.
        const std::string extension = ExtensionOf(entry.name);
        if (extension == "par2")
            par2Files.push_back(path);
        else if (extension == "sfv")
            sfvFiles.push_back(path);
        else if (extension != "zip" && !rar::ReadVolumeStart(path).noArchive)
            files.push_back(path);
        return true;
    });
    // Sorted so that the order of the listing does not decide which subfolder's gap is told.
    std::sort(folders.begin(), folders.end());
    for (const auto& [key, group] : GroupRarSets(files)) {
        if (std::string gap = RarSetGap(group.set, files.size()); !gap.empty())
            return shownPrefix + gap;
    }
    if (std::string gap = CheckListGap(folder, par2Files, sfvFiles); !gap.empty())
        return shownPrefix + gap;
    for (const std::string& name : folders) {
        // The prefix grows by one folder name per level and is added where the gap is found, so
        // the text is passed up unchanged, as in "sub/volume 2 missing (x.r00)" where the
        // separator is "/".
        if (std::string gap = FolderGapBelow(Joined(folder, name), shownPrefix + name + kPathSeparator); !gap.empty())
            return gap;
    }
    return {};
}

}

std::string RarSetGap(const SetOfFile& set, std::size_t volumeLimit)
{
    return RarSetGap(set.firstVolume, set.newNumbering, volumeLimit);
}

std::string CheckListGap(const std::string& folder, const std::vector<std::string>& par2Files,
                         const std::vector<std::string>& sfvFiles)
{
    // The SFV lists are read only when the PAR2 set shows no gap.
    if (std::string gap = Par2Gap(folder, par2Files); !gap.empty())
        return gap;
    return SfvGap(folder, sfvFiles);
}

std::string FolderGap(const std::string& folder)
{
    // The empty prefix leaves gaps in the folder itself without a path in front; those further
    // down carry their path relative to it.
    return FolderGapBelow(folder, {});
}

}
