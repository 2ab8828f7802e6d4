#pragma once

#include "platform/block_file.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// Reads an archive's own records at their places, through one block kept
// from read to read: the records a check walks lie close together.
class ZipRecordReader {
public:
    explicit ZipRecordReader(std::string_view path);

    bool isOpen() const { return open_; }
    std::uint64_t size() const { return size_; }
    // `count` bytes from `offset`; false when the file ends before them or
    // cannot be read.
    bool Read(std::uint64_t offset, std::size_t count, std::string& bytes);

private:
    platform::BlockFile file_;
    bool open_ = false;
    std::uint64_t size_ = 0;
    std::string block_;
    std::uint64_t blockStart_ = 0;
};

// The little-endian number of `size` bytes at `at`.
std::uint64_t LittleEndian(std::string_view bytes, std::size_t at, int size);

// An end record as a reader may take it, with the Zip64 end record its
// locator names.
struct ZipEndRecord {
    std::uint64_t offset = 0;
    std::string classic;  // the 22 fixed bytes
    std::string zip64;    // the Zip64 end record's 56 fixed bytes; empty without one
    // What a reader takes: the Zip64 record's values when there is one.
    std::uint64_t entries = 0;
    std::uint64_t centralSize = 0;
    std::uint64_t centralOffset = 0;
};

// Every end record a reader could take: each signature in the last 64 KB
// whose comment fits in the file. Bytes may follow the archive, so the
// archive's own record need not be the last one, and a reader picks among
// them: whatever is judged must be judged on each.
std::vector<ZipEndRecord> FindZipEndRecords(ZipRecordReader& reader);

}
