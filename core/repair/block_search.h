#pragma once

#include "core/repair/check_progress.h"
#include "core/repair/par2_set.h"
#include "platform/block_file.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace quillon::repair {

// Finds the blocks of a PAR2 set in a file at any offset, as data inserted
// or removed before them leaves them: a CRC-32 over a window of the block
// size slides over the file, and each window whose CRC is a block's is
// confirmed by its MD5. A short last block (its checks taken with zero
// padding) is looked for where it can end up: at the file's end, after the
// block before it, and at its own place. Equal blocks are passed on once,
// and a window equal to blocks already passed on is slid over. The work is
// linear in the file's size: a confirmed block is skipped whole, and
// confirmations that fail may read at most twice the file.
class BlockSearch {
public:
    explicit BlockSearch(const Par2Set& set);

    // Calls `onFound` with the set's index of each block found and its
    // offset in `file` (of `size` bytes); `own` is the set's file that the
    // file stands for, if any. False when stopped.
    bool search(platform::BlockFile& file, std::uint64_t size, const Par2File* own, CheckProgress& progress,
        const std::function<void(std::size_t block, std::uint64_t offset)>& onFound) const;

private:
    struct Block {
        std::uint32_t crc = 0;
        const Md5Digest* md5 = nullptr;
        std::uint64_t length = 0;  // its bytes in its file, before any padding
        bool firstOfFile = false;
    };
    struct Candidate {
        std::uint32_t crc = 0;
        Md5Digest md5{};
        std::size_t block = 0;
    };

    class Run;

    const Par2Set& set_;
    std::vector<Block> blocks_;                 // in the set's order
    std::vector<Candidate> full_;               // the blocks of the block size, by CRC and MD5
    std::vector<std::size_t> groups_;           // at the first of each CRC in full_: its different MD5s
    std::vector<std::uint64_t> crcFilter_;      // a bit per low 16 bits of their CRCs
    std::vector<std::size_t> shortBlocks_;      // the short last blocks
};

}
