#pragma once

#include "core/rar/rar_header_reader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillon {

// A plain RAR 5 header as the tests' own walk sees it.
struct Rar5Header {
    std::uint64_t start = 0;
    std::uint64_t headerBytes = 0;
    std::uint64_t type = 0;
    std::uint64_t dataBytes = 0;
};

// The headers of a RAR 5 archive in order, up to the end header or the
// encryption header (included), or where the bytes end.
inline std::vector<Rar5Header> Rar5Headers(const std::string& b)
{
    const auto vint = [&b](std::uint64_t& at) {
        rar::HeaderReader reader(b, static_cast<std::size_t>(at));
        const std::optional<std::uint64_t> value = reader.vint();
        at = reader.at();
        return value.value_or(0);
    };
    std::vector<Rar5Header> headers;
    for (std::uint64_t at = 8; at + 7 <= b.size();) {
        std::uint64_t p = at + 4;
        const std::uint64_t size = vint(p);
        Rar5Header header;
        header.start = at;
        header.headerBytes = p - at + size;
        header.type = vint(p);
        const std::uint64_t flags = vint(p);
        if (flags & 1)
            vint(p);
        header.dataBytes = (flags & 2) ? vint(p) : 0;
        headers.push_back(header);
        if (header.type == 4 || header.type == 5)
            break;
        at += header.headerBytes + header.dataBytes;
    }
    return headers;
}

}
