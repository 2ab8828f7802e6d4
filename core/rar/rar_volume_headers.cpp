/*
 * Judges from a file's first bytes whether it is a later volume of a set and whether the set uses
 * the new numbering. ParseVolumeHeaders picks a parser by signature, and each parser checks block
 * checksums and moves on until a header settles the question. No result means the bytes do not
 * tell, be it through damage, too short a start or an undecidable set. ParseVolumeStart adds
 * whether the file can be ruled out as an archive.
 */
#include "core/rar/rar_volume_headers.h"

#include "core/crc32.h"
#include "core/rar/rar_header_reader.h"
#include "platform/file_access.h"

#include <cstdint>

namespace quillon::rar {

namespace {

std::optional<VolumeHeaders> Parse4(std::string_view bytes)
{
    using namespace format4;
    HeaderReader reader(bytes, kSignature4.size());
    // Being empty also marks that the main header is still to come.
    std::optional<std::uint64_t> archiveFlags;
    // The limit bounds the work on a file with many small blocks before its first file header.
    for (int block = 0; block < 16; ++block) {
        const std::size_t start = reader.at();
        const auto crc = reader.little(2), type = reader.little(1), flags = reader.little(2), size = reader.little(2);
        // The minimum keeps `*size - 2` below from wrapping around, and the whole header must lie
        // within the bytes at hand.
        if (!crc || !type || !flags || !size || *size < 7 || !HeaderReader(bytes, start).has(*size))
            return std::nullopt;
        if ((Crc32(bytes.substr(start + 2, *size - 2)) & 0xFFFF) != *crc)
            return std::nullopt;
        if (!archiveFlags) {
            if (*type != kMainHeader)
                return std::nullopt;
            archiveFlags = *flags;
            if (!(*flags & kVolume))
                return VolumeHeaders{false, (*flags & kNewNumbering) != 0};
            // The file headers need the password, but the archive header is
            // plain, and header encryption came with the first-volume flag:
            // its absence alone marks a later volume.
            if (*flags & kEncryptedHeaders)
                return VolumeHeaders{!(*flags & kFirstVolume), (*flags & kNewNumbering) != 0};
        } else if (*type == kFileHeader || *type == kEndOfArchive) {
            const bool continued = *type == kFileHeader && (*flags & kSplitBefore);
            // Without the first-volume flag, a file that starts here fits a first volume as well
            // as a later one, so no answer is given.
            if (!continued && !(*archiveFlags & kFirstVolume))
                return std::nullopt;
            return VolumeHeaders{continued || !(*archiveFlags & kFirstVolume), (*archiveFlags & kNewNumbering) != 0};
        }
        // Adds the data behind the header: a 32-byte header with 1000 added bytes puts the next
        // block 1032 bytes after this one's start.
        std::uint64_t next = *size;
        if (*flags & kLongBlock) {
            const auto added = HeaderReader(bytes, start + 7).little(4);
            if (!added)
                return std::nullopt;
            next += *added;
        }
        reader = HeaderReader(bytes, start);
        if (!reader.skip(next))
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<VolumeHeaders> Parse5(std::string_view bytes)
{
    using namespace format5;
    HeaderReader reader(bytes, kSignature5.size());
    // Empty until the main header is read, then tells whether this is the first volume.
    std::optional<bool> firstVolume;
    for (int block = 0; block < 16; ++block) {
        const auto crc = reader.little(4);
        const std::size_t sizeAt = reader.at();
        const auto size = reader.vint();
        if (!crc || !size || *size == 0 || !reader.has(*size))
            return std::nullopt;
        const std::size_t end = reader.at() + static_cast<std::size_t>(*size);
        // The checked range runs from the size field to the header's end, and leaves out the data
        // that follows.
        if (Crc32(bytes.substr(sizeAt, end - sizeAt)) != *crc)
            return std::nullopt;
        const std::optional<CommonHeader5> header = ReadCommonHeader5(reader);
        if (!header)
            return std::nullopt;
        if (!firstVolume) {
            // Encrypted headers: only the password opens them; the set's
            // place stays unknown, as the library reports it.
            if (header->type == kEncryptionHeader5)
                return VolumeHeaders{false, false};
            if (header->type != kMainHeader5)
                return std::nullopt;
            const auto archiveFlags = reader.vint();
            if (!archiveFlags)
                return std::nullopt;
            // RAR 5 answers always say new numbering, since the format has no older scheme.
            if (!(*archiveFlags & kVolume))
                return VolumeHeaders{false, true};
            // A volume without a number field is the first, so zero stands for its absence.
            std::uint64_t number = 0;
            if (*archiveFlags & kVolumeNumber) {
                const auto read = reader.vint();
                if (!read)
                    return std::nullopt;
                number = *read;
            }
            firstVolume = number == 0;
        } else if (header->type == kFileHeader5 || header->type == kEndOfArchive5) {
            const bool continued = header->type == kFileHeader5 && (header->flags & kSplitBefore);
            return VolumeHeaders{continued || !*firstVolume, true};
        }
        // Restarts at the header's computed end because fields may remain unread, then passes the
        // data. Data reaching beyond the bytes at hand ends the parse without an answer.
        reader = HeaderReader(bytes, end);
        if (!reader.skip(header->dataSize))
            return std::nullopt;
    }
    return std::nullopt;
}

}

std::optional<VolumeHeaders> ParseVolumeHeaders(std::string_view start)
{
    if (start.starts_with(kSignature5))
        return Parse5(start);
    if (start.starts_with(kSignature4))
        return Parse4(start);
    return std::nullopt;
}

VolumeStart ParseVolumeStart(std::string_view start, bool wholeFile)
{
    VolumeStart answer;
    answer.headers = ParseVolumeHeaders(start);
    // Every signature begins "Rar!\x1a\x07", but for the oldest archives' "RE~^".
    answer.noArchive = !answer.headers && wholeFile
        && start.find("Rar!\x1a\x07") == std::string_view::npos && start.find("RE~^") == std::string_view::npos;
    return answer;
}

VolumeStart ReadVolumeStart(std::string_view path)
{
    const platform::FileStart start = platform::ReadFileStart(path, kVolumeStartBytes);
    // A file that cannot be opened gives the default answer, without any parsing.
    if (!start.probe.opened)
        return {};
    return ParseVolumeStart(start.bytes, start.wholeFile);
}

}
