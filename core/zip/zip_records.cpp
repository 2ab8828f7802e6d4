/*
 * Locates the end records of a ZIP file and reads records at given offsets. ZipRecordReader copies
 * byte ranges out of one kept block, and LittleEndian turns bytes into numbers. FindZipEndRecords
 * uses both to scan the file's tail from back to front, taking the values of a Zip64 record where
 * a locator leads to one.
 */
#include "core/zip/zip_records.h"

#include "platform/utf8_path.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace quillon {
namespace {

constexpr std::size_t kBlockBytes = 256 * 1024;
constexpr std::uint64_t kEndRecordSize = 22;
constexpr std::uint64_t kLocatorSize = 20;
constexpr std::uint64_t kZip64EndRecordSize = 56;
constexpr std::uint64_t kLongestComment = 0xFFFF;
// How far back readers look for the end record.
constexpr std::uint64_t kEndSearch = kLongestComment + kEndRecordSize + kLocatorSize;

}

ZipRecordReader::ZipRecordReader(std::string_view path) : file_(platform::BlockFile::OpenSource(path))
{
    std::error_code error;
    size_ = std::filesystem::file_size(platform::PathFromUtf8(path), error);
    // On failure file_size returns the largest value, so size_ means nothing unless open_ is true.
    open_ = file_.isOpen() && !error;
}

bool ZipRecordReader::Read(std::uint64_t offset, std::size_t count, std::string& bytes)
{
    // Subtracting avoids a wrap for large offsets, which may come straight from the archive. A
    // count of 0 at the very end succeeds and gives an empty string.
    if (!open_ || offset > size_ || count > size_ - offset)
        return false;
    bytes.clear();
    while (bytes.size() < count) {
        const std::uint64_t at = offset + bytes.size();
        if (at < blockStart_ || at >= blockStart_ + block_.size()) {
            block_.resize(kBlockBytes);
            const std::int64_t got = file_.readAt(at, block_.data(), block_.size());
            // Even 0 is a failure here: the range was checked against size_, so the file has
            // become shorter. `bytes` may then hold a partial result.
            if (got <= 0) {
                block_.clear();
                return false;
            }
            block_.resize(static_cast<std::size_t>(got));
            blockStart_ = at;
        }
        const std::size_t from = static_cast<std::size_t>(at - blockStart_);
        bytes.append(block_, from, std::min(count - bytes.size(), block_.size() - from));
    }
    return true;
}

std::uint64_t LittleEndian(std::string_view bytes, std::size_t at, int size)
{
    std::uint64_t value = 0;
    // Runs from the last byte to the first: 34 12 (hex) gives 0x12, then 0x1234. The cast keeps
    // bytes above 0x7F from being sign-extended. The caller ensures that the range lies within
    // `bytes`.
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

std::vector<ZipEndRecord> FindZipEndRecords(ZipRecordReader& reader)
{
    std::vector<ZipEndRecord> records;
    const std::uint64_t tail = std::min(reader.size(), kEndSearch);
    std::string probe;
    if (tail < kEndRecordSize || !reader.Read(reader.size() - tail, static_cast<std::size_t>(tail), probe))
        return records;
    const std::uint64_t probeStart = reader.size() - tail;
    // The decrement happens in the test, so an unsigned index can still reach 0: a 22-byte probe
    // starts at 1 and tests position 0 once.
    for (std::size_t at = probe.size() - kEndRecordSize + 1; at-- > 0;) {
        // The comment length is at offset 20. In a 100-byte probe, a record at 70 may have a
        // comment of up to 8 bytes, as 70 + 22 + 8 = 100.
        if (probe.compare(at, 4, "PK\x05\x06", 4) != 0 || at + kEndRecordSize + LittleEndian(probe, at + 20, 2) > probe.size())
            continue;
        ZipEndRecord record;
        record.offset = probeStart + at;
        record.classic = probe.substr(at, kEndRecordSize);
        record.entries = LittleEndian(record.classic, 10, 2);
        record.centralSize = LittleEndian(record.classic, 12, 4);
        record.centralOffset = LittleEndian(record.classic, 16, 4);
        std::string locator;
        // The locator stands directly before the end record, and its bytes 8 to 15 give the Zip64
        // record's offset. Each step must succeed before the next is tried.
        if (record.offset >= kLocatorSize && reader.Read(record.offset - kLocatorSize, kLocatorSize, locator)
            && locator.compare(0, 4, "PK\x06\x07", 4) == 0
            && reader.Read(LittleEndian(locator, 8, 8), kZip64EndRecordSize, record.zip64)
            && record.zip64.compare(0, 4, "PK\x06\x06", 4) == 0) {
            record.entries = LittleEndian(record.zip64, 32, 8);
            record.centralSize = LittleEndian(record.zip64, 40, 8);
            record.centralOffset = LittleEndian(record.zip64, 48, 8);
        } else {
            // A read that succeeded but lacked the signature has left bytes here; they must go,
            // since an empty string means no Zip64 record.
            record.zip64.clear();
        }
        records.push_back(std::move(record));
    }
    return records;
}

}
