// PAR2 packets made by hand, each with the checksum the format asks for, so
// that a crafted set reads as a set and only the lie it carries is tested.
#pragma once

#include "core/crc32.h"
#include "core/repair/md5.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::test {

inline constexpr std::string_view kMainType{"PAR 2.0\0Main\0\0\0\0", 16};
inline constexpr std::string_view kFileDescType{"PAR 2.0\0FileDesc", 16};
inline constexpr std::string_view kBlockChecksType{"PAR 2.0\0IFSC\0\0\0\0", 16};
inline constexpr std::string_view kRecoveryType{"PAR 2.0\0RecvSlic", 16};
inline constexpr std::string_view kCreatorType{"PAR 2.0\0Creator\0", 16};

inline std::string Le(std::uint64_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

inline std::string DigestText(const repair::Md5Digest& digest)
{
    return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

inline std::string Md5Text(std::string_view bytes)
{
    return DigestText(repair::Md5Of(bytes.data(), bytes.size()));
}

// A packet with its length and MD5 right; the body padded to 4 bytes.
inline std::string Par2Packet(std::string_view setId, std::string_view type, std::string body)
{
    body.resize((body.size() + 3) / 4 * 4, '\0');
    const std::string hashed = std::string(setId) + std::string(type) + body;
    return std::string("PAR2\0PKT", 8) + Le(64 + body.size(), 8) + Md5Text(hashed) + hashed;
}

// A header alone that claims `length` bytes.
inline std::string Par2Header(std::uint64_t length, std::string_view type)
{
    return std::string("PAR2\0PKT", 8) + Le(length, 8) + std::string(32, 'x') + std::string(type);
}

class Par2Craft {
public:
    explicit Par2Craft(std::uint64_t blockSize) : blockSize_(blockSize) {}

    struct File {
        std::string name;
        std::string data;
        std::uint64_t length = 0;  // as declared
        std::optional<std::size_t> blockChecks;  // entries in its block checks, when not as many as its data has
    };

    // A file of the set, declared with its own length unless told otherwise.
    void add(std::string name, std::string data, std::optional<std::uint64_t> length = {},
        std::optional<std::size_t> blockChecks = {})
    {
        const std::uint64_t declared = length.value_or(data.size());
        files_.push_back({std::move(name), std::move(data), declared, blockChecks});
    }

    std::string fileId(const File& file) const
    {
        const std::string first = file.data.substr(0, 16384);
        return Md5Text(Md5Text(first) + Le(file.length, 8) + file.name);
    }

    std::string mainBody() const
    {
        std::string body = Le(blockSize_, 8) + Le(files_.size(), 4);
        for (const File& file : files_)
            body += fileId(file);
        return body;
    }

    std::string setId() const { return Md5Text(mainBody()); }

    // The main packet and each file's description and block checks.
    std::string index() const
    {
        std::string out = Par2Packet(setId(), kMainType, mainBody());
        for (const File& file : files_) {
            const std::string id = fileId(file);
            out += Par2Packet(setId(), kFileDescType,
                id + Md5Text(file.data) + Md5Text(file.data.substr(0, 16384)) + Le(file.length, 8) + file.name);
            std::string checks = id;
            const std::size_t blocks = file.blockChecks.value_or(
                static_cast<std::size_t>((file.data.size() + blockSize_ - 1) / blockSize_));
            for (std::size_t b = 0; b < blocks; ++b) {
                std::string block = b * blockSize_ < file.data.size() ? file.data.substr(b * blockSize_, blockSize_) : "";
                // Sums of huge blocks are not worked out: such a set is refused or damaged first.
                if (blockSize_ <= (1u << 20))
                    block.resize(blockSize_, '\0');
                checks += Md5Text(block) + Le(Crc32(block), 4);
            }
            out += Par2Packet(setId(), kBlockChecksType, checks);
        }
        return out;
    }

private:
    std::uint64_t blockSize_;
    std::vector<File> files_;
};

}
