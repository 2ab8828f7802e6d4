#pragma once

#include "core/extraction_host.h"
#include "core/nested/nested_archives.h"

#include <map>
#include <string>
#include <vector>

namespace quillon {

inline constexpr char kDeletedNestedText[] = "Deleted nested archive: ";

// What the driver keeps of the nested archives of the row being processed.
// A nested archive is a work item of its own, inserted after the item it was
// found in, so it runs the path every archive runs: its worker, its checks,
// the password attempts and the progress of the row.
struct NestedStage {
    // Fixed when the row's examination starts: never for a test.
    bool enabled = false;
    // The row's extract-to folder; nested archives are named relative to it.
    std::string extractTo;
    nested::WrittenArchives written;
    // The chain of outer archives of each nested item, by lower-case path.
    std::map<std::string, std::vector<nested::ArchiveIdentity>> chains;

    // The nested item being run, set before its worker starts.
    bool running = false;
    std::string relative;
    // Its volumes as the extraction opened them, deleted after its All OK.
    std::vector<std::string> volumes;
    // Error entries made for it so far (under the driver's report lock).
    int entries = 0;

    // Found by the worker of an archive that ended well, taken at its end.
    nested::Findings found;
    std::vector<ArchiveMeasurement> measured;
};

}
