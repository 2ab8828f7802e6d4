/*
 * Finds the archives an extraction has itself created, so that they can be extracted in turn
 * without nesting endlessly. WrittenArchives collects the new files while they are written.
 * FindNested takes such a list with the chain of outer archives, and separates what to extract
 * from what lies too deep or repeats an outer archive. An archive to extract carries the chain
 * extended by itself, which is the `outers` for the next level down.
 */
#include "core/nested/nested_archives.h"

#include "core/crc32.h"
#include "core/rows/extension_lists.h"
#include "core/rows/path_names.h"
#include "platform/block_file.h"
#include "platform/utf8_path.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace quillon::nested {

void WrittenArchives::clear()
{
    fresh_.clear();
    existing_.clear();
    current_.clear();
}

// Must run before the file is written, since IsFile tells a new file from one that was already
// there.
void WrittenArchives::note(const std::string& path)
{
    if (!IsAcceptedExtension(path))
        return;
    const std::string key = LowerCase(path);
    // The first answer for a path counts. On a second write the file is on disk because the first
    // one created it, so fresh_ is asked before the disk; existing_ keeps its answer even if the
    // file has been deleted since.
    if (!fresh_.contains(key)) {
        if (existing_.contains(key))
            return;
        if (IsFile(path)) {
            existing_.insert(key);
            return;
        }
        fresh_.insert(key);
    }
    // fresh_ spans several archives but current_ only one, so a file that a later archive writes
    // again is listed for that archive too, once.
    const bool listed = std::any_of(current_.begin(), current_.end(),
                                    [&](const std::string& other) { return LowerCase(other) == key; });
    if (!listed)
        current_.push_back(path);
}

std::optional<ArchiveIdentity> IdentityOf(const std::string& path, const std::atomic<bool>& abort)
{
    platform::BlockFile file = platform::BlockFile::OpenSource(path);
    if (!file.isOpen())
        return std::nullopt;
    ArchiveIdentity identity{path, 0, 0u};
    std::vector<char> buffer(1 << 20);
    for (;;) {
        // Checked before each block of at most 1 MiB, so a large file does not hold up an abort; a
        // partial size or CRC is never returned.
        if (abort)
            return std::nullopt;
        const std::int64_t read = file.read(buffer.data(), buffer.size());
        if (read < 0)
            return std::nullopt;
        if (read == 0)
            return identity;
        identity.size += static_cast<std::uint64_t>(read);
        identity.crc = Crc32(*identity.crc, buffer.data(), static_cast<std::size_t>(read));
    }
}

std::optional<ArchiveIdentity> SizeOf(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(platform::PathFromUtf8(path), error);
    if (error)
        return std::nullopt;
    return ArchiveIdentity{path, size, std::nullopt};
}

namespace {

// The same content: equal sizes first, then the hashes, an outer one read
// now when it was not yet.
bool SameContent(const ArchiveIdentity& candidate, ArchiveIdentity& outer, const std::atomic<bool>& abort)
{
    if (candidate.size != outer.size)
        return false;
    if (!outer.crc) {
        const std::optional<ArchiveIdentity> read = IdentityOf(outer.path, abort);
        // A size other than the one noted means the file has changed since, so its hash says
        // nothing about the archive in the chain.
        if (!read || read->size != outer.size)
            return false;
        // Stored in the caller's chain, so later candidates of the same size need no second read,
        // and chains copied from it afterwards carry the value along.
        outer.crc = read->crc;
    }
    return outer.crc == candidate.crc;
}

}

Findings FindNested(const std::vector<std::string>& written, std::vector<ArchiveIdentity> outers,
                    const RarMessageSink& messages, const std::atomic<bool>& abort)
{
    std::unordered_set<std::string> writtenKeys;
    for (const std::string& path : written)
        writtenKeys.insert(LowerCase(path));

    std::vector<NestedArchive> candidates;
    std::unordered_set<std::string> seen;
    for (const std::string& path : written) {
        if (abort)
            break;
        const ClassifiedItem item = ClassifyItem(path, messages);
        if (item.kind != kItemZip && item.kind != kItemRar)
            continue;
        // A set whose first volume was there before is not this extraction's.
        const std::string key = LowerCase(item.path);
        // Volumes of one set share the path of their first volume, so three written volumes give
        // one candidate: the second and third fail the insert.
        if (!writtenKeys.contains(key) || !seen.insert(key).second)
            continue;
        candidates.push_back({item.path, item.kind == kItemZip, {}});
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const NestedArchive& a, const NestedArchive& b) { return a.path < b.path; });

    Findings findings;
    // The row's archive is level 0, so the archives found inside one are a
    // level deeper than the chain is long.
    if (outers.size() > static_cast<std::size_t>(kDepthLimit)) {
        // With a limit of 3, a chain of 3 archives still goes on to the checks below, while a
        // chain of 4 ends here before any content is read.
        for (const NestedArchive& candidate : candidates)
            findings.tooDeep.push_back(candidate.path);
        return findings;
    }
    for (NestedArchive& candidate : candidates) {
        const std::optional<ArchiveIdentity> identity = IdentityOf(candidate.path, abort);
        // A candidate that cannot be read, or whose reading was aborted, appears in none of the
        // three lists.
        if (!identity)
            continue;
        const bool again = std::any_of(outers.begin(), outers.end(),
                                       [&](ArchiveIdentity& outer) { return SameContent(*identity, outer, abort); });
        if (again) {
            findings.sameAsOuter.push_back(candidate.path);
            continue;
        }
        candidate.outers = outers;
        candidate.outers.push_back(*identity);
        findings.archives.push_back(std::move(candidate));
    }
    return findings;
}

std::string RelativeToFolder(const std::string& path, const std::string& folder)
{
    // The closing separator keeps the folder "out" from matching a path that starts with "output".
    // The path must also be longer than the base, so a match never leaves an empty name.
    std::string base = folder;
    if (!base.empty() && base.back() != kPathSeparator)
        base += kPathSeparator;
    if (path.size() > base.size() && LowerCase(path.substr(0, base.size())) == LowerCase(base))
        return path.substr(base.size());
    return path;
}

std::string FailureMessage(const std::string& relativePath, const std::string& reason)
{
    return "Nested archive " + relativePath + ": " + reason;
}

}
