/*
 * Finds the RAR signature in a file, then walks from header to header to judge how the volume
 * ends. ReadVolumeEnd picks Walk4 or Walk5 by signature; both check each header's checksum,
 * compute where its data stops and jump there without reading that data. StoredHeaders hides
 * whether headers are plain or encrypted, and is switched to decryption once, right after the
 * header that announces it. A missing byte means a cut volume unless the window reports a read
 * failure.
 */
#include "core/rar/rar_volume_end.h"

#include "core/crc32.h"
#include "core/rar/rar_header_cipher.h"
#include "core/rar/rar_header_reader.h"
#include "core/rar/rar_header_window.h"

#include <memory>
#include <string>

namespace quillon::rar {
namespace {

// A self-extractor's archive starts after its program; the library looks
// this far for it.
constexpr std::size_t kLongestSelfExtractor = 0x200000;

// Whether the file holds every byte before `end`.
bool Holds(HeaderWindow& file, std::uint64_t end)
{
    // Probing the last byte is enough, since a file has no holes before it. The test for zero
    // keeps `end - 1` from wrapping around.
    return end == 0 || file.bytes(end - 1, 1).has_value();
}

VolumeEnd CutOrUnreadable(const HeaderWindow& file)
{
    // The window returns nothing both at the file's end and on a read error; failed() tells them
    // apart.
    return file.failed() ? VolumeEnd::Unreadable : VolumeEnd::Cut;
}

// The headers of a volume as stored: in the clear, or each behind its salt
// or initialisation vector and padded to whole cipher blocks.
class StoredHeaders {
public:
    explicit StoredHeaders(HeaderWindow& file) : file_(file) {}

    // From this call on, head() expects a prefix before each header, so it must come only once the
    // position has passed the last plain header.
    void encrypted(std::unique_ptr<HeaderCipher> cipher, std::size_t prefixBytes)
    {
        cipher_ = std::move(cipher);
        prefixBytes_ = prefixBytes;
    }

    // The first `size` bytes of the header at `position` in the clear;
    // nothing when the file ends first.
    std::optional<std::string_view> head(std::uint64_t position, std::size_t size)
    {
        if (!cipher_)
            return file_.bytes(position, size);
        // Whole blocks must be read even for a few bytes, because the cipher cannot open part of
        // one.
        const std::optional<std::string_view> stored = file_.bytes(position, prefixBytes_ + Padded(size));
        if (!stored)
            return std::nullopt;
        // The returned view points into plain_, so the next call to head() invalidates it when
        // headers are encrypted.
        plain_ = cipher_->decrypt(stored->substr(0, prefixBytes_), stored->substr(prefixBytes_));
        return std::string_view(plain_).substr(0, size);
    }

    // The room a header of `size` bytes takes in the file.
    std::uint64_t storedBytes(std::size_t size) const { return cipher_ ? prefixBytes_ + Padded(size) : size; }

    HeaderWindow& file() { return file_; }

private:
    static std::size_t Padded(std::size_t size)
    {
        constexpr std::size_t kBlock = HeaderCipher::kBlockBytes;
        // Rounds up to whole blocks: with 16-byte blocks, 7 becomes 16, 16 stays 16 and 17 becomes
        // 32.
        return (size + kBlock - 1) / kBlock * kBlock;
    }

