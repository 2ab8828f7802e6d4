#pragma once

#include <string_view>

namespace quillon::rar {

// How a RAR archive or volume ends, judged from its own headers: the
// library's "no more headers" says the same of a regular end and of a file
// cut short, so an extraction is proven whole by this walk.
enum class VolumeEnd {
    Regular,           // the end-of-archive header of the last volume; for RAR 4, which may
                       // lack one, the last header and its data end exactly at the file's end
    MoreVolumes,       // ends regularly and says the set goes on in the next volume
    Cut,               // a header or its data goes past the file's end, or RAR 5 has no end header
    BrokenMainHeader,  // the archive header's checksum or fields are wrong
    BrokenHeader,      // a later header's checksum or fields are wrong
    EncryptedHeaders,  // the headers need a password, and none was given
    Unreadable,        // no RAR archive found, or the file cannot be read
};

// Encrypted headers are judged with `password`, the one the archive was
// opened with.
VolumeEnd ReadVolumeEnd(std::string_view path, std::string_view password = {});

}
