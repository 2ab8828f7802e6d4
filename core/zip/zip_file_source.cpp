/*
 * Serves an archive file to libzip as a seekable, read-only source. CreateBlockReadSource opens
 * and measures the file and hands a BlockReadSource to libzip, which then drives it through
 * Callback, one command per call. A seek only moves `position`; a read copies from the kept block
 * and goes to the file when `position` lies outside it. Failures are kept in the state's own error
 * until libzip asks for them, and the state lives until the free command.
 */
#include "core/zip/zip_file_source.h"

#include "platform/block_file.h"
#include "platform/utf8_path.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

namespace quillon {
namespace {

constexpr std::size_t kBlockBytes = 1024 * 1024;

struct BlockReadSource {
    BlockReadSource(platform::BlockFile opened, std::uint64_t fileSize) : file(std::move(opened)), size(fileSize)
    {
        zip_error_init(&error);
    }
    ~BlockReadSource() { zip_error_fini(&error); }

    zip_int64_t read(char* data, std::uint64_t wanted)
    {
        std::uint64_t copied = 0;
        while (copied < wanted && position < size) {
            // An empty block contains no position, so the first read always loads one. With
            // 1048576 bytes kept from 0, a read of 10 at 1048570 copies 6, then loads the next
            // block for the other 4.
            if (position < blockStart || position >= blockStart + block.size()) {
                block.resize(kBlockBytes);
                const std::int64_t got = file.readAt(position, block.data(), block.size());
                if (got < 0) {
                    // The buffer was already resized to full length; left so, a later read would
                    // take its contents for file data.
                    block.clear();
                    zip_error_set(&error, ZIP_ER_READ, static_cast<int>(file.error()));
                    return -1;
                }
                // Cut to what arrived, so a short read is followed by another one at the next
                // position.
                block.resize(static_cast<std::size_t>(got));
                blockStart = position;
                // The file ended before its measured size; the caller gets the bytes copied so
                // far.
                if (got == 0)
                    break;
            }
            const std::uint64_t offset = position - blockStart;
            const std::uint64_t count = std::min<std::uint64_t>(wanted - copied, block.size() - offset);
            std::memcpy(data + copied, block.data() + offset, static_cast<std::size_t>(count));
            copied += count;
            position += count;
        }
        return static_cast<zip_int64_t>(copied);
    }

    platform::BlockFile file;
    const std::uint64_t size;
    std::uint64_t position = 0;
    std::vector<char> block;
    std::uint64_t blockStart = 0;
    zip_error_t error;
};

zip_int64_t Callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto& source = *static_cast<BlockReadSource*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        // Only the position is reset: the file and its block stay from one open to the next, which
        // is why the close command has nothing to do.
        source.position = 0;
        return 0;
    case ZIP_SOURCE_READ:
        return source.read(static_cast<char*>(data), length);
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->size = source.size;
        stat->comp_size = source.size;
        stat->comp_method = ZIP_CM_STORE;
        stat->encryption_method = ZIP_EM_NONE;
        // libzip uses only the fields flagged here, so a field set above without its flag would be
        // ignored.
        stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
        return sizeof(*stat);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source.error, data, length);
    case ZIP_SOURCE_FREE:
        delete &source;
        return 0;
    case ZIP_SOURCE_SEEK: {
        // The helper rejects a target outside 0 to size and records the reason in source.error;
        // `position` then stays as it was.
        const zip_int64_t position =
            zip_source_seek_compute_offset(source.position, source.size, data, length, &source.error);
        if (position < 0)
            return -1;
        source.position = static_cast<std::uint64_t>(position);
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(source.position);
    case ZIP_SOURCE_ACCEPT_EMPTY:
        // An empty file is no archive, never an empty one that extracts fine.
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        // The list must end with -1. It names no write commands, so libzip treats the source as
        // read-only.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_ACCEPT_EMPTY, ZIP_SOURCE_SUPPORTS, -1);
    default:
        zip_error_set(&source.error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

}

zip_source* CreateBlockReadSource(const std::string& path, zip_error* error)
{
    platform::BlockFile file = platform::BlockFile::OpenSource(path);
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(platform::PathFromUtf8(path), sizeError);
    // `error` is not filled in on this path; the null result alone tells the caller.
    if (!file.isOpen() || sizeError)
        return nullptr;
    auto* state = new BlockReadSource(std::move(file), size);
    zip_source_t* source = zip_source_function_create(Callback, state, error);
    // libzip takes over the state only on success; after that the free command deletes it, and
    // deleting it here too would free it twice.
    if (!source)
        delete state;
    return source;
}

}
