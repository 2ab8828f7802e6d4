#pragma once

#include "core/rows/rar_sets.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace quillon::nested {

// How far below a row's archive (or a quick extraction's) nested archives
// are extracted; a deeper one is left as a file.
inline constexpr int kDepthLimit = 3;

inline constexpr char kExtractingText[] = "Extracting nested archive: ";
inline constexpr char kTooDeepText[] = "Nested archive left as it is, more than 3 levels deep: ";
inline constexpr char kSameAsOuterText[] = "Nested archive left as it is, the same file as an archive it came from: ";
inline constexpr char kIncompleteText[] = "Not extracted completely";

// The files an extraction writes that an archive could be, and of those the
// ones that were not there before the first write: only those are looked
// into. A file the extraction replaces was the user's and is left alone.
// `note` runs on the worker thread, everything else between workers.
class WrittenArchives {
public:
    // A new row or quick extraction: nothing written yet.
    void clear();
    // A new archive: its own list starts empty; what earlier ones wrote stays known.
    void startArchive() { current_.clear(); }
    // A file the extraction is about to write, full path.
    void note(const std::string& path);
    // What the current archive wrote that was not there before, in order.
    const std::vector<std::string>& ofArchive() const { return current_; }

private:
    std::unordered_set<std::string> fresh_;
    std::unordered_set<std::string> existing_;
    std::vector<std::string> current_;
};

// An archive a nested one was found in: its first volume, its size and the
// CRC-32 of its content. A row's own archive stays until the row ends, so
// its content is read only when a nested archive has its size.
struct ArchiveIdentity {
    std::string path;
    std::uint64_t size = 0;
    std::optional<std::uint32_t> crc;
};

// Size and CRC-32 of a file's content; nothing when it cannot be read.
std::optional<ArchiveIdentity> IdentityOf(const std::string& path, const std::atomic<bool>& abort);
// Only the size, for an archive that stays while its nested ones are looked at.
std::optional<ArchiveIdentity> SizeOf(const std::string& path);

struct NestedArchive {
    std::string path;  // for a RAR set its first volume
    bool zip = false;
    // The archives it lies in, the row's archive first, then itself.
    std::vector<ArchiveIdentity> outers;
};

struct Findings {
    std::vector<NestedArchive> archives;     // to extract, in path order
    std::vector<std::string> tooDeep;        // left as files: beyond kDepthLimit
    std::vector<std::string> sameAsOuter;    // left as files: an outer archive again
};

// The archives among the files an archive's extraction wrote: ZIP by name, RAR
// sets by the rules of the job list, one per set, and only where the first
// volume is one of those files. `outers` is the chain down to the archive
// extracted, which is last; its length is the level of what is found in it.
// Reads each nested archive once for its identity.
Findings FindNested(const std::vector<std::string>& written, std::vector<ArchiveIdentity> outers,
                    const RarMessageSink& messages, const std::atomic<bool>& abort);

// The path below the extract-to folder, with the platform's separators; the
// path itself when it lies elsewhere.
std::string RelativeToFolder(const std::string& path, const std::string& folder);

// The row's error entry for what a nested archive's extraction reported.
std::string FailureMessage(const std::string& relativePath, const std::string& reason);

}
