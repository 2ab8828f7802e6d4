/*
 * Writes and reads a length-prefixed string block. The encoder picks the shortest prefix that
 * cannot be mistaken for a marker, and the decoder widens the length step by step whenever it
 * meets an all-ones value. The decoder's position lives in `BlockReader`, so each read continues
 * where the last one ended.
 */
#include "settings/password_block.h"

#include "platform/text.h"

namespace quillon::settings {
namespace {

void appendLittleEndian(std::vector<uint8_t>& out, uint64_t number, int bytes)
{
    // Low byte first: 300 in two bytes becomes 0x2C, 0x01.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(number >> (8 * i)));
}

class BlockReader {
public:
    explicit BlockReader(std::span<const uint8_t> block) : block_(block) {}

    bool read(int bytes, uint64_t& number)
    {
        // A read that does not fit changes neither `number` nor the position.
        if (remaining() < static_cast<size_t>(bytes))
            return false;
        number = 0;
        // Runs from the last byte down because that one weighs most: 0x2C, 0x01 gives 0x012C, or
        // 300.
        for (int i = bytes - 1; i >= 0; --i)
            number = (number << 8) | block_[at_ + i];
        at_ += bytes;
        return true;
    }
    size_t remaining() const { return block_.size() - at_; }
    // Does not check bounds: `bytes` must not exceed `remaining()`, which the caller has to test
    // first.
    std::span<const uint8_t> take(size_t bytes)
    {
        auto taken = block_.subspan(at_, bytes);
        at_ += bytes;
        return taken;
    }

private:
    std::span<const uint8_t> block_;
    size_t at_ = 0;
};

// The length after the first 0xFF byte: 16 bits, then 32, then 64 bits,
// each taken when it is not all ones.
bool readLongLength(BlockReader& reader, uint64_t& length)
{
    if (!reader.read(2, length))
        return false;
    if (length < 0xFFFF)
        return true;
    if (!reader.read(4, length))
        return false;
    if (length < 0xFFFFFFFF)
        return true;
    return reader.read(8, length);
}

}

std::vector<uint8_t> EncodePasswordBlock(std::string_view password)
{
    const uint64_t length = password.size();
    std::vector<uint8_t> block;
    if (length < 0xFF) {
        appendLittleEndian(block, length, 1);
    } else {
        block.push_back(0xFF);
        // 0xFFFE is excluded along with 0xFFFF because the decoder takes it as the mark of 16-bit
        // text. A password of 65534 bytes therefore gets the 32-bit length, while one of 300 bytes
        // gets 0xFF, 0x2C, 0x01.
        if (length < 0xFFFE) {
            appendLittleEndian(block, length, 2);
        } else {
            appendLittleEndian(block, 0xFFFF, 2);
            if (length < 0xFFFFFFFF) {
                appendLittleEndian(block, length, 4);
            } else {
                appendLittleEndian(block, 0xFFFFFFFF, 4);
                appendLittleEndian(block, length, 8);
            }
        }
    }
    block.insert(block.end(), password.begin(), password.end());
    return block;
}

std::optional<std::string> DecodePasswordBlock(std::span<const uint8_t> block)
{
    BlockReader reader(block);
    uint64_t length = 0;
    bool utf16 = false;
    if (!reader.read(1, length))
        return std::nullopt;
    if (length == 0xFF) {
        if (!reader.read(2, length))
            return std::nullopt;
        if (length == 0xFFFE) {
            utf16 = true;
            // After the mark the length starts over with a single byte: 0xFF, 0xFE, 0xFF, 0x02
            // announces two units, or four bytes.
            if (!reader.read(1, length))
                return std::nullopt;
            if (length == 0xFF && !readLongLength(reader, length))
                return std::nullopt;
        } else if (length == 0xFFFF) {
            if (!reader.read(4, length) || (length == 0xFFFFFFFF && !reader.read(8, length)))
                return std::nullopt;
        }
    }
    const size_t unit = utf16 ? 2 : 1;
    // Dividing the space left, instead of multiplying the length, keeps a huge announced length
    // from overflowing. Five bytes left hold at most two 16-bit units.
    if (length > reader.remaining() / unit)
        return std::nullopt;
    std::span<const uint8_t> characters = reader.take(static_cast<size_t>(length) * unit);
    if (!utf16)
        return std::string(characters.begin(), characters.end());
    std::u16string text;
    for (size_t i = 0; i < characters.size(); i += 2)
        text += static_cast<char16_t>(characters[i] | (characters[i + 1] << 8));
    return platform::toUtf8(text);
}

}
