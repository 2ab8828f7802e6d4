// The driver's handling of nested archives: what an archive's extraction
// wrote is looked into on its worker, and the archives found become work
// items right after it.
#include "core/driver/driver.h"

#include "core/cleanup/delete_path.h"
#include "core/rows/path_names.h"
#include "core/rar/rar_worker.h"
#include "core/zip/zip_worker.h"

namespace quillon {
namespace {

// A measuring pass that reports nothing: the extraction tells what is wrong.
class QuietMeasurement final : public ExtractionHost {
public:
    explicit QuietMeasurement(const std::atomic<bool>& abort) : abort_(abort) {}
    bool abortRequested() const override { return abort_; }
    void addLine(std::string_view, std::string_view, int, bool) override {}
    void addRowError(const ReportInfo&) override {}
    bool rowErrorReportEmpty() const override { return true; }
    ExtractionOutputs& outputs() override { return outputs_; }
    void addDoneBytes(std::uint64_t) override {}
    void markDamaged(int) override {}
    void listOpenedArchive(const std::string&) override {}
    void offerExtractedFile(const std::string&) override {}

private:
    const std::atomic<bool>& abort_;
    ExtractionOutputs outputs_;
};

}

// Replacing the whole struct drops the previous row's chains, findings and volumes, so a path that
// turns up again in a later row can't inherit an old chain of outer archives. The folder is stored
// once here because every relative name shown later is cut against it.
void Driver::BeginNested(CListItem& current)
{
    nested_ = {};
    nested_.enabled = !current.EffectiveTestOnly() && current.EffectiveOption(settings::rowoption::kNested);
    nested_.extractTo = current.EffectiveExtractTo();
}

// A nested item unpacks beside itself, into the folder NestedItemDone stored with it; an item of
// depth 0 goes to the row's extract-to folder.
std::string Driver::ExtractToOf(const CFileInformation& work, CListItem& current)
{
    return work.nestedDepth > 0 ? work.folder : current.EffectiveExtractTo();
}

// Clears what belongs to a single item, so it has to run before that item's worker fills these
// fields again. The chains stay, because nested items still waiting in the list look theirs up
// later.
void Driver::StartItemNested(CFileInformation& work)
{
    nested_.written.startArchive();
    nested_.found = {};
    nested_.measured.clear();
    nested_.volumes.clear();
    nested_.entries = 0;
    nested_.running = work.nestedDepth > 0;
    if (!nested_.running)
        return;
    nested_.relative = nested::RelativeToFolder(work.path, nested_.extractTo);
    AddInfoLine(nested::kExtractingText + nested_.relative, kInfoInformation);
}

// Looks through the files the current archive wrote and measures each archive found, leaving both
// lists for NestedItemDone. When it returns early, the lists are still empty from StartItemNested
// and nothing gets inserted.
void Driver::FindNested(const CFileInformation& work)
{
    if (!nested_.enabled || abortRequested_)
        return;
    std::vector<nested::ArchiveIdentity> chain;
    if (work.nestedDepth > 0) {
        // Copied rather than moved out of the map, so the chain is still there if the same item is
        // run again.
        chain = nested_.chains[LowerCase(work.path)];
    } else if (std::optional<nested::ArchiveIdentity> own = nested::SizeOf(work.path)) {
        chain.push_back(std::move(*own));
    }
    nested_.found = nested::FindNested(nested_.written.ofArchive(), std::move(chain), examinationMessages(),
                                       abortRequested_);
    // Exactly one measurement is pushed per archive found, in the same order; NestedItemDone pairs
    // the two lists by index.
    QuietMeasurement quiet(abortRequested_);
    for (const nested::NestedArchive& archive : nested_.found.archives)
        nested_.measured.push_back(archive.zip ? MeasureZipWorkItem(archive.path, quiet)
                                               : MeasureRarWorkItem(archive.path, -1, quiet));
}

// Counts the entries made for a nested item, which lets NestedItemDone tell a failure already
// reported from a silent one. Entries of other items pass through unchanged.
ReportInfo Driver::NestedEntry(ReportInfo entry)
{
    if (!nested_.running)
        return entry;
    ++nested_.entries;
    entry.message = nested::FailureMessage(nested_.relative, entry.message);
    return entry;
}

// Closes the item that just ended, then turns the worker's findings into work items. After an
// abort it changes nothing, so the volumes of a nested archive stay on disk.
void Driver::NestedItemDone()
{
    if (!nested_.enabled || currentItem_ < 0 || abortRequested_)
        return;
    CListItem& current = row();
    CFileInformation& work = item();
    if (nested_.running) {
        // Volumes are deleted only for a handled item. One that can't be deleted goes into the
        // cleanup report, not among the row's errors.
        if (work.handled) {
            for (const std::string& volume : nested_.volumes) {
                if (DeletePath(volume, settings_) == 0)
                    AddInfoLine(kDeletedNestedText + nested::RelativeToFolder(volume, nested_.extractTo),
                                kInfoDelete);
                else
                    current.cleanupReport.push_back({volume, {}, {}, 2});
            }
        } else if (nested_.entries == 0) {
            // The item failed without an entry of its own; without this one the row would show no
            // error for it.
            AddError(current, ReportInfo{work.path, nested::kIncompleteText, {}, 0});
        }
        nested_.running = false;
    }
    // Archives in these two lists are only reported and never become work items.
    for (const std::string& left : nested_.found.tooDeep)
        AddInfoLine(nested::kTooDeepText + nested::RelativeToFolder(left, nested_.extractTo),
                    kInfoInformation);
    for (const std::string& left : nested_.found.sameAsOuter)
        AddInfoLine(nested::kSameAsOuterText + nested::RelativeToFolder(left, nested_.extractTo),
                    kInfoWarning);

    auto& processList = list_.workingLists().processList;
    // New items go directly behind the current one, in the order found: with currentItem_ 2 and
    // two archives they take places 3 and 4, and the old item 3 moves to 5. Each insert
    // invalidates the iterator, so the position is carried on from its return value.
    auto at = processList.begin() + currentItem_ + 1;
    for (std::size_t i = 0; i < nested_.found.archives.size(); ++i) {
        nested::NestedArchive& archive = nested_.found.archives[i];
        CFileInformation inner;
        inner.path = archive.path;
        inner.folder = FolderOf(archive.path);
        inner.fileKind = archive.zip ? FileZip : FileRar;
        // A chain of two gives depth 1, and any depth above 0 marks the item as nested. The size
        // must be read before the chain is moved into the map below.
        inner.nestedDepth = static_cast<int>(archive.outers.size()) - 1;
        // These bytes join the row's total, so its percentage can fall: 100 of 100 bytes done
        // becomes 25% once an archive of 300 is added.
        inner.totalBytes = nested_.measured[i].totalBytes;
        inner.fileCount = nested_.measured[i].fileCount;
        nested_.chains[LowerCase(archive.path)] = std::move(archive.outers);
        at = processList.insert(at, std::move(inner)) + 1;
    }
    nested_.found = {};
    nested_.measured.clear();
}

}
