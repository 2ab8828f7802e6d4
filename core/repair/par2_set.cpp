/*
 * Gathers one PAR2 recovery set from files whose packets may be damaged, repeated or out of order.
 * PacketScan walks a file, checks the packets it needs by MD5 and hands them to a FoundPackets,
 * which the scans of all files share. Assemble then picks the main packet and joins the others to
 * it by set id and file id, so it can run only on what the scans have already gathered.
 * ReadPar2Set scans every file it can open before assembling; ReadPar2Description assembles after
 * each file and stops at the first complete set.
 */
#include "core/repair/par2_set.h"

#include "core/repair/target_names.h"
#include "platform/block_file.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string_view>

namespace quillon::repair {
namespace {

// The lengths are given because these strings hold zero bytes: without them a string_view would
// end at the first zero, and "PAR2" alone would match.
constexpr std::string_view kMagic{"PAR2\0PKT", 8};
constexpr std::string_view kMainType{"PAR 2.0\0Main\0\0\0\0", 16};
constexpr std::string_view kFileDescType{"PAR 2.0\0FileDesc", 16};
constexpr std::string_view kBlockChecksType{"PAR 2.0\0IFSC\0\0\0\0", 16};
constexpr std::string_view kRecoveryType{"PAR 2.0\0RecvSlic", 16};
// Packet header: magic at 0, length at 8, packet MD5 at 16, set id at 32, type at 48; the body
// starts at 64.
constexpr std::size_t kHeaderSize = 64;
constexpr std::size_t kPiece = 1 << 20;

// The bodies a packet of each needed type may have; others are not believed
// and not read.
constexpr std::uint64_t kMainBodyMax = 12 + 16ull * 65536;
// File id, MD5 and MD5 of the first bytes take 16 bytes each and the length 8, which makes 56; the
// name fills the rest.
constexpr std::uint64_t kFileDescBodyMax = 56 + 65536;
constexpr std::uint64_t kBlockChecksBodyMax = 16 + 20ull * kPar2MaxBlocks;
constexpr std::uint64_t kRecoveryBodyMax = 4 + kPar2MaxBlockSize;
// What a recovery block's place costs to keep, counted against the budget.
constexpr std::uint64_t kRecoveryEntryCost = 64;

// Built byte by byte, so neither the alignment of `p` nor the host's byte order matters. The cast
// to unsigned keeps bytes of 0x80 and above from spreading their sign: the bytes 00 01 and six
// zeros give 256.
std::uint64_t Le64(const char* p)
{
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(p[i]);
    return v;
}

std::uint32_t Le32(const char* p)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(p[i]);
    return v;
}

Md5Digest DigestAt(const char* p)
{
    Md5Digest d;
    std::memcpy(d.data(), p, d.size());
    return d;
}

enum class PacketType { Main, FileDesc, BlockChecks, Recovery, Other };

PacketType TypeOf(std::string_view type)
{
    if (type == kMainType)
        return PacketType::Main;
    if (type == kFileDescType)
        return PacketType::FileDesc;
    if (type == kBlockChecksType)
        return PacketType::BlockChecks;
    if (type == kRecoveryType)
        return PacketType::Recovery;
    return PacketType::Other;
}

// Assemble reads bodies at fixed offsets without checking their size again, so these minimums are
// what keeps it in bounds. Each minimum is tested before its subtraction, which would wrap
// otherwise. A main body of 44 bytes passes: 12 plus two file ids of 16.
bool BodyFits(PacketType type, std::uint64_t body)
{
    switch (type) {
    case PacketType::Main: return body >= 12 && body <= kMainBodyMax && (body - 12) % 16 == 0;
    case PacketType::FileDesc: return body >= 56 && body <= kFileDescBodyMax;
    case PacketType::BlockChecks: return body >= 16 && body <= kBlockChecksBodyMax && (body - 16) % 20 == 0;
    case PacketType::Recovery: return body > 4 && body <= kRecoveryBodyMax;
    case PacketType::Other: return false;
    }
    return false;
}

// A packet that describes a set, its body kept.
struct KeptPacket {
    Md5Digest setId{};
    PacketType type = PacketType::Other;
    std::string body;
};

// Only the place of a recovery block is kept; its data stays on disk.
struct FoundRecovery {
    Md5Digest setId{};
    std::uint32_t exponent = 0;
    // Index into the list of paths given to the reader.
    std::size_t file = 0;
    std::uint64_t offset = 0;
    // Compared with the block size only in Assemble, since the main packet that gives it may come
    // later.
    std::uint64_t size = 0;
};

// What the files hold of use, each packet once, within the memory budget.
struct FoundPackets {
    std::vector<KeptPacket> kept;
    // Set id, type byte and, except for main packets, the file id that opens the body.
    std::set<std::string> keptKeys;
    std::vector<FoundRecovery> recovery;
    std::set<std::pair<Md5Digest, std::uint32_t>> recoveryKeys;
    std::uint64_t memory = 0;
    bool overBudget = false;

