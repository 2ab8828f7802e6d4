#include "fuzz_targets.h"

#include "scratch_file.h"

#include "core/rar/rar_archive_sizes.h"
#include "core/rar/rar_header_reader.h"
#include "core/rar/rar_volume_headers.h"

#include <filesystem>
#include <string_view>

namespace quillon::fuzz {

bool RarHeaders(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string_view start = bytes.substr(0, rar::kVolumeStartBytes);
    const bool startsAsRar = bytes.starts_with(rar::kSignature4) || bytes.starts_with(rar::kSignature5);

    const rar::VolumeStart answer = rar::ParseVolumeStart(start, start.size() == size);
    rar::ParseVolumeHeaders(start);
    if (answer.headers && answer.noArchive)
        return false;
    // No archive means no signature the library would find.
    if (answer.noArchive && start.find(rar::kSignature4.substr(0, 6)) != std::string_view::npos)
        return false;

    const std::string path = ScratchFile(data, size, "rar");
    const std::optional<rar::ArchiveSizes> sizes = rar::ReadPlainArchiveSizes(path);
    const rar::VolumeStart read = rar::ReadVolumeStart(path);
    std::filesystem::remove(path);
    // Only a plain archive is measured, and no file takes less than a byte of headers.
    if (sizes && (!startsAsRar || sizes->files > size))
        return false;
    // The file and the bytes in memory get the same answer.
    return read.noArchive == answer.noArchive && read.headers.has_value() == answer.headers.has_value();
}

}
