#pragma once

#include <string_view>

namespace quillon {

// In an archive with a Zip64 end record, each field of the classic end
// record holds either its "see Zip64" value (all ones) or the same number as
// the Zip64 record. Readers take the Zip64 values and pass over the others,
// so a damaged classic field goes unseen unless it is compared here, on
// every end record a reader could take (bytes may follow the archive). True
// when they agree, or when the archive has no Zip64 end record to compare
// with (what is not there is the reader's to judge).
bool ZipEndRecordsAgree(std::string_view path);

}
