#include "core/repair/par2_set.h"

#include "platform/block_file.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>

namespace quillon::repair {
namespace {

constexpr std::string_view kMagic{"PAR2\0PKT", 8};
constexpr std::string_view kMainType{"PAR 2.0\0Main\0\0\0\0", 16};
constexpr std::string_view kFileDescType{"PAR 2.0\0FileDesc", 16};
constexpr std::string_view kBlockChecksType{"PAR 2.0\0IFSC\0\0\0\0", 16};
constexpr std::string_view kRecoveryType{"PAR 2.0\0RecvSlic", 16};
constexpr std::size_t kHeaderSize = 64;
constexpr std::size_t kChunk = 1 << 20;
// Packets other than recovery blocks are small; a larger one is not believed.
constexpr std::uint64_t kMaxKeptPacket = 64ull << 20;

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

struct Packet {
    Md5Digest setId;
    std::string type;
    std::string body;  // empty for recovery blocks
    std::uint32_t exponent = 0;
    std::uint64_t dataOffset = 0;
    std::uint64_t dataSize = 0;
    std::string path;
};

class PacketReader {
public:
    PacketReader(const std::string& path, CheckProgress& progress)
        : path_(path), file_(platform::BlockFile::OpenSource(path)), progress_(progress)
    {
    }

    bool opened() const { return file_.isOpen(); }
    bool aborted() const { return aborted_; }

    // The packets of the file in order; a damaged stretch is skipped up to
    // the next packet start.
    std::vector<Packet> readAll()
    {
        std::vector<Packet> packets;
        std::uint64_t offset = 0;
        while (!aborted_) {
            std::optional<std::uint64_t> start = findMagic(offset);
            if (!start)
                break;
            std::uint64_t length = 0;
            if (auto packet = readPacket(*start, length)) {
                packets.push_back(std::move(*packet));
                offset = *start + length;
            } else {
                offset = *start + 1;
            }
        }
        return packets;
    }

private:
    std::optional<std::uint64_t> findMagic(std::uint64_t from)
    {
        // Packets follow each other; only a damaged stretch needs a search.
        char start[kMagic.size()];
        if (file_.readAt(from, start, sizeof start) == static_cast<std::int64_t>(sizeof start)
            && std::string_view(start, sizeof start) == kMagic)
            return from;
        std::string buffer(kChunk + kMagic.size(), '\0');
        for (;;) {
            const std::int64_t got = file_.readAt(from, buffer.data(), buffer.size());
            if (got < static_cast<std::int64_t>(kMagic.size()))
                return std::nullopt;
            const std::string_view view(buffer.data(), static_cast<std::size_t>(got));
            const std::size_t at = view.find(kMagic);
            if (at != std::string_view::npos)
                return from + at;
            from += static_cast<std::uint64_t>(got) - (kMagic.size() - 1);
        }
    }

    std::optional<Packet> readPacket(std::uint64_t start, std::uint64_t& length)
    {
        char header[kHeaderSize];
        if (file_.readAt(start, header, kHeaderSize) != static_cast<std::int64_t>(kHeaderSize))
            return std::nullopt;
        length = Le64(header + 8);
        if (length < kHeaderSize || length % 4 != 0)
            return std::nullopt;
        Packet packet;
        packet.setId = DigestAt(header + 32);
        packet.type.assign(header + 48, 16);
        packet.path = path_;
        const bool recovery = packet.type == kRecoveryType;
        const std::uint64_t bodySize = length - kHeaderSize;
        if (!recovery && bodySize > kMaxKeptPacket)
            return std::nullopt;
        if (recovery && bodySize < 4)
            return std::nullopt;

        progress_.add(kHeaderSize);
        Md5 md5;
        md5.update(header + 32, kHeaderSize - 32);
        std::string chunk;
        for (std::uint64_t done = 0; done < bodySize;) {
            const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, bodySize - done));
            chunk.resize(take);
            if (file_.readAt(start + kHeaderSize + done, chunk.data(), take) != static_cast<std::int64_t>(take))
                return std::nullopt;
            md5.update(chunk.data(), take);
            if (!recovery)
                packet.body += chunk;
            else if (done == 0)
                packet.exponent = Le32(chunk.data());
            done += take;
            progress_.add(take);
            if (progress_.aborted()) {
                aborted_ = true;
                return std::nullopt;
            }
        }
        if (md5.finish() != DigestAt(header + 16))
            return std::nullopt;
        if (recovery) {
            packet.dataOffset = start + kHeaderSize + 4;
            packet.dataSize = bodySize - 4;
        }
        return packet;
    }

