#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::settings {

// The plaintext of a stored password, in the string layout of the MFC
// serialisation archive: a length prefix, then the characters, no NUL.
// The prefix for L characters is one byte L when L < 255; 0xFF and L as
// 16 bits when L < 0xFFFE; 0xFF, 0xFFFF and L as 32 bits when L < 0xFFFFFFFF;
// beyond that 0xFF, 0xFFFF, 0xFFFFFFFF and L as 64 bits (all little-endian).
// Written in the 8-bit form; the bytes are the UTF-8 text.
std::vector<uint8_t> EncodePasswordBlock(std::string_view password);

// Reads one string from the start of a block. Besides the 8-bit form it
// takes the 16-bit one (the prefix starts 0xFF, 0xFE, 0xFF, then the length
// as above in UTF-16 units), whose text becomes UTF-8. Nothing when the
// block ends before the prefix or the characters it announces; bytes after
// the string are ignored.
std::optional<std::string> DecodePasswordBlock(std::span<const uint8_t> block);

}
