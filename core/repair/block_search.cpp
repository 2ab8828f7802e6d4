#include "core/repair/block_search.h"

#include "core/crc32.h"
#include "core/repair/crc32_window.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace quillon::repair {
namespace {

constexpr std::size_t kPiece = 1 << 20;
// Zero padding up to this is hashed by MD5; past it a short block is taken
// on its CRC alone, and only the rebuilt file's MD5 guards the repair, so a
// huge declared block cannot make the search long.
constexpr std::uint64_t kHashedPadding = 64ull << 20;
// Progress is told and the abort asked after this many bytes slid over.
constexpr std::uint64_t kStepBytes = 1 << 16;

// A file read forward a byte at a time through a buffer.
class ForwardReader {
public:
    ForwardReader(platform::BlockFile& file, std::uint64_t size) : file_(file), size_(size), buffer_(kPiece) {}

    // False when the byte cannot be read. Offsets only grow.
    bool at(std::uint64_t offset, std::uint8_t& byte)
    {
        if (offset - start_ >= filled_ && !fill(offset))
            return false;
        byte = buffer_[static_cast<std::size_t>(offset - start_)];
        return true;
    }

private:
    bool fill(std::uint64_t offset)
    {
        start_ = offset;
        filled_ = 0;
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, size_ - offset));
        while (filled_ < want) {
            const std::int64_t got =
                file_.readAt(offset + filled_, reinterpret_cast<char*>(buffer_.data()) + filled_, want - filled_);
            if (got <= 0)
                return false;
            filled_ += static_cast<std::size_t>(got);
        }
        return filled_ > 0;
    }

    platform::BlockFile& file_;
    const std::uint64_t size_;
    std::vector<std::uint8_t> buffer_;
    std::uint64_t start_ = 0;
    std::size_t filled_ = 0;
};

}

BlockSearch::BlockSearch(const Par2Set& set) : set_(set), crcFilter_(1 << 10, 0)
{
    for (const Par2File& file : set.files) {
        for (std::size_t b = 0; b < file.blocks.size(); ++b) {
            const std::uint64_t length = std::min(set.blockSize, file.length - b * set.blockSize);
            const std::size_t index = blocks_.size();
            blocks_.push_back({file.blocks[b].crc, &file.blocks[b].md5, length, b == 0});
            if (length < set.blockSize) {
                shortBlocks_.push_back(index);
            } else {
                full_.push_back({file.blocks[b].crc, file.blocks[b].md5, index});
                crcFilter_[(file.blocks[b].crc & 0xffff) >> 6] |= std::uint64_t{1} << (file.blocks[b].crc & 63);
            }
        }
    }
    std::stable_sort(full_.begin(), full_.end(), [](const Candidate& a, const Candidate& b) {
        return std::tie(a.crc, a.md5) < std::tie(b.crc, b.md5);
    });
    groups_.assign(full_.size(), 0);
    std::size_t first = 0;
    for (std::size_t i = 0; i < full_.size(); ++i) {
        if (full_[i].crc != full_[first].crc)
            first = i;
        if (i == first || full_[i].md5 != full_[i - 1].md5)
            ++groups_[first];
    }
}

// One search through one file.
class BlockSearch::Run {
public:
    Run(const BlockSearch& search, platform::BlockFile& file, std::uint64_t size, CheckProgress& progress,
        const std::function<void(std::size_t, std::uint64_t)>& onFound)
        : search_(search), blockSize_(search.set_.blockSize), file_(file), size_(size), progress_(progress),
          onFound_(onFound), failureAllowance_(2 * size), window_(search.set_.blockSize), groupsLeft_(search.groups_),
          piece_(kPiece),
          zeros_(kPiece, 0)
    {
    }

