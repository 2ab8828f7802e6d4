#include "core/rar/rar_volume_headers.h"

#include "platform/file_access.h"

#include <array>
#include <cstdint>
#include <string>

namespace quillon::rar {

namespace {

// Enough for the main header, a comment and the first file header of
// every archive the rar program writes without a large comment.
constexpr std::size_t kBytesRead = 4096;

constexpr std::string_view kSignature4{"Rar!\x1a\x07\x00", 7};
constexpr std::string_view kSignature5{"Rar!\x1a\x07\x01\x00", 8};

std::uint32_t Crc32(std::string_view bytes)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[i] = c;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes)
        crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

class Reader {
public:
    explicit Reader(std::string_view bytes, std::size_t at = 0) : bytes_(bytes), at_(at) {}

    bool has(std::size_t count) const { return at_ <= bytes_.size() && bytes_.size() - at_ >= count; }
    std::size_t at() const { return at_; }
    bool skip(std::uint64_t count)
    {
        if (!has(count))
            return false;
        at_ += static_cast<std::size_t>(count);
        return true;
    }
    std::optional<std::uint32_t> little(int size)
    {
        if (!has(static_cast<std::size_t>(size)))
            return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
        at_ += static_cast<std::size_t>(size);
        return value;
    }
    // A variable-length integer of RAR 5: seven bits a byte, low first.
    std::optional<std::uint64_t> vint()
    {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64 && has(1); shift += 7) {
            const auto byte = static_cast<unsigned char>(bytes_[at_++]);
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                return value;
        }
        return std::nullopt;
    }

private:
    std::string_view bytes_;
    std::size_t at_;
};

std::optional<VolumeHeaders> Parse4(std::string_view bytes)
{
    constexpr int kMainHeader = 0x73, kFileHeader = 0x74, kEndOfArchive = 0x7B;
    constexpr std::uint32_t kVolume = 0x0001, kNewNumbering = 0x0010, kEncryptedHeaders = 0x0080,
                            kFirstVolume = 0x0100, kLongBlock = 0x8000, kSplitBefore = 0x01;
    Reader reader(bytes, kSignature4.size());
    std::optional<std::uint32_t> archiveFlags;
    for (int block = 0; block < 16; ++block) {
        const std::size_t start = reader.at();
        const auto crc = reader.little(2), type = reader.little(1), flags = reader.little(2), size = reader.little(2);
        if (!crc || !type || !flags || !size || *size < 7 || !Reader(bytes, start).has(*size))
            return std::nullopt;
        if ((Crc32(bytes.substr(start + 2, *size - 2)) & 0xFFFF) != *crc)
            return std::nullopt;
        if (!archiveFlags) {
            if (*type != kMainHeader)
                return std::nullopt;
            archiveFlags = *flags;
            if (!(*flags & kVolume) || (*flags & kEncryptedHeaders)) {
                if ((*flags & kVolume) && !(*flags & kFirstVolume))
                    return std::nullopt;
                return VolumeHeaders{false, (*flags & kNewNumbering) != 0};
            }
        } else if (*type == kFileHeader || *type == kEndOfArchive) {
            const bool continued = *type == kFileHeader && (*flags & kSplitBefore);
            if (!continued && !(*archiveFlags & kFirstVolume))
                return std::nullopt;
            return VolumeHeaders{continued || !(*archiveFlags & kFirstVolume), (*archiveFlags & kNewNumbering) != 0};
        }
        std::uint64_t next = *size;
        if (*flags & kLongBlock) {
            const auto added = Reader(bytes, start + 7).little(4);
            if (!added)
                return std::nullopt;
            next += *added;
        }
        reader = Reader(bytes, start);
        if (!reader.skip(next))
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<VolumeHeaders> Parse5(std::string_view bytes)
{
    constexpr std::uint64_t kMainHeader = 1, kFileHeader = 2, kEncryption = 4, kEndOfArchive = 5;
    constexpr std::uint64_t kExtraArea = 0x0001, kDataArea = 0x0002, kSplitBefore = 0x0008;
    constexpr std::uint64_t kVolume = 0x0001, kVolumeNumber = 0x0002;
    Reader reader(bytes, kSignature5.size());
    std::optional<bool> firstVolume;
    for (int block = 0; block < 16; ++block) {
        const auto crc = reader.little(4);
        const std::size_t sizeAt = reader.at();
        const auto size = reader.vint();
        if (!crc || !size || *size == 0 || !reader.has(*size))
            return std::nullopt;
        const std::size_t end = reader.at() + static_cast<std::size_t>(*size);
        if (Crc32(bytes.substr(sizeAt, end - sizeAt)) != *crc)
            return std::nullopt;
        const auto type = reader.vint(), flags = reader.vint();
        if (!type || !flags)
            return std::nullopt;
        if ((*flags & kExtraArea) && !reader.vint())
            return std::nullopt;
        std::uint64_t dataSize = 0;
        if (*flags & kDataArea) {
            const auto data = reader.vint();
            if (!data)
                return std::nullopt;
            dataSize = *data;
        }
        if (!firstVolume) {
            // Encrypted headers: only the password opens them; the set's
            // place stays unknown, as the library reports it.
            if (*type == kEncryption)
                return VolumeHeaders{false, false};
            if (*type != kMainHeader)
                return std::nullopt;
            const auto archiveFlags = reader.vint();
            if (!archiveFlags)
                return std::nullopt;
            if (!(*archiveFlags & kVolume))
                return VolumeHeaders{false, true};
            std::uint64_t number = 0;
            if (*archiveFlags & kVolumeNumber) {
                const auto read = reader.vint();
                if (!read)
                    return std::nullopt;
                number = *read;
            }
            firstVolume = number == 0;
        } else if (*type == kFileHeader || *type == kEndOfArchive) {
            const bool continued = *type == kFileHeader && (*flags & kSplitBefore);
            return VolumeHeaders{continued || !*firstVolume, true};
        }
        reader = Reader(bytes, end);
        if (!reader.skip(dataSize))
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

std::optional<VolumeHeaders> ReadVolumeHeaders(std::string_view path)
{
    const platform::FileStart start = platform::ReadFileStart(path, kBytesRead);
    if (!start.probe.opened)
        return std::nullopt;
    return ParseVolumeHeaders(start.bytes);
}

}
