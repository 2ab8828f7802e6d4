// Writes ZIP archives field by field, for layouts that no archiver here makes
// on request but that the format allows or that hostile files use: data
// descriptors after local headers that say something else, partial Zip64
// extra fields, classic end records left invalid beside a Zip64 one, Info-ZIP
// Unicode path fields, padding and trailing bytes, entries that overlap.
// Entries are stored (method 0), so each entry's data is its content.
#pragma once

#include "core/crc32.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillon::test {

struct ZipWriterEntry {
    std::string name;  // the name field of both headers
    std::string data;
    // General purpose bit 3: a descriptor (with its signature) follows the data.
    bool dataDescriptor = false;
    // What the local header says instead of the real CRC and sizes.
    std::optional<std::uint32_t> localCrc;
    std::optional<std::uint32_t> localPackedSize;
    std::optional<std::uint32_t> localSize;
    // The local Zip64 extra field: which sizes it holds; each one it holds
    // reads all ones in the header.
    bool localZip64Size = false;
    bool localZip64PackedSize = false;
    // The central entry keeps both sizes and the offset in a Zip64 extra field.
    bool centralZip64 = false;
    // An Info-ZIP Unicode path field (0x7075) with this UTF-8 name, in the
    // central entry and, when `unicodeNameInLocal`, the local header too.
    std::optional<std::string> unicodeName;
    bool unicodeNameInLocal = true;
    std::string paddingAfter;  // bytes between this entry and the next
};

// The fields of the classic end record, when they are not the real ones.
struct ZipClassicEnd {
    std::uint16_t disk = 0;
    std::uint16_t centralDisk = 0;
    std::uint16_t entriesOnDisk = 0;
    std::uint16_t entries = 0;
    std::uint32_t centralSize = 0;
    std::uint32_t centralOffset = 0;
};

struct ZipWriterArchive {
    std::vector<ZipWriterEntry> entries;
    bool centralReversed = false;  // the central directory lists the entries last to first
    bool zip64End = false;  // a Zip64 end record and locator before the classic one
    std::optional<ZipClassicEnd> classicEnd;
    std::string trailing;  // bytes after the end record
};

struct ZipWritten {
    std::string bytes;
    std::vector<std::uint64_t> dataOffsets;  // where each entry's data starts
    std::uint64_t centralOffset = 0;
    std::uint64_t endOffset = 0;  // of the classic end record
};