    bool run(const Par2File* own)
    {
        if (blockSize_ <= size_)
            slide();
        if (own && own->length % blockSize_ != 0)
            findShort(own->firstBlock + own->blocks.size() - 1, (own->blocks.size() - 1) * blockSize_);
        findShortAtEnd();
        if (!stopped_)
            advance(size_);
        return !stopped_;
    }

private:
    void slide()
    {
        ForwardReader leaving(file_, size_);
        ForwardReader entering(file_, size_);
        std::uint64_t at = 0;
        std::optional<std::uint32_t> crc = crcOf(0, blockSize_);
        while (crc) {
            const bool found = confirmFull(at, *crc);
            if (stopped_)
                return;
            if (found) {
                at += blockSize_;
                if (!advance(at) || size_ - at < blockSize_)
                    return;
                crc = crcOf(at, blockSize_);
                continue;
            }
            std::uint8_t out = 0;
            std::uint8_t in = 0;
            if (size_ - at == blockSize_ || !leaving.at(at, out) || !entering.at(at + blockSize_, in))
                return;
            crc = window_.roll(*crc, out, in);
            ++at;
            if (at % kStepBytes == 0 && !advance(at))
                return;
        }
    }

    // Whether the window at `at` is a block of the block size not passed on
    // yet. Equal blocks (a file of zeros has many) are passed on together,
    // once; a window equal to blocks passed on is slid over like any other,
    // as the blocks around it may sit a few bytes off the block grid.
    bool confirmFull(std::uint64_t at, std::uint32_t crc)
    {
        if (!(search_.crcFilter_[(crc & 0xffff) >> 6] & (std::uint64_t{1} << (crc & 63))))
            return false;
        const auto byCrc = [](const Candidate& c, std::uint32_t value) { return c.crc < value; };
        const auto first = std::lower_bound(search_.full_.begin(), search_.full_.end(), crc, byCrc);
        if (first == search_.full_.end() || first->crc != crc || spent_ >= failureAllowance_)
            return false;
        std::size_t& groupsLeft = groupsLeft_[static_cast<std::size_t>(first - search_.full_.begin())];
        if (groupsLeft == 0)
            return false;
        const std::optional<Md5Digest> md5 = digestOf(at, blockSize_, 0);
        if (!md5)
            return false;
        auto it = std::lower_bound(first, search_.full_.end(), *md5,
            [crc](const Candidate& c, const Md5Digest& value) { return c.crc == crc && c.md5 < value; });
        if (it == search_.full_.end() || it->crc != crc || it->md5 != *md5) {
            spent_ += blockSize_;
            return false;
        }
        if (!passedOn_.insert(it->block).second) {
            spent_ += blockSize_;
            return false;
        }
        --groupsLeft;
        for (; it != search_.full_.end() && it->crc == crc && it->md5 == *md5; ++it) {
            onFound_(it->block, at);
            // A short last block right behind its file's previous block.
            const std::size_t next = it->block + 1;
            if (next < search_.blocks_.size() && !search_.blocks_[next].firstOfFile
                && search_.blocks_[next].length < blockSize_)
                findShort(next, at + blockSize_);
        }
        return true;
    }

    // A short block at `at`.
    void findShort(std::size_t index, std::uint64_t at)
    {
        const Block& block = search_.blocks_[index];
        if (stopped_ || at > size_ || size_ - at < block.length || spent_ >= failureAllowance_)
            return;
        const std::optional<std::uint32_t> crc = crcOf(at, block.length);
        if (crc && Crc32WithZeros(*crc, blockSize_ - block.length) == block.crc)
            confirmShort(index, at);
    }

    // The short blocks that end the file. Its last bytes padded with zeros
    // to the block size are a window over the file followed by zeros: one
    // window rolled over the longest such tail serves every length.
    void findShortAtEnd()
    {
        std::map<std::uint64_t, std::vector<std::size_t>> byLength;
        for (const std::size_t index : search_.shortBlocks_) {
            if (search_.blocks_[index].length <= size_)
                byLength[search_.blocks_[index].length].push_back(index);
        }
        if (byLength.empty())
            return;
        const std::uint64_t longest = byLength.rbegin()->first;
        std::uint64_t at = size_ - longest;
        const std::optional<std::uint32_t> crc = crcOf(at, longest);
        if (!crc)
            return;
        std::uint32_t padded = Crc32WithZeros(*crc, blockSize_ - longest);
        ForwardReader leaving(file_, size_);
        for (auto it = byLength.rbegin(); it != byLength.rend(); ++it) {
            for (const std::uint64_t start = size_ - it->first; at < start; ++at) {
                std::uint8_t out = 0;
                if (at % kStepBytes == 0 && !advance(counted_))
                    return;
                if (!leaving.at(at, out))
                    return;
                padded = window_.roll(padded, out, 0);
            }
            for (const std::size_t index : it->second) {
                if (padded == search_.blocks_[index].crc && spent_ < failureAllowance_)
                    confirmShort(index, at);
            }
        }
    }