    void keep(KeptPacket packet)
    {
        // Every volume repeats the description: one copy serves.
        std::string key(reinterpret_cast<const char*>(packet.setId.data()), packet.setId.size());
        key += static_cast<char>(packet.type);
        // A main body opens with the block size, not a file id, and a set needs just one main
        // packet, so set id and type are key enough.
        if (packet.type != PacketType::Main)
            key.append(packet.body, 0, 16);
        if (keptKeys.count(key))
            return;
        // The key is charged along with the body: a file description of 70 bytes has a key of 33
        // and costs 136. Spending comes before the insertions, so a refused packet is not
        // recorded.
        if (!spend(packet.body.size() + 2 * key.size()))
            return;
        keptKeys.insert(std::move(key));
        kept.push_back(std::move(packet));
    }

    void keep(const FoundRecovery& found)
    {
        // The key goes in first, so a repeated exponent of the same set ends here and costs
        // nothing.
        if (!recoveryKeys.emplace(found.setId, found.exponent).second || !spend(kRecoveryEntryCost))
            return;
        recovery.push_back(found);
    }

    // `memory` never passes the limit, and a refusal leaves it unchanged. `overBudget` stays set
    // once raised; the readers look at it after each file and give up the whole reading.
    bool spend(std::uint64_t bytes)
    {
        if (memory + bytes > kPar2PacketMemory) {
            overBudget = true;
            return false;
        }
        memory += bytes;
        return true;
    }
};

// One forward pass over a PAR2 file. Packet starts are found through one
// window that moves only forward; a packet is read only when its type is
// one the set needs and its length fits both the type and the file. A
// stretch whose packet proved damaged may hold the real packets after it,
// so it is read again, but only within an allowance of twice the file:
// crafted headers cannot make the pass quadratic.
class PacketScan {
public:
    PacketScan(platform::BlockFile& file, std::uint64_t size, std::size_t index, CheckProgress& progress,
        FoundPackets& found, bool skipRecovery)
        : file_(file), size_(size), index_(index), progress_(progress), found_(found),
          allowance_(2 * size + (16u << 20)), skipRecovery_(skipRecovery)
    {
    }

    // False when aborted.
    bool run()
    {
        std::uint64_t at = 0;
        while (!aborted_) {
            const std::optional<std::uint64_t> start = find(at);
            if (!start || aborted_)
                break;
            const std::uint64_t length = take(*start);
            // After a whole packet the search goes on at its end. After a rejected one it moves
            // only past the magic: a damaged packet at 1000 with length 5000 resumes at 1008, not
            // 6000, so packets inside that stretch can still be found.
            at = *start + (length ? length : kMagic.size());
            count(at);
        }
        count(size_);
        return !aborted_;
    }

private:
    // The first packet start at or after `from`.
    std::optional<std::uint64_t> find(std::uint64_t from)
    {
        for (;;) {
            // The first test keeps the subtraction from wrapping.
            if (from > size_ || size_ - from < kMagic.size())
                return std::nullopt;
            if (from < windowStart_ || from + kMagic.size() > windowStart_ + window_.size()) {
                if (!fill(from))
                    return std::nullopt;
            }
            const std::string_view view(window_.data() + (from - windowStart_), window_.size() - (from - windowStart_));
            const std::size_t at = view.find(kMagic);
            if (at != std::string_view::npos)
                return from + at;
            if (progress_.aborted()) {
                aborted_ = true;
                return std::nullopt;
            }
            // A start cut by the window's end is found in the next one.
            from = windowStart_ + window_.size() - (kMagic.size() - 1);
            // At the end of the file only the seven bytes carried over are left; fill then returns
            // false, which ends the search instead of repeating it.
            if (!fill(from))
                return std::nullopt;
        }
    }

