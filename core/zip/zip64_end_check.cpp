/*
 * Compares each classic ZIP end record with the Zip64 end record found for it, field by field, and
 * stops at the first pair that disagrees.
 */
#include "core/zip/zip64_end_check.h"

#include "core/zip/zip_records.h"

#include <cstdint>

namespace quillon {
namespace {

// A classic field agrees when it says "see Zip64" or holds the Zip64 value.
bool Agrees(const ZipEndRecord& record, std::size_t classicAt, int size, std::size_t zip64At, int zip64Size)
{
    const std::uint64_t classic = LittleEndian(record.classic, classicAt, size);
    const std::uint64_t allOnes = size == 2 ? 0xFFFF : 0xFFFFFFFF;
    return classic == allOnes || classic == LittleEndian(record.zip64, zip64At, zip64Size);
}

}

bool ZipEndRecordsAgree(std::string_view path)
{
    ZipRecordReader reader(path);
    for (const ZipEndRecord& record : FindZipEndRecords(reader)) {
        if (record.zip64.empty())
            continue;
        // Each call pairs the offset and width of a classic field with those of its wider Zip64
        // twin. A 5 at offset 10 agrees with a 5 at offset 32, a 6 there fails, and 0xFFFF passes
        // whatever the Zip64 record says.
        const bool agree = Agrees(record, 4, 2, 16, 4) && Agrees(record, 6, 2, 20, 4) && Agrees(record, 8, 2, 24, 8)
            && Agrees(record, 10, 2, 32, 8) && Agrees(record, 12, 4, 40, 8) && Agrees(record, 16, 4, 48, 8);
        if (!agree)
            return false;
    }
    return true;
}

}
