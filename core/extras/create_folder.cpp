#include "core/extras/create_folder.h"

#include "core/rows/path_names.h"
#include "core/report_texts.h"
#include "platform/file_access.h"
#include "platform/text.h"

#include <string>

namespace quillon {
namespace {

constexpr size_t kLongestPath = 260;

}

CreateFolderResult CreateFolder(std::string_view folder, const ErrorEntrySink& addError)
{
    if (platform::KindOfPath(folder) != platform::PathKind::Missing)
        return CreateFolderExisted;
    const bool tooLong = platform::toWide(folder).size() > kLongestPath;
    // The program is not long-path aware: Windows refuses such a folder, and
    // so does the Windows build where the system would allow it (Wine).
    const bool refused = tooLong && platform::kWindowsPathRules;
    const unsigned long failure = refused ? 0 : platform::CreateOneFolder(folder);
    if (!refused && failure == 0)
        return CreateFolderCreated;
    const std::string name(folder);
    const std::string detail =
        tooLong ? "Total path length must not exceed 260 characters" : platform::SystemErrorText(failure);
    addError({name, UnableToCreateFolderText(name), detail, 0});
    return CreateFolderFailed;
}

}