    bool fill(std::uint64_t from)
    {
        window_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, size_ - from)));
        windowStart_ = from;
        // A read error ends the scan of this file just as its end does; packets found before it
        // stay. The window is emptied so that no half-read bytes are searched.
        if (!readFully(from, window_.data(), window_.size())) {
            window_.clear();
            return false;
        }
        return window_.size() >= kMagic.size();
    }

    // A read may return less than asked, so it is repeated until `size` bytes are in. Zero counts
    // as failure too: the file is then shorter than when it was measured.
    bool readFully(std::uint64_t offset, char* into, std::size_t size)
    {
        std::size_t done = 0;
        while (done < size) {
            const std::int64_t got = file_.readAt(offset + done, into + done, size - done);
            if (got <= 0)
                return false;
            done += static_cast<std::size_t>(got);
        }
        return true;
    }

    // The packet's length when it is whole and of use, else 0.
    std::uint64_t take(std::uint64_t start)
    {
        char header[kHeaderSize];
        if (size_ - start < kHeaderSize)
            return 0;
        // The window holds the header as a rule; a read only at its end.
        if (start >= windowStart_ && start + kHeaderSize <= windowStart_ + window_.size())
            std::memcpy(header, window_.data() + (start - windowStart_), kHeaderSize);
        else if (!readFully(start, header, kHeaderSize))
            return 0;
        const std::uint64_t length = Le64(header + 8);
        // A length past the end of the file is a lie or a cut: not read.
        if (length < kHeaderSize || length % 4 != 0 || length > size_ - start)
            return 0;
        const PacketType type = TypeOf(std::string_view(header + 48, 16));
        // The length counts the header, and the test above keeps this from wrapping. A recovery
        // packet with a block of 1048576 bytes has length 1048644 and body 1048580, the first 4
        // bytes being the exponent.
        const std::uint64_t bodySize = length - kHeaderSize;
        if (!BodyFits(type, bodySize))
            return 0;
        // The description alone is wanted: recovery data is passed over unread.
        if (type == PacketType::Recovery && skipRecovery_)
            return length;
        // The first reading of a stretch is free; only a packet that starts inside one already
        // found damaged is held to the allowance.
        const bool again = start < damagedEnd_;
        if (again && reread_ + length > allowance_)
            return 0;

        // The packet's MD5 covers everything from the set id on; magic, length and the MD5 itself
        // are left out.
        Md5 md5;
        md5.update(header + 32, kHeaderSize - 32);
        KeptPacket packet{DigestAt(header + 32), type, {}};
        const bool keep = type != PacketType::Recovery;
        if (keep)
            packet.body.reserve(static_cast<std::size_t>(bodySize));
        std::uint32_t exponent = 0;
        piece_.resize(kPiece);
        // Recovery bodies can be far larger than memory, so they are hashed piece by piece and
        // dropped. BodyFits demands more than 4 bytes, so the first piece always holds the whole
        // exponent.
        for (std::uint64_t done = 0; done < bodySize;) {
            const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, bodySize - done));
            if (!readFully(start + kHeaderSize + done, piece_.data(), take))
                return damaged(start, length, again);
            md5.update(piece_.data(), take);
            if (keep)
                packet.body.append(piece_.data(), take);
            else if (done == 0)
                exponent = Le32(piece_.data());
            done += take;
            if (progress_.aborted()) {
                aborted_ = true;
                // The 0 is not taken for damage here: run stops on `aborted_` before it searches
                // again.
                return 0;
            }
        }
        // Nothing is recorded before this test, so Assemble sees only packets whose MD5 matched.
        if (md5.finish() != DigestAt(header + 16))
            return damaged(start, length, again);
        if (keep)
            found_.keep(std::move(packet));
        else
            found_.keep(FoundRecovery{packet.setId, exponent, index_, start + kHeaderSize + 4, bodySize - 4});
        return length;
    }

    std::uint64_t damaged(std::uint64_t start, std::uint64_t length, bool again)
    {
        // Only rereads that fail are charged. One that succeeds is jumped over by run, so its
        // bytes are not read again.
        if (again)
            reread_ += length;
        // A damaged packet may lie inside a longer one: with 1000 to 6000 already marked, one
        // ending at 2500 must not pull the mark back.
        damagedEnd_ = std::max(damagedEnd_, start + length);
        return 0;
    }

    // Adds only the growth beyond `counted_`, so bytes read twice are reported once and a file
    // adds up to its size, with recovery data passed over counted as done.
    void count(std::uint64_t upTo)
    {
        upTo = std::min(upTo, size_);
        if (upTo > counted_) {
            progress_.add(upTo - counted_);
            counted_ = upTo;
        }
    }

    platform::BlockFile& file_;
    const std::uint64_t size_;
    const std::size_t index_;
    CheckProgress& progress_;
    FoundPackets& found_;
    // Bytes that failed rereads may cost in this file: twice its size plus 16 MiB, so 216 MiB for
    // a file of 100 MiB.
    const std::uint64_t allowance_;
    const bool skipRecovery_;
    // The bytes of the file from `windowStart_` on; empty before the first fill and after a failed
    // one.
    std::string window_;
    std::uint64_t windowStart_ = 0;
    std::string piece_;
    std::uint64_t damagedEnd_ = 0;
    std::uint64_t reread_ = 0;
    std::uint64_t counted_ = 0;
    bool aborted_ = false;
};

