#pragma once

#include <string_view>

namespace quillon {

// True when an entry's data reaches into another entry's local header or
// data: one local header named by several central entries, or each header
// quoted inside the data before it. Such an archive unpacks the same bytes
// over and over and can declare far more than it holds (a zip bomb); no
// writer makes one. Entries in any order are fine as long as their bytes
// lie apart. Records that cannot be read are passed over: opening the
// archive refuses them.
bool ZipEntriesOverlap(std::string_view path);

}