    HeaderWindow& file_;
    std::unique_ptr<HeaderCipher> cipher_;
    std::size_t prefixBytes_ = 0;
    std::string plain_;
};

// Walks RAR 4 headers from `position`, the first byte after the signature.
VolumeEnd Walk4(HeaderWindow& file, std::uint64_t position, std::string_view password)
{
    using namespace format4;
    StoredHeaders headers(file);
    // Holds the split-after flag of the latest file header, which answers for archives that have
    // no end header.
    bool continues = false;
    for (bool first = true;; first = false) {
        const std::optional<std::string_view> start = headers.head(position, 7);
        if (!start) {
            // Without an end-of-archive header the archive ends where its
            // last header's data does.
            if (!first && !file.failed() && !file.bytes(position, 1))
                return continues ? VolumeEnd::MoreVolumes : VolumeEnd::Regular;
            return CutOrUnreadable(file);
        }
        HeaderReader fields(*start);
        // The fields take 2 + 1 + 2 + 2 = 7 bytes, exactly what head() was asked for, so they are
        // used without a test.
        const auto crc = fields.little(2), type = fields.little(1), flags = fields.little(2), size = fields.little(2);
        const VolumeEnd broken = first ? VolumeEnd::BrokenMainHeader : VolumeEnd::BrokenHeader;
        // The size includes these seven bytes; a smaller one would also break the checksum's
        // substr below.
        if (*size < 7)
            return broken;
        const std::optional<std::string_view> header = headers.head(position, static_cast<std::size_t>(*size));
        if (!header)
            return CutOrUnreadable(file);
        // The stored checksum is the low 16 bits of a CRC-32 over everything after the checksum
        // field itself.
        if ((Crc32(header->substr(2)) & 0xFFFF) != *crc)
            return broken;
        if (first) {
            if (*type != kMainHeader)
                return VolumeEnd::BrokenMainHeader;
            if (*flags & kEncryptedHeaders) {
                if (password.empty())
                    return VolumeEnd::EncryptedHeaders;
                // Every later header follows its own salt.
                position += *size;
                // The position moved by the bare size because the main header itself is plain.
                // `continue` still runs the loop's step, so the next header is no longer the
                // first.
                headers.encrypted(HeaderCipher::ForRar4(password), HeaderCipher::kSalt4Bytes);
                continue;
            }
        }
        if (*type == kEndOfArchive)
            return (*flags & kNextVolume) ? VolumeEnd::MoreVolumes : VolumeEnd::Regular;

        HeaderReader body(*header, 7);
        std::uint64_t data = 0;
        if (*type == kFileHeader || *type == kServiceHeader) {
            const auto packed = body.little(4);
            // Large files keep the upper half of the packed size at offset 32. A low half of 5 and
            // a high half of 1 give 4294967301.
            const std::optional<std::uint64_t> highPacked =
                (*flags & kLargeFile) ? HeaderReader(*header, 32).little(4) : 0;
            if (!packed || !highPacked)
                return broken;
            data = *packed | *highPacked << 32;
            // Service headers leave the flag alone, so one standing after a split file does not
            // hide that the file goes on.
            if (*type == kFileHeader)
                continues = (*flags & kSplitAfter) != 0;
        } else if (*flags & kLongBlock) {
            const auto added = body.little(4);
            if (!added)
                return broken;
            data = *added;
        }
        // Uses the stored size, since an encrypted header's prefix and padding also take room in
        // the file.
        const std::optional<std::uint64_t> next = EndOfBlock(position, headers.storedBytes(*size), data);
        if (!next)
            return broken;
        // Needed before moving on: with the data cut short, no byte would be found at the next
        // position, and the loop would take that for a regular end.
        if (!Holds(file, *next))
            return CutOrUnreadable(file);
        position = *next;
    }
}

// The archive's encryption header, which stands before every other header
// when the headers are encrypted: the cipher for them, or nothing when its
// fields are wrong.
std::unique_ptr<HeaderCipher> Rar5Cipher(std::string_view header, HeaderReader fields, std::string_view password)
{
    constexpr std::size_t kSaltBytes = 16;
    const auto version = fields.vint(), flags = fields.vint(), lg2Count = fields.little(1);
    // The salt's presence is checked here because the substr below would quietly return a shorter
    // one.
    if (!version || *version != 0 || !flags || !lg2Count || !fields.has(kSaltBytes))
        return nullptr;
    return HeaderCipher::ForRar5(password, header.substr(fields.at(), kSaltBytes), static_cast<unsigned>(*lg2Count));
}

// Walks RAR 5 headers. Unlike in Walk4, running out of bytes is never a regular end, as this
// format closes with an end header.
VolumeEnd Walk5(HeaderWindow& file, std::uint64_t position, std::string_view password)
{
    using namespace format5;
    // The CRC, then the header's size in at most three bytes.
    constexpr std::size_t kLeadBytes = 7;
    StoredHeaders headers(file);
    // `first` is cleared only at the bottom, so after an encryption header the next one is still
    // judged as the main header.
    for (bool first = true;;) {
        const VolumeEnd broken = first ? VolumeEnd::BrokenMainHeader : VolumeEnd::BrokenHeader;
        std::optional<std::string_view> start = headers.head(position, kLeadBytes);
        if (!start)
            return CutOrUnreadable(file);
        HeaderReader sizeField(*start, 4);
        const auto size = sizeField.vint();
        // The upper bound stops a damaged size from demanding a huge read.
        if (!size || *size == 0 || *size > kLargestHeader)
            return broken;
        // The size counts from behind its own field: a one-byte field holding 20 ends at offset 5,
        // making 25 bytes in all.
        const std::size_t headerBytes = sizeField.at() + static_cast<std::size_t>(*size);
        const std::optional<std::string_view> header = headers.head(position, headerBytes);
        if (!header)
            return CutOrUnreadable(file);
        // The checksum covers the size field too, so it starts right after its own four bytes.
        if (Crc32(header->substr(4)) != HeaderReader(*header).little(4))
            return broken;

        HeaderReader fields(*header, sizeField.at());
        const std::optional<CommonHeader5> common = ReadCommonHeader5(fields);
        if (!common)
            return broken;
        if (first && common->type == kEncryptionHeader5) {
            if (password.empty())
                return VolumeEnd::EncryptedHeaders;
            std::unique_ptr<HeaderCipher> cipher = Rar5Cipher(*header, fields, password);
            if (!cipher)
                return VolumeEnd::BrokenMainHeader;
            // Every later header follows its own initialisation vector; the
            // main header comes next.
            position += headerBytes;
            headers.encrypted(std::move(cipher), HeaderCipher::kInitVector5Bytes);
            continue;
        }
        if (first && common->type != kMainHeader5)
            return VolumeEnd::BrokenMainHeader;
        if (common->type == kEndOfArchive5) {
            const auto endFlags = fields.vint();
            if (!endFlags)
                return broken;
            return (*endFlags & kNextVolume) ? VolumeEnd::MoreVolumes : VolumeEnd::Regular;
        }
        const std::optional<std::uint64_t> next = EndOfBlock(position, headers.storedBytes(headerBytes), common->dataSize);
        if (!next)
            return broken;
        if (!Holds(file, *next))
            return CutOrUnreadable(file);
        position = *next;
        first = false;
    }
}

}

VolumeEnd ReadVolumeEnd(std::string_view path, std::string_view password)
{
    platform::BlockFile archive = platform::BlockFile::OpenSource(path);
    if (!archive.isOpen())
        return VolumeEnd::Unreadable;
    HeaderWindow file(archive);
    std::optional<std::string_view> start = file.bytes(0, kSignature5.size());
    std::uint64_t at = 0;
    // A file shorter than the longer signature also lands here, and is then searched like a
    // self-extractor.
    if (!start || (!start->starts_with(kSignature5) && !start->starts_with(kSignature4))) {
        // Every signature begins "Rar!\x1a\x07"; look for it past a self-extractor's program.
        std::string head(kLongestSelfExtractor, '\0');
        // A failed read leaves an empty buffer, so nothing is found and the answer is Unreadable.
        const std::int64_t got = archive.readAt(0, head.data(), head.size());
        head.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
        const std::size_t found = head.find("Rar!\x1a\x07");
        if (found == std::string::npos)
            return VolumeEnd::Unreadable;
        at = found;
        // The search matched only the common beginning; the full signature is read again to learn
        // the format.
        start = file.bytes(at, kSignature5.size());
        if (!start)
            return VolumeEnd::Cut;
    }
    if (start->starts_with(kSignature5))
        return Walk5(file, at + kSignature5.size(), password);
    if (start->starts_with(kSignature4))
        return Walk4(file, at + kSignature4.size(), password);
    return VolumeEnd::Unreadable;
}

}
