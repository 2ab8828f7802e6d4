/*
 * Reads SFV lists and checks the files they name by CRC-32. ReadSfvLists loads each list whole and
 * joins the entries ParseSfv finds in it; CheckSfv then reads every listed file through and sorts
 * the bad ones into missing and damaged. It goes on after a bad file, so the result names them
 * all, and only an abort ends it early. Lists that cannot be read or name no file make the result
 * Unverified, not BadChecksums.
 */
#include "core/repair/sfv.h"

#include "core/crc32.h"
#include "core/repair/file_reading.h"
#include "core/repair/target_names.h"
#include "platform/file_access.h"

#include "platform/block_file.h"

#include <cstdio>

namespace quillon::repair {
namespace {

constexpr std::string_view kBlanks = " \t";
// A list of a release's volumes is a few KB; a larger one is not read.
constexpr std::size_t kSfvMaxSize = 4 << 20;

// Exactly eight hex digits of either case, so the shifts fill the 32 bits and lose nothing:
// "0000001F" gives 31.
std::optional<std::uint32_t> ParseCrc(std::string_view word)
{
    if (word.size() != 8)
        return std::nullopt;
    std::uint32_t crc = 0;
    for (const char c : word) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        crc = (crc << 4) | static_cast<std::uint32_t>(digit);
    }
    return crc;
}

std::optional<std::string> ReadText(const std::string& path)
{
    platform::BlockFile file = platform::BlockFile::OpenSource(path);
    if (!file.isOpen())
        return std::nullopt;
    std::string text;
    for (;;) {
        const std::size_t before = text.size();
        // Grows by 64 KiB for the read and is cut back below to what arrived. The limit is tested
        // after each piece, so the text never exceeds it by more than one piece.
        text.resize(before + (64 << 10));
        const std::int64_t got = file.read(text.data() + before, text.size() - before);
        if (got < 0)
            return std::nullopt;
        text.resize(before + static_cast<std::size_t>(got));
        if (got == 0)
            return text;
        if (text.size() > kSfvMaxSize)
            return std::nullopt;
    }
}

std::string CrcText(std::uint32_t crc)
{
    // Eight digits and the terminating zero.
    char text[9];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(crc));
    return text;
}

}

std::vector<SfvEntry> ParseSfv(std::string_view text)
{
    std::vector<SfvEntry> entries;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::size_t first = line.find_first_not_of(kBlanks);
        if (first == std::string_view::npos || line[first] == ';')
            continue;
        // With trailing blanks gone, the last blank left is the one before the CRC. Names may hold
        // blanks: "my file.r00  0000001F" splits into "my file.r00" and 31.
        line = line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
        const std::size_t gap = line.find_last_of(kBlanks);
        if (gap == std::string_view::npos)
            continue;
        const std::optional<std::uint32_t> crc = ParseCrc(line.substr(gap + 1));
        std::string_view name = line.substr(0, gap);
        name = name.substr(0, name.find_last_not_of(kBlanks) + 1);
        // A line without a valid CRC is dropped silently; the rest of the list still counts.
        if (crc && !name.empty())
            entries.push_back({std::string(name), *crc});
    }
    return entries;
}

SfvReading ReadSfvLists(const std::vector<std::string>& lists)
{
    SfvReading reading;
    for (const std::string& list : lists) {
        const std::optional<std::string> text = ReadText(list);
        // One unreadable list fails them all, since the files it names would otherwise go
        // unchecked without notice.
        if (!text)
            return {{}, "cannot read the SFV list " + list};
        for (SfvEntry& entry : ParseSfv(*text))
            reading.entries.push_back(std::move(entry));
    }
    if (reading.entries.empty())
        reading.failure = "the SFV lists name no file";
    return reading;
}

CheckResult CheckSfv(const std::string& folder, const std::vector<std::string>& lists, CheckObserver& observer)
{
    CheckResult result;
    SfvReading reading = ReadSfvLists(lists);
    if (!reading.failure.empty()) {
        result.failure = std::move(reading.failure);
        result.verdict = CheckVerdict::Unverified;
        return result;
    }
    const std::vector<SfvEntry>& entries = reading.entries;

    observer.onStage(CheckStage::Verifying);
    std::uint64_t total = 0;
    for (const SfvEntry& entry : entries) {
        // Counts the same names the loop below reads, a name listed twice counting twice, so that
        // progress can reach the total.
        if (IsPlainFileName(entry.name))
            total += SizeOfFile(PathInFolder(folder, entry.name)).value_or(0);
    }
    CheckProgress progress(observer, total);
    for (const SfvEntry& entry : entries) {
        const std::string path = PathInFolder(folder, entry.name);
        // A name outside the folder is not a file of this release.
        if (!IsPlainFileName(entry.name) || platform::KindOfPath(path) != platform::PathKind::File) {
            result.missing.push_back(path);
            result.lines.push_back(path + ": missing");
            continue;
        }
        // Starts at 0 for each file and is carried from piece to piece by the callback.
        std::uint32_t crc = 0;
        const ReadOutcome outcome =
            ReadWholeFile(path, progress, [&](const char* data, std::size_t size) { crc = Crc32(crc, data, size); });
        if (outcome == ReadOutcome::Aborted) {
            result.verdict = CheckVerdict::Aborted;
            return result;
        }
        // Tested before the CRC, which covers only part of the file when reading failed.
        if (outcome == ReadOutcome::Unreadable) {
            result.damaged.push_back(path);
            result.lines.push_back(path + ": cannot be read");
        } else if (crc != entry.crc) {
            result.damaged.push_back(path);
            result.lines.push_back(path + ": CRC " + CrcText(crc) + ", listed " + CrcText(entry.crc));
        }
    }
    // Empty lists of faults mean good files here, because a reading without entries has already
    // returned above.
    if (result.damaged.empty() && result.missing.empty()) {
        result.verdict = CheckVerdict::Whole;
        result.lines.push_back("SFV: " + std::to_string(entries.size()) + " files verified good");
    } else {
        result.verdict = CheckVerdict::BadChecksums;
    }
    return result;
}

}
