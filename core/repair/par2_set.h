#pragma once

#include "core/repair/check_progress.h"
#include "core/repair/md5.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillon::repair {

// What the PAR2 set says of each block of a file: its MD5 and CRC-32, the
// last block padded with zeros to the block size.
struct Par2BlockCheck {
    Md5Digest md5{};
    std::uint32_t crc = 0;
};

struct Par2File {
    Md5Digest md5{};
    Md5Digest md5FirstBytes{};  // of its first 16 KB
    std::uint64_t length = 0;
    std::string name;  // as the set names it, unchecked
    std::vector<Par2BlockCheck> blocks;
    std::size_t firstBlock = 0;  // the index of its first block in the set's order
};

// A recovery block: the sum of every input block, each multiplied by its
// base to the power `exponent`.
struct Par2RecoveryBlock {
    std::uint32_t exponent = 0;
    std::string path;
    std::uint64_t offset = 0;  // of its data in that file
};

// One PAR2 recovery set, gathered from the packets of all its files; damaged
// packets are passed over.
struct Par2Set {
    std::uint64_t blockSize = 0;
    std::vector<Par2File> files;  // in the set's order
    std::size_t blockCount = 0;
    std::vector<Par2RecoveryBlock> recovery;  // one per exponent
};

// The blocks PAR2's code can number: the exponents relatively prime to 65535.
inline constexpr std::size_t kPar2MaxBlocks = 32768;
// Larger blocks are not believed; it keeps every product of a block count
// and the block size far from wrapping.
inline constexpr std::uint64_t kPar2MaxBlockSize = 1ull << 40;
// What the packets kept while the files are read may take: the set's
// description is far smaller, whatever the size of its recovery data.
inline constexpr std::uint64_t kPar2PacketMemory = 32ull << 20;

enum class Par2Reading {
    Read,
    NoSet,    // no consistent set in the files: nothing they can verify
    Refused,  // a set that would need more memory than it may take
    Aborted,
};

struct Par2SetReading {
    Par2Reading outcome = Par2Reading::NoSet;
    std::optional<Par2Set> set;
    std::string failure;
};

// Reads the packets of the given PAR2 files, each in one forward pass (a
// damaged stretch costs at most a few passes more), keeping only the
// packets that describe the set.
Par2SetReading ReadPar2Set(const std::vector<std::string>& paths, CheckProgress& progress);

// The set's description only (its files' names, lengths and checksums, no
// recovery block): the files are read smallest first, as a rule the index
// alone, until one or more of them describe the whole set. Recovery data is
// passed over unread.
Par2SetReading ReadPar2Description(const std::vector<std::string>& paths, CheckProgress& progress);

}
