/*
 * Adds up file count and unpacked size by walking an archive's block headers from the signature to
 * the end block, stepping over the data between them. ReadPlainArchiveSizes opens the file, picks
 * Walk4 or Walk5 by signature and lends it one HeaderWindow. A walk checks a header's checksum
 * before acting on its type, and Advance then finds the next header. The sums are returned only at
 * an end block, so a walk that stops early gives nothing, not a partial total.
 */
#include "core/rar/rar_archive_sizes.h"

#include "core/crc32.h"
#include "core/rar/rar_header_reader.h"
#include "core/rar/rar_header_window.h"

#include <optional>

namespace quillon::rar {
namespace {

// Both walks pass a header size above zero, so each success moves forward and the loops cannot
// stay in place. On overflow the position is left as it was.
bool Advance(std::uint64_t& position, std::uint64_t header, std::uint64_t data)
{
    const std::optional<std::uint64_t> next = EndOfBlock(position, header, data);
    if (next)
        position = *next;
    return next.has_value();
}

std::optional<ArchiveSizes> Walk4(HeaderWindow& file)
{
    using namespace format4;
    ArchiveSizes sizes;
    std::uint64_t position = kSignature4.size();
    for (bool first = true;; first = false) {
        const std::optional<std::string_view> start = file.bytes(position, 7);
        if (!start)
            return std::nullopt;
        HeaderReader fields(*start);
        // The 7 bytes in hand are exactly 2 + 1 + 2 + 2, so these four reads cannot fail and need
        // no test.
        const auto crc = fields.little(2), type = fields.little(1), flags = fields.little(2), size = fields.little(2);
        // The size counts these 7 bytes too; a size of 0 or 1 would make substr(2) below throw.
        if (*size < 7)
            return std::nullopt;
        // This call may refill the window, after which start no longer points at valid bytes.
        const std::optional<std::string_view> header = file.bytes(position, static_cast<std::size_t>(*size));
        if (!header || (Crc32(header->substr(2)) & 0xFFFF) != *crc)
            return std::nullopt;
        if (first && (*type != kMainHeader || (*flags & (kVolume | kEncryptedHeaders))))
            return std::nullopt;
        if (*type == kEndOfArchive)
            return sizes;

        HeaderReader body(*header, 7);
        std::uint64_t data = 0;
        if (*type == kFileHeader || *type == kServiceHeader) {
            // Packed and unpacked size, at fixed places the version needed and
            // the attributes, then the high halves of the sizes of a large file.
            const auto packed = body.little(4), unpacked = body.little(4);
            const auto version = HeaderReader(*header, 24).little(1);
            const auto attributes = HeaderReader(*header, 28).little(4);
            HeaderReader high(*header, 32);
            const bool large = (*flags & kLargeFile) != 0;
            const std::optional<std::uint64_t> highPacked = large ? high.little(4) : 0;
            const std::optional<std::uint64_t> highUnpacked = large ? high.little(4) : 0;
            if (!packed || !unpacked || !version || !attributes || !highPacked || !highUnpacked)
                return std::nullopt;
            // With a low half of 0x10 and a high half of 1 the data area is 0x100000010 bytes
            // long.
            data = *packed | *highPacked << 32;
            if (*type == kFileHeader) {
                if ((*flags & kSplit) || *unpacked == kUnknownSize)
                    return std::nullopt;
                // All three window bits must be set: 0xE0 marks a folder, 0xC0 does not. Below
                // version 20 the folder attribute counts as well.
                const bool folder = (*flags & kDirectoryWindow) == kDirectoryWindow
                    || (*version < 20 && (*attributes & kFolderAttribute));
                if (!folder) {
                    sizes.bytes += *unpacked | *highUnpacked << 32;
                    ++sizes.files;
                }
            }
        } else if (*flags & kLongBlock) {
            const auto added = body.little(4);
            if (!added)
                return std::nullopt;
            data = *added;
        }
        if (!Advance(position, *size, data))
            return std::nullopt;
    }
}

std::optional<ArchiveSizes> Walk5(HeaderWindow& file)
{
    using namespace format5;
    ArchiveSizes sizes;
    std::uint64_t position = kSignature5.size();
    for (bool first = true;; first = false) {
        // The CRC, then the header's size in at most three bytes.
        const std::optional<std::string_view> start = file.bytes(position, 7);
        if (!start)
            return std::nullopt;
        HeaderReader sizeField(*start, 4);
        const auto size = sizeField.vint();
        if (!size || *size == 0 || *size > kLargestHeader)
            return std::nullopt;
        // The size does not count the CRC or itself: size bytes 0x85 0x01 give 5 + 128 = 133, at()
        // is then 6, and the whole header takes 139 bytes.
        const std::size_t headerBytes = sizeField.at() + static_cast<std::size_t>(*size);
        const std::optional<std::string_view> header = file.bytes(position, headerBytes);
        if (!header || Crc32(header->substr(4)) != HeaderReader(*header).little(4))
            return std::nullopt;

        HeaderReader fields(*header, sizeField.at());
        const std::optional<CommonHeader5> common = ReadCommonHeader5(fields);
        if (!common)
            return std::nullopt;
        // An archive with encrypted headers starts with another header type, so it is refused
        // here.
        if (first) {
            const auto archiveFlags = fields.vint();
            if (common->type != kMainHeader5 || !archiveFlags || (*archiveFlags & kVolume))
                return std::nullopt;
        } else if (common->type == kEndOfArchive5) {
            const auto endFlags = fields.vint();
            if (!endFlags || (*endFlags & kNextVolume))
                return std::nullopt;
            return sizes;
        } else if (common->type == kFileHeader5) {
            const auto fileFlags = fields.vint(), unpacked = fields.vint();
            // kSplitBefore and kUnknownSize are both 0x0008, so each must be tested against its
            // own flags: the common ones and the file header's.
            if (!fileFlags || !unpacked || (common->flags & kSplit) || (*fileFlags & kUnknownSize))
                return std::nullopt;
            if (!(*fileFlags & kFolder)) {
                sizes.bytes += *unpacked;
                ++sizes.files;
            }
        }
        if (!Advance(position, headerBytes, common->dataSize))
            return std::nullopt;
    }
}

}

std::optional<ArchiveSizes> ReadPlainArchiveSizes(std::string_view path)
{
    platform::BlockFile archive = platform::BlockFile::OpenSource(path);
    if (!archive.isOpen())
        return std::nullopt;
    HeaderWindow file(archive);
    // Eight bytes are needed even for the 7-byte RAR 4 signature. The two signatures differ in
    // their seventh byte, so the order of the tests does not matter.
    const std::optional<std::string_view> signature = file.bytes(0, kSignature5.size());
    if (!signature)
        return std::nullopt;
    if (signature->starts_with(kSignature5))
        return Walk5(file);
    if (signature->starts_with(kSignature4))
        return Walk4(file);
    return std::nullopt;
}

}