// A file is described by two packets that may come in either order; each flag tells that its
// packet has been used, and later copies are ignored.
struct FileDescription {
    Par2File file;
    bool described = false;
    bool checked = false;
};

Par2SetReading NoSet(std::string failure)
{
    return {Par2Reading::NoSet, std::nullopt, std::move(failure)};
}

// The blocks a file of that length takes, without wrapping near 2^64.
std::uint64_t BlocksOf(std::uint64_t length, std::uint64_t blockSize)
{
    // 10 bytes in blocks of 4 take 2 + 1 = 3 blocks, and an empty file takes none.
    return length / blockSize + (length % blockSize != 0 ? 1 : 0);
}

// Leaves `found` untouched, so it can be called again as more files are read. An inconsistency
// gives NoSet with its reason, never a partial set.
Par2SetReading Assemble(const FoundPackets& found, const std::vector<std::string>& paths)
{
    const KeptPacket* main = nullptr;
    for (const KeptPacket& packet : found.kept) {
        if (packet.type != PacketType::Main)
            continue;
        // The set is named by its main packet's MD5.
        if (Md5Of(packet.body.data(), packet.body.size()) != packet.setId)
            continue;
        if (main && main->setId != packet.setId)
            return NoSet("the PAR2 files belong to more than one recovery set");
        main = &packet;
    }
    if (!main)
        return NoSet("no readable main packet in the PAR2 files");
    const std::string& body = main->body;
    Par2Set set;
    set.blockSize = Le64(body.data());
    const std::uint32_t fileCount = Le32(body.data() + 8);
    // Must come before BlocksOf, which divides by the block size.
    if (set.blockSize == 0 || set.blockSize % 4 != 0 || set.blockSize > kPar2MaxBlockSize)
        return NoSet("the PAR2 block size is not valid: " + std::to_string(set.blockSize));
    // The body may list more ids than the count: PAR2 puts files outside the recovery set after
    // the counted ones, and those are left out.
    if (fileCount > (body.size() - 12) / 16)
        return NoSet("the PAR2 main packet is not valid");

    std::map<Md5Digest, FileDescription> described;
    // The main packet's order decides how blocks are numbered; the map sorts by id and would lose
    // it.
    std::vector<Md5Digest> order;
    for (std::uint32_t i = 0; i < fileCount; ++i) {
        order.push_back(DigestAt(body.data() + 12 + 16 * i));
        if (!described.try_emplace(order.back()).second)
            return NoSet("the PAR2 main packet names a file twice");
    }
    for (const KeptPacket& packet : found.kept) {
        if (packet.setId != main->setId)
            continue;
        if (packet.type == PacketType::FileDesc) {
            auto it = described.find(DigestAt(packet.body.data()));
            if (it == described.end() || it->second.described)
                continue;
            Par2File& file = it->second.file;
            file.md5 = DigestAt(packet.body.data() + 16);
            file.md5FirstBytes = DigestAt(packet.body.data() + 32);
            file.length = Le64(packet.body.data() + 48);
            file.name = packet.body.substr(56);
            // PAR2 pads names with zero bytes to a multiple of 4, so the name ends at the first
            // zero: a name of 7 characters is stored in 8 bytes.
            file.name.erase(std::find(file.name.begin(), file.name.end(), '\0'), file.name.end());
            it->second.described = true;
        } else if (packet.type == PacketType::BlockChecks) {
            auto it = described.find(DigestAt(packet.body.data()));
            if (it == described.end() || it->second.checked)
                continue;
            std::vector<Par2BlockCheck>& blocks = it->second.file.blocks;
            blocks.reserve((packet.body.size() - 16) / 20);
            // A body of 56 bytes gives two blocks, read at 16 and 36.
            for (std::size_t at = 16; at + 20 <= packet.body.size(); at += 20)
                blocks.push_back({DigestAt(packet.body.data() + at), Le32(packet.body.data() + at + 16)});
            it->second.checked = true;
        }
    }

    for (const Md5Digest& id : order) {
        FileDescription& entry = described[id];
        // An empty file has no blocks to check: some creators give it no
        // checksum packet.
        if (!entry.described || (!entry.checked && entry.file.length != 0))
            return NoSet("the PAR2 files lack the description of a file of the set");
        if (entry.file.blocks.size() != BlocksOf(entry.file.length, set.blockSize))
            return NoSet("the PAR2 block checksums of " + entry.file.name + " do not match its length");
        // Written as a subtraction that cannot wrap, since `blockCount` never exceeds the maximum.
        // With 32000 blocks numbered, a file of 768 still fits and one of 769 does not.
        if (entry.file.blocks.size() > kPar2MaxBlocks - set.blockCount)
            return NoSet("the PAR2 set has more blocks than PAR2 can number");
        // Files of 3 and 5 blocks start at 0 and 3, and the count ends at 8.
        entry.file.firstBlock = set.blockCount;
        set.blockCount += entry.file.blocks.size();
        // Empties the map's entry; each id occurs once in `order`, so it is not needed again.
        set.files.push_back(std::move(entry.file));
    }
    std::map<std::uint32_t, Par2RecoveryBlock> recovery;
    for (const FoundRecovery& block : found.recovery) {
        // Blocks of another set or size are passed over without failing the set. Powers in PAR2's
        // 16-bit field repeat after 65535, so that exponent would only duplicate 0.
        if (block.setId == main->setId && block.size == set.blockSize && block.exponent < 65535)
            recovery.try_emplace(block.exponent, Par2RecoveryBlock{block.exponent, paths[block.file], block.offset});
    }
    // The map hands the blocks over in ascending order of exponent.
    for (auto& [exponent, block] : recovery)
        set.recovery.push_back(std::move(block));
    return {Par2Reading::Read, std::move(set), {}};
}

}

