/*
 * Decides whether entries of a ZIP file share bytes. For each distinct central directory named by
 * an end record, EntrySpans walks the central headers, looks up the local header of each and
 * returns one byte range per entry; Overlap sorts the ranges and looks for one that starts before
 * an earlier one ends. A record that cannot be read only shortens the list and never counts as an
 * overlap.
 */
#include "core/zip/zip_overlap_check.h"

#include "core/zip/zip_records.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace quillon {
namespace {

constexpr std::uint64_t kCentralHeaderSize = 46;
constexpr std::uint64_t kLocalHeaderSize = 30;
constexpr std::uint64_t kAllOnes = 0xFFFFFFFF;

// The bytes of one entry: its local header to the end of its data.
struct Span {
    std::uint64_t start;
    std::uint64_t end;
};

// Capped rather than wrapped: a huge declared size would otherwise give a small end and hide an
// overlap.
std::uint64_t SaturatingSum(std::uint64_t a, std::uint64_t b)
{
    return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

// The Zip64 extra field holds, in order, the fields that read all ones.
void ApplyZip64Extra(const std::string& extra, std::uint64_t& size, std::uint64_t& packed, std::uint64_t& local)
{
    // Each block in the extra data is a 2-byte id, a 2-byte length and that many bytes; id 1 is
    // Zip64.
    for (std::size_t at = 0; at + 4 <= extra.size();) {
        const std::size_t length = static_cast<std::size_t>(LittleEndian(extra, at + 2, 2));
        if (LittleEndian(extra, at, 2) == 1) {
            std::size_t field = at + 4;
            // Bounded by the string as well, since the stated length may run past it.
            const std::size_t end = std::min(extra.size(), field + length);
            for (std::uint64_t* value : {&size, &packed, &local}) {
                // With size and local all ones but packed 500, the first 8 bytes go to size and
                // the next 8 to local; packed uses up none.
                if (*value == kAllOnes && field + 8 <= end) {
                    *value = LittleEndian(extra, field, 8);
                    field += 8;
                }
            }
        }
        at += 4 + length;
    }
}

// The central directory and the local headers are read through readers of
// their own: one block for both would be read again at every entry.
std::vector<Span> EntrySpans(ZipRecordReader& reader, ZipRecordReader& headers, const ZipEndRecord& end)
{
    std::vector<Span> spans;
    // Compared by subtraction so that large offsets cannot wrap; the sum below then stays within
    // the file size.
    if (end.centralOffset > reader.size() || end.centralSize > reader.size() - end.centralOffset)
        return spans;
    const std::uint64_t stop = end.centralOffset + end.centralSize;
    std::string header;
    std::string extra;
    std::string localHeader;
    for (std::uint64_t at = end.centralOffset; at + kCentralHeaderSize <= stop;) {
        if (!reader.Read(at, kCentralHeaderSize, header) || header.compare(0, 4, "PK\x01\x02", 4) != 0)
            break;
        const std::uint64_t nameLength = LittleEndian(header, 28, 2);
        const std::uint64_t extraLength = LittleEndian(header, 30, 2);
        std::uint64_t packed = LittleEndian(header, 20, 4);
        std::uint64_t size = LittleEndian(header, 24, 4);
        std::uint64_t local = LittleEndian(header, 42, 4);
        if (!reader.Read(at + kCentralHeaderSize + nameLength, static_cast<std::size_t>(extraLength), extra))
            break;
        ApplyZip64Extra(extra, size, packed, local);
        // Moves on before the local header is checked, so that `continue` reaches the next central
        // header instead of repeating this one.
        at += kCentralHeaderSize + nameLength + extraLength + LittleEndian(header, 32, 2);
        if (!headers.Read(local, kLocalHeaderSize, localHeader) || localHeader.compare(0, 4, "PK\x03\x04", 4) != 0)
            continue;
        // The local header's own name and extra lengths count, as they may differ from the central
        // ones. A header at 0 with an 8-byte name, no extra and 100 packed bytes gives data at 38
        // and the span 0 to 138.
        const std::uint64_t data =
            local + kLocalHeaderSize + LittleEndian(localHeader, 26, 2) + LittleEndian(localHeader, 28, 2);
        spans.push_back({local, SaturatingSum(data, packed)});
    }
    return spans;
}

bool Overlap(std::vector<Span> spans)
{
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    std::uint64_t reached = 0;
    for (const Span& span : spans) {
        // The end is exclusive: after a span 0 to 138, a start at 138 is fine and one at 137
        // overlaps. Two entries naming the same local header always meet here, because a span
        // covers at least the 30 header bytes.
        if (span.start < reached)
            return true;
        reached = std::max(reached, span.end);
    }
    return false;
}

}

bool ZipEntriesOverlap(std::string_view path)
{
    ZipRecordReader reader(path);
    ZipRecordReader headers(path);
    std::set<std::pair<std::uint64_t, std::uint64_t>> walked;
    for (const ZipEndRecord& end : FindZipEndRecords(reader)) {
        // Several end records may name the same directory; the set lets each offset and size pair
        // be walked once.
        if (walked.insert({end.centralOffset, end.centralSize}).second && Overlap(EntrySpans(reader, headers, end)))
            return true;
    }
    return false;
}

}