namespace zip_writer_detail {

inline void Put(std::string& out, std::uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline std::string UnicodePathField(const std::string& nameField, const std::string& utf8Name)
{
    std::string field;
    Put(field, 0x7075, 2);
    Put(field, 5 + utf8Name.size(), 2);
    Put(field, 1, 1);
    Put(field, Crc32(nameField), 4);
    return field + utf8Name;
}

}

inline ZipWritten WriteZip(const ZipWriterArchive& archive)
{
    using zip_writer_detail::Put;
    constexpr std::uint32_t kAllOnes = 0xFFFFFFFF;
    ZipWritten written;
    std::string& out = written.bytes;
    std::vector<std::string> centralEntries;
    for (const ZipWriterEntry& entry : archive.entries) {
        const std::uint64_t local = out.size();
        const std::uint32_t crc = Crc32(entry.data);
        const std::uint64_t size = entry.data.size();
        const std::uint16_t flags = entry.dataDescriptor ? 0x0008 : 0;
        const bool zip64 = entry.centralZip64 || entry.localZip64Size || entry.localZip64PackedSize;
        const std::uint16_t needed = zip64 ? 45 : 20;
        std::string unicode;
        if (entry.unicodeName)
            unicode = zip_writer_detail::UnicodePathField(entry.name, *entry.unicodeName);

        std::string localExtra;
        if (entry.localZip64Size || entry.localZip64PackedSize) {
            std::string values;
            if (entry.localZip64Size)
                Put(values, size, 8);
            if (entry.localZip64PackedSize)
                Put(values, size, 8);
            Put(localExtra, 1, 2);
            Put(localExtra, values.size(), 2);
            localExtra += values;
        }
        if (entry.unicodeNameInLocal)
            localExtra += unicode;
        Put(out, 0x04034B50, 4);
        Put(out, needed, 2);
        Put(out, flags, 2);
        Put(out, 0, 2);
        Put(out, 0, 2);
        Put(out, 0x21, 2);
        Put(out, entry.localCrc.value_or(crc), 4);
        Put(out, entry.localZip64PackedSize ? kAllOnes : entry.localPackedSize.value_or(size), 4);
        Put(out, entry.localZip64Size ? kAllOnes : entry.localSize.value_or(size), 4);
        Put(out, entry.name.size(), 2);
        Put(out, localExtra.size(), 2);
        out += entry.name + localExtra;
        written.dataOffsets.push_back(out.size());
        out += entry.data;
        if (entry.dataDescriptor) {
            const int width = zip64 ? 8 : 4;
            Put(out, 0x08074B50, 4);
            Put(out, crc, 4);
            Put(out, size, width);
            Put(out, size, width);
        }
        out += entry.paddingAfter;

        std::string centralExtra;
        if (entry.centralZip64) {
            Put(centralExtra, 1, 2);
            Put(centralExtra, 24, 2);
            Put(centralExtra, size, 8);
            Put(centralExtra, size, 8);
            Put(centralExtra, local, 8);
        }
        centralExtra += unicode;
        std::string& central = centralEntries.emplace_back();
        Put(central, 0x02014B50, 4);
        Put(central, 0x031E, 2);
        Put(central, needed, 2);
        Put(central, flags, 2);
        Put(central, 0, 2);
        Put(central, 0, 2);
        Put(central, 0x21, 2);
        Put(central, crc, 4);
        Put(central, entry.centralZip64 ? kAllOnes : size, 4);
        Put(central, entry.centralZip64 ? kAllOnes : size, 4);
        Put(central, entry.name.size(), 2);
        Put(central, centralExtra.size(), 2);
        Put(central, 0, 2);
        Put(central, 0, 2);
        Put(central, 0, 2);
        Put(central, 0100644u << 16, 4);
        Put(central, entry.centralZip64 ? kAllOnes : local, 4);
        central += entry.name + centralExtra;
    }

    if (archive.centralReversed)
        std::reverse(centralEntries.begin(), centralEntries.end());
    std::string central;
    for (const std::string& entry : centralEntries)
        central += entry;
    const std::uint64_t centralOffset = out.size();
    written.centralOffset = centralOffset;
    out += central;
    const std::uint64_t count = archive.entries.size();
    if (archive.zip64End) {
        const std::uint64_t zip64End = out.size();
        Put(out, 0x06064B50, 4);
        Put(out, 44, 8);
        Put(out, 45, 2);
        Put(out, 45, 2);
        Put(out, 0, 4);
        Put(out, 0, 4);
        Put(out, count, 8);
        Put(out, count, 8);
        Put(out, central.size(), 8);
        Put(out, centralOffset, 8);
        Put(out, 0x07064B50, 4);
        Put(out, 0, 4);
        Put(out, zip64End, 8);
        Put(out, 1, 4);
    }
    const ZipClassicEnd end = archive.classicEnd.value_or(ZipClassicEnd{0, 0, static_cast<std::uint16_t>(count),
        static_cast<std::uint16_t>(count), static_cast<std::uint32_t>(central.size()),
        static_cast<std::uint32_t>(centralOffset)});
    written.endOffset = out.size();
    Put(out, 0x06054B50, 4);
    Put(out, end.disk, 2);
    Put(out, end.centralDisk, 2);
    Put(out, end.entriesOnDisk, 2);
    Put(out, end.entries, 2);
    Put(out, end.centralSize, 4);
    Put(out, end.centralOffset, 4);
    Put(out, 0, 2);
    out += archive.trailing;
    return written;
}

namespace zip_writer_detail {

// Plain records of a stored entry, for the layouts below.
inline std::string LocalHeader(const std::string& name, const std::string& data)
{
    std::string out;
    for (const auto& [value, size] : std::initializer_list<std::pair<std::uint64_t, int>>{{0x04034B50, 4}, {20, 2},
             {0, 2}, {0, 2}, {0, 2}, {0x21, 2}, {Crc32(data), 4}, {data.size(), 4}, {data.size(), 4},
             {name.size(), 2}, {0, 2}})
        Put(out, value, size);
    return out + name;
}

inline std::string CentralHeader(const std::string& name, const std::string& data, std::uint64_t local)
{
    std::string out;
    for (const auto& [value, size] : std::initializer_list<std::pair<std::uint64_t, int>>{{0x02014B50, 4},
             {0x031E, 2}, {20, 2}, {0, 2}, {0, 2}, {0, 2}, {0x21, 2}, {Crc32(data), 4}, {data.size(), 4},
             {data.size(), 4}, {name.size(), 2}, {0, 2}, {0, 2}, {0, 2}, {0, 2}, {0100644u << 16, 4}, {local, 4}})
        Put(out, value, size);
    return out + name;
}

inline std::string EndRecord(std::uint64_t entries, std::uint64_t centralSize, std::uint64_t centralOffset)
{
    std::string out;
    for (const auto& [value, size] : std::initializer_list<std::pair<std::uint64_t, int>>{{0x06054B50, 4}, {0, 2},
             {0, 2}, {entries, 2}, {entries, 2}, {centralSize, 4}, {centralOffset, 4}, {0, 2}})
        Put(out, value, size);
    return out;
}

}

// Each local header quoted in the data of the entry before it: an entry's
// data runs from the end of its header to the end of `kernel`, so every
// check passes while the entries together unpack far more than the archive
// holds.
inline std::string WriteQuotedHeaderBomb(int entries, const std::string& kernel)
{
    using namespace zip_writer_detail;
    std::vector<std::string> names;
    for (int i = 0; i < entries; ++i)
        names.push_back(std::to_string(i));
    // Built from the last entry back: each entry's data is the next header
    // and that entry's data.
    std::vector<std::string> data(static_cast<std::size_t>(entries));
    std::string tail = kernel;
    for (int i = entries - 1; i >= 0; --i) {
        data[static_cast<std::size_t>(i)] = tail;
        tail = LocalHeader(names[static_cast<std::size_t>(i)], tail) + tail;
    }
    std::string out = tail;
    std::string central;
    std::uint64_t local = 0;
    for (int i = 0; i < entries; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        central += CentralHeader(names[at], data[at], local);
        local += LocalHeader(names[at], data[at]).size();
    }
    const std::uint64_t centralOffset = out.size();
    return out + central + EndRecord(static_cast<std::uint64_t>(entries), central.size(), centralOffset);
}

// One local header named by `entries` central entries, each under its own
// name when `ownNames`, else all under the header's name.
inline std::string WriteFullOverlapBomb(int entries, const std::string& kernel, bool ownNames)
{
    using namespace zip_writer_detail;
    std::string out = LocalHeader("0", kernel) + kernel;
    std::string central;
    for (int i = 0; i < entries; ++i)
        central += CentralHeader(ownNames ? std::to_string(i) : "0", kernel, 0);
    const std::uint64_t centralOffset = out.size();
    return out + central + EndRecord(static_cast<std::uint64_t>(entries), central.size(), centralOffset);
}

}
