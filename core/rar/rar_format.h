#pragma once
// The RAR 4 and RAR 5 header layout that our own header walks read: one
// definition for measuring, the volume headers and the end-of-archive proof.

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace quillon::rar {

inline constexpr std::string_view kSignature4{"Rar!\x1a\x07\x00", 7};
inline constexpr std::string_view kSignature5{"Rar!\x1a\x07\x01\x00", 8};

namespace format4 {
// Header types.
inline constexpr std::uint64_t kMainHeader = 0x73, kFileHeader = 0x74, kServiceHeader = 0x7A, kEndOfArchive = 0x7B;
// Any header: a data area follows it.
inline constexpr std::uint64_t kLongBlock = 0x8000;
// Main header.
inline constexpr std::uint64_t kVolume = 0x0001, kNewNumbering = 0x0010, kEncryptedHeaders = 0x0080,
                               kFirstVolume = 0x0100;
// File header.
inline constexpr std::uint64_t kSplitBefore = 0x0001, kSplitAfter = 0x0002, kSplit = kSplitBefore | kSplitAfter,
                               kDirectoryWindow = 0x00E0, kLargeFile = 0x0100;
inline constexpr std::uint64_t kUnknownSize = 0xFFFFFFFF, kFolderAttribute = 0x10;
// End-of-archive header.
inline constexpr std::uint64_t kNextVolume = 0x0001;
}

namespace format5 {
// Header types.
inline constexpr std::uint64_t kMainHeader = 1, kFileHeader = 2, kEncryptionHeader = 4, kEndOfArchive = 5;
// The library reads no larger header.
inline constexpr std::uint64_t kLargestHeader = 0x200000;
// Any header.
inline constexpr std::uint64_t kSplitBefore = 0x0008, kSplitAfter = 0x0010, kSplit = kSplitBefore | kSplitAfter;
// Main header.
inline constexpr std::uint64_t kVolume = 0x0001, kVolumeNumber = 0x0002;
// File header.
inline constexpr std::uint64_t kFolder = 0x0001, kUnknownSize = 0x0008;
// End-of-archive header.
inline constexpr std::uint64_t kNextVolume = 0x0001;
}

inline constexpr std::uint64_t kMainHeader5 = format5::kMainHeader, kFileHeader5 = format5::kFileHeader,
                               kEncryptionHeader5 = format5::kEncryptionHeader, kEndOfArchive5 = format5::kEndOfArchive;

// Where a header and its data area end, or nothing when a declared size
// would carry the position past what 64 bits hold.
inline std::optional<std::uint64_t> EndOfBlock(std::uint64_t position, std::uint64_t header, std::uint64_t data)
{
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    if (header > kMax - position || data > kMax - position - header)
        return std::nullopt;
    return position + header + data;
}

}