Par2SetReading ReadPar2Set(const std::vector<std::string>& paths, CheckProgress& progress)
{
    FoundPackets found;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        platform::BlockFile file = platform::BlockFile::OpenSource(paths[i]);
        const std::optional<std::uint64_t> size = SizeOfFile(paths[i]);
        // A file that cannot be opened or measured is skipped; the others may still hold the whole
        // set.
        if (!file.isOpen() || !size)
            continue;
        if (!PacketScan(file, *size, i, progress, found, false).run())
            return {Par2Reading::Aborted, std::nullopt, {}};
        if (found.overBudget)
            return {Par2Reading::Refused, std::nullopt, "the PAR2 files need more memory than it may take"};
    }
    return Assemble(found, paths);
}

Par2SetReading ReadPar2Description(const std::vector<std::string>& paths, CheckProgress& progress)
{
    std::vector<std::pair<std::uint64_t, std::size_t>> bySize;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (const std::optional<std::uint64_t> size = SizeOfFile(paths[i]))
            bySize.emplace_back(*size, i);
    }
    // Files of equal size keep the order they were given in, as the index is the second key.
    std::sort(bySize.begin(), bySize.end());
    FoundPackets found;
    Par2SetReading reading = NoSet("no readable main packet in the PAR2 files");
    for (const auto& [size, i] : bySize) {
        platform::BlockFile file = platform::BlockFile::OpenSource(paths[i]);
        if (!file.isOpen())
            continue;
        if (!PacketScan(file, size, i, progress, found, true).run())
            return {Par2Reading::Aborted, std::nullopt, {}};
        if (found.overBudget)
            return {Par2Reading::Refused, std::nullopt, "the PAR2 files need more memory than it may take"};
        // `found` carries over from file to file, so a description split among several is
        // completed step by step. If it never is, the failure of the last attempt is returned.
        reading = Assemble(found, paths);
        if (reading.outcome == Par2Reading::Read)
            return reading;
    }
    return reading;
}

}
