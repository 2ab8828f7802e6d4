#include "core/extras/copy_extra.h"

#include "core/extraction_host.h"
#include "core/extras/keep_options.h"
#include "core/extras/release_folders.h"
#include "core/rows/path_names.h"
#include "platform/file_access.h"
#include "platform/shell.h"
#include "settings/row_options.h"

#include <span>

namespace quillon {
namespace {


std::string JoinPath(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    if (!path.ends_with(kPathSeparator))
        path += kPathSeparator;
    return path.append(name);
}

// The extract-to folder, or its subfolder named as the release folder the
// file lies in, spelled as in the source.
std::string DestinationFolder(const std::string& source, const std::string& extractTo,
                              std::span<const std::string_view> releaseFolders)
{
    const size_t position = FindReleaseFolder(source, releaseFolders);
    return position == std::string::npos ? extractTo : JoinPath(extractTo, ReleaseFolderName(source, position));
}

// A link at the destination, which an archive may have put there, is never
// written through.
bool CopyReplacing(const std::string& source, const std::string& destination)
{
    return platform::KindOfPath(destination) != platform::PathKind::Link &&
           platform::CopyFileReplacing(source, destination);
}

// The folder for a cover or sample, announced when it was made; false when it
// could not be made (the row then has its error entry).
bool MakeDestinationFolder(const std::string& folder, std::string_view announcement, InfoLines& info,
                           const ErrorEntrySink& addError)
{
    const CreateFolderResult result = CreateFolder(folder, addError);
    if (result == CreateFolderCreated)
        info.addInfoLine(std::string(announcement) + folder, kInfoFolder);
    return result != CreateFolderFailed;
}

}

std::optional<ExtraCopyJob> CopyExtra(CListItem& row, CFileInformation& entry, const std::string& extractTo,
                                      const settings::SettingsRecord& settings, InfoLines& info,
                                      const ErrorEntrySink& addError, bool abortRequested)
{
    const settings::RowOptions options = row.rowOptions();
    const bool testOnly = settings::GetRowOption(settings::rowoption::kTest, &options, settings) != 0;
    if (testOnly || abortRequested || extractTo == row.path || !KeepsExtra(row, entry.fileKind, settings)) {
        entry.handled = true;
        return std::nullopt;
    }
    const std::string name = NameOf(entry.path);
    info.addFileLine(name, "Copying file " + name, kInfoCopiedFile);

    switch (entry.fileKind) {
    case FileNfo:
        // A copy that failed leaves the entry unhandled, so cleanup does not
        // delete the only copy of a file the row keeps.
        entry.handled = CopyReplacing(entry.path, JoinPath(extractTo, name));
        return std::nullopt;
    case FileCover: {
        const std::string folder = DestinationFolder(entry.path, extractTo, kCoverFolders);
        if (MakeDestinationFolder(folder, "Created folder: ", info, addError))
            entry.handled = CopyReplacing(entry.path, JoinPath(folder, name));
        return std::nullopt;
    }
    case FileSample: {
        const std::string folder = DestinationFolder(entry.path, extractTo, kSampleFolders);
        if (!MakeDestinationFolder(folder, "Created folder ", info, addError))
            return std::nullopt;
        return ExtraCopyJob{FileSample, entry.path, JoinPath(folder, name)};
    }
    default:
        // Subtitles, the one kind left, go to the extract-to folder itself.
        return ExtraCopyJob{FileSubtitle, entry.path, JoinPath(extractTo, name)};
    }
}

}
