/*
 * Holds the state of one quick extraction and moves it from the archive asked for to the archives
 * found inside it. After a clean run findNested queues what the archive wrote, and startNextNested
 * then deletes the finished nested archive and turns the same object to the front of the queue. An
 * empty nestedRelative_ marks the archive asked for; otherwise errors get the nested wording and
 * volumes go into a list of their own.
 */
#include "core/quick_extract/quick_extraction.h"

#include "core/cleanup/cleanup_entries.h"
#include "core/cleanup/delete_path.h"
#include "core/rows/path_names.h"
#include "core/quick_extract/quick_extract_target.h"

#include <algorithm>

namespace quillon {

QuickExtractMode QuickExtractModeOf(std::string_view archivePath)
{
    return ExtensionOf(archivePath) == "zip" ? QuickExtractMode::Zip : QuickExtractMode::Rar;
}

// Members are initialised in declaration order, so targetFolder_, mode_ and withCleanup_ read the
// members already filled, not the moved-from parameters. Keep keyword_ and archivePath_ declared
// before them.
QuickExtraction::QuickExtraction(std::string keyword, std::string archivePath, bool deleteToRecycleBin, bool nested)
    : keyword_(std::move(keyword)),
      archivePath_(std::move(archivePath)),
      targetFolder_(QuickExtractTarget(keyword_, archivePath_)),
      mode_(QuickExtractModeOf(archivePath_)),
      withCleanup_(keyword_ == kQuickExtractHereWithCleanup),
      deleteToRecycleBin_(deleteToRecycleBin),
      nested_(nested),
      firstTarget_(targetFolder_)
{
}

void QuickExtraction::addToDeleteList(const std::string& path)
{
    if (path.empty())
        return;
    // A nested archive is the extraction's own output, deleted after it
    // extracted well whatever the command.
    if (!nestedRelative_.empty()) {
        if (std::find(nestedVolumes_.begin(), nestedVolumes_.end(), path) == nestedVolumes_.end())
            nestedVolumes_.push_back(path);
        return;
    }
    const std::string lower = LowerCase(path);
    const bool listed = std::any_of(deleteList_.begin(), deleteList_.end(),
        [&](const std::string& other) { return LowerCase(other) == lower; });
    if (!listed)
        deleteList_.push_back(path);
}

void QuickExtraction::addError(const ReportInfo& entry)
{
    ReportInfo added = entry;
    if (!nestedRelative_.empty())
        added.message = nested::FailureMessage(nestedRelative_, entry.message);
    errors_.push_back(std::move(added));
}

void QuickExtraction::addErrorUnlessListed(const ReportInfo& original)
{
    ReportInfo entry = original;
    // Stored entries already carry the nested wording, so the new one must get it before the
    // comparison or a repeat would not match.
    if (!nestedRelative_.empty())
        entry.message = nested::FailureMessage(nestedRelative_, original.message);
    const bool listed = std::any_of(errors_.begin(), errors_.end(), [&](const ReportInfo& other) {
        return other.message == entry.message && other.detail == entry.detail && other.kind == entry.kind;
    });
    if (!listed)
        errors_.push_back(entry);
}

void QuickExtraction::noteWrittenFile(const std::string& path)
{
    if (nested_)
        written_.note(path);
}

void QuickExtraction::findNested()
{
    if (!nested_ || cancel_ || !errors_.empty())
        return;
    // chain_ is empty for the archive asked for, so the chain starts with that archive's own
    // identity; if that cannot be had, nothing is searched.
    std::vector<nested::ArchiveIdentity> chain = chain_;
    if (chain.empty()) {
        std::optional<nested::ArchiveIdentity> own = nested::SizeOf(archivePath_);
        if (!own)
            return;
        chain.push_back(std::move(*own));
    }
    // With C still pending, finding A and B here makes the queue A, B, C.
    nested::Findings found = nested::FindNested(written_.ofArchive(), std::move(chain), {}, cancel_);
    // Depth first: what this archive held comes before its siblings.
    pending_.insert(pending_.begin(), std::make_move_iterator(found.archives.begin()),
                    std::make_move_iterator(found.archives.end()));
}

bool QuickExtraction::startNextNested()
{
    if (!nested_ || cancel_ || !errors_.empty())
        return false;
    if (!nestedRelative_.empty()) {
        settings::SettingsRecord deletion;
        deletion.DeleteToRecycleBin = deleteToRecycleBin_ ? 1 : 0;
        // A volume that cannot be deleted becomes a cleanup failure, not an error, so it does not
        // keep the next nested archive from starting.
        for (const std::string& volume : nestedVolumes_)
            if (DeletePath(volume, deletion) != 0)
                cleanupFailures_.push_back({volume, {}, {}, CleanupFileFailed});
    }
    // Cleared before the queue is checked, so that after the last nested archive no state of it
    // remains.
    nestedVolumes_.clear();
    nestedRelative_.clear();
    if (pending_.empty())
        return false;
    nested::NestedArchive next = std::move(pending_.front());
    pending_.pop_front();
    archivePath_ = next.path;
    targetFolder_ = FolderOf(next.path);
    mode_ = next.zip ? QuickExtractMode::Zip : QuickExtractMode::Rar;
    // Measured from the first target folder, because targetFolder_ has just moved to the folder of
    // the nested archive.
    nestedRelative_ = nested::RelativeToFolder(next.path, firstTarget_);
    chain_ = std::move(next.outers);
    written_.startArchive();
    return true;
}

}
