#pragma once

#include "core/report_info.h"

#include <functional>
#include <string_view>

namespace quillon {

// AddError on the row being processed.
using ErrorEntrySink = std::function<void(const ReportInfo&)>;

enum CreateFolderResult : int {
    CreateFolderFailed = 0,
    CreateFolderCreated = 1,
    CreateFolderExisted = 2,  // anything at the path, a file too
};

// Creates the folder as one level (a missing parent is not made). A failure
// puts an error entry on the row, naming the 260-character limit when the
// path reaches it.
CreateFolderResult CreateFolder(std::string_view folder, const ErrorEntrySink& addError);

}
