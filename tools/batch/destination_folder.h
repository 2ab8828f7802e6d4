#pragma once

#include <string>

namespace quillon::batch {

// Makes the --to folder with its missing parents, as console extractors do,
// before the first row needs it. Empty on success, otherwise one line saying
// which folder could not be made and the system's reason.
std::string MakeDestinationFolder(const std::string& folder);

}