    std::string path_;
    platform::BlockFile file_;
    CheckProgress& progress_;
    bool aborted_ = false;
};

struct FileDescription {
    Par2File file;
    bool described = false;
    bool checked = false;
};

}

Par2SetReading ReadPar2Set(const std::vector<std::string>& paths, CheckProgress& progress)
{
    Par2SetReading reading;
    std::vector<Packet> packets;
    for (const std::string& path : paths) {
        PacketReader reader(path, progress);
        if (!reader.opened())
            continue;
        std::vector<Packet> more = reader.readAll();
        if (reader.aborted()) {
            reading.aborted = true;
            return reading;
        }
        std::move(more.begin(), more.end(), std::back_inserter(packets));
    }

    const Packet* main = nullptr;
    for (const Packet& packet : packets) {
        if (packet.type != kMainType || Md5Of(packet.body.data(), packet.body.size()) != packet.setId)
            continue;
        if (main && main->setId != packet.setId) {
            reading.failure = "the PAR2 files belong to more than one recovery set";
            return reading;
        }
        main = &packet;
    }
    if (!main) {
        reading.failure = "no readable main packet in the PAR2 files";
        return reading;
    }
    const std::string& body = main->body;
    if (body.size() < 12) {
        reading.failure = "the PAR2 main packet is cut short";
        return reading;
    }
    Par2Set set;
    set.blockSize = Le64(body.data());
    const std::uint32_t fileCount = Le32(body.data() + 8);
    if (set.blockSize == 0 || set.blockSize % 4 != 0 || body.size() < 12 + 16ull * fileCount) {
        reading.failure = "the PAR2 main packet is not valid";
        return reading;
    }

    std::map<Md5Digest, FileDescription> described;
    std::vector<Md5Digest> order;
    for (std::uint32_t i = 0; i < fileCount; ++i) {
        order.push_back(DigestAt(body.data() + 12 + 16 * i));
        described[order.back()];
    }
    std::map<std::uint32_t, Par2RecoveryBlock> recovery;
    for (const Packet& packet : packets) {
        if (packet.setId != main->setId)
            continue;
        if (packet.type == kFileDescType && packet.body.size() >= 56) {
            auto it = described.find(DigestAt(packet.body.data()));
            if (it == described.end() || it->second.described)
                continue;
            Par2File& file = it->second.file;
            file.md5 = DigestAt(packet.body.data() + 16);
            file.md5FirstBytes = DigestAt(packet.body.data() + 32);
            file.length = Le64(packet.body.data() + 48);
            file.name = packet.body.substr(56);
            file.name.erase(std::find(file.name.begin(), file.name.end(), '\0'), file.name.end());
            it->second.described = true;
        } else if (packet.type == kBlockChecksType && packet.body.size() >= 16) {
            auto it = described.find(DigestAt(packet.body.data()));
            if (it == described.end() || it->second.checked)
                continue;
            std::vector<Par2BlockCheck>& blocks = it->second.file.blocks;
            for (std::size_t at = 16; at + 20 <= packet.body.size(); at += 20)
                blocks.push_back({DigestAt(packet.body.data() + at), Le32(packet.body.data() + at + 16)});
            it->second.checked = true;
        } else if (packet.type == kRecoveryType && packet.dataSize == set.blockSize && packet.exponent < 65535) {
            recovery.try_emplace(packet.exponent, Par2RecoveryBlock{packet.exponent, packet.path, packet.dataOffset});
        }
    }

    for (const Md5Digest& id : order) {
        FileDescription& entry = described[id];
        if (!entry.described || !entry.checked) {
            reading.failure = "the PAR2 files lack the description of a file of the set";
            return reading;
        }
        const std::uint64_t blocks = (entry.file.length + set.blockSize - 1) / set.blockSize;
        if (entry.file.blocks.size() != blocks) {
            reading.failure = "the PAR2 block checksums of " + entry.file.name + " do not match its length";
            return reading;
        }
        entry.file.firstBlock = set.blockCount;
        set.blockCount += entry.file.blocks.size();
        if (set.blockCount > kPar2MaxBlocks) {
            reading.failure = "the PAR2 set has more blocks than PAR2 can number";
            return reading;
        }
        set.files.push_back(std::move(entry.file));
    }
    for (auto& [exponent, block] : recovery)
        set.recovery.push_back(std::move(block));
    reading.set = std::move(set);
    return reading;
}

}