    void confirmShort(std::size_t index, std::uint64_t at)
    {
        const Block& block = search_.blocks_[index];
        const std::uint64_t padding = blockSize_ - block.length;
        if (padding > kHashedPadding) {
            onFound_(index, at);
            return;
        }
        const std::optional<Md5Digest> md5 = digestOf(at, block.length, padding);
        if (md5 && *md5 == *block.md5)
            onFound_(index, at);
        else
            spent_ += block.length;
    }

    // The CRC of `length` bytes at `at`; nothing when unreadable or stopped.
    std::optional<std::uint32_t> crcOf(std::uint64_t at, std::uint64_t length)
    {
        std::uint32_t crc = 0;
        const bool read = readEach(at, length, [&](const char* data, std::size_t n) { crc = Crc32(crc, data, n); });
        return read ? std::optional<std::uint32_t>(crc) : std::nullopt;
    }

    std::optional<Md5Digest> digestOf(std::uint64_t at, std::uint64_t length, std::uint64_t padding)
    {
        Md5 md5;
        if (!readEach(at, length, [&](const char* data, std::size_t n) { md5.update(data, n); }))
            return std::nullopt;
        for (std::uint64_t done = 0; done < padding;) {
            if (progress_.aborted()) {
                stopped_ = true;
                return std::nullopt;
            }
            const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, padding - done));
            md5.update(zeros_.data(), size);
            done += size;
        }
        return md5.finish();
    }

    bool readEach(std::uint64_t at, std::uint64_t length, const std::function<void(const char*, std::size_t)>& use)
    {
        for (std::uint64_t done = 0; done < length;) {
            if (progress_.aborted()) {
                stopped_ = true;
                return false;
            }
            const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, length - done));
            const std::int64_t got = file_.readAt(at + done, piece_.data(), size);
            if (got <= 0)
                return false;
            use(piece_.data(), static_cast<std::size_t>(got));
            done += static_cast<std::uint64_t>(got);
        }
        return true;
    }

    // Counts the bytes up to `at` as done; false when stopped.
    bool advance(std::uint64_t at)
    {
        if (at > counted_) {
            progress_.add(at - counted_);
            counted_ = at;
        }
        if (progress_.aborted())
            stopped_ = true;
        return !stopped_;
    }

    const BlockSearch& search_;
    const std::uint64_t blockSize_;
    platform::BlockFile& file_;
    const std::uint64_t size_;
    CheckProgress& progress_;
    const std::function<void(std::size_t, std::uint64_t)>& onFound_;
    // What confirmations that failed may read, so that crafted CRCs cannot
    // make the search quadratic.
    const std::uint64_t failureAllowance_;
    const Crc32Window window_;
    std::uint64_t spent_ = 0;
    std::vector<std::size_t> groupsLeft_;  // as groups_, less the ones passed on
    std::set<std::size_t> passedOn_;       // the first block of each group of equal blocks passed on
    std::uint64_t counted_ = 0;
    bool stopped_ = false;
    std::vector<char> piece_;
    const std::vector<char> zeros_;
};

bool BlockSearch::search(platform::BlockFile& file, std::uint64_t size, const Par2File* own, CheckProgress& progress,
    const std::function<void(std::size_t block, std::uint64_t offset)>& onFound) const
{
    return Run(*this, file, size, progress, onFound).run(own);
}

}
