/*
 * Turns a batch of paths into job list rows in stages that share one candidate vector. Paths are
 * classified, sorted by name, reduced to one candidate per RAR set, and matched against the rows
 * already listed; what is left becomes new rows. The order matters, because each stage relies on
 * the order or the paths the previous one left. Messages, the taskbar overlay and a pending preset
 * launch follow from the result.
 */
#include "core/rows/add_items.h"

#include "core/job_list/job_list.h"
#include "core/rows/path_names.h"
#include "protocol/commands.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace quillon {
namespace {

// Counted in bytes, not characters; a longer path is passed over without an info line.
constexpr size_t kLongestPath = 1024;

struct Candidate {
    FolderOrFileNameAndPath item;
    std::string lowerCaseName;
};

std::vector<Candidate> Classify(const std::vector<std::string>& paths, int presetIndex, AddItemsHost& host,
                                const RarMessageSink& messages)
{
    std::vector<Candidate> candidates;
    for (const std::string& path : paths) {
        if (path.size() > kLongestPath)
            continue;
        ClassifiedItem classified = ClassifyItem(path, messages);
        if (classified.kind.empty()) {
            host.addInfoLine("Skipped " + path + ": Unsupported file type", kInfoWarning);
            continue;
        }
        // The name comes from the path as given, the item's path from classification, so the two
        // may differ for a RAR volume.
        Candidate candidate{{NameOf(path), std::move(classified.path), std::move(classified.kind), presetIndex}, {}};
        candidate.lowerCaseName = LowerCase(candidate.item.name);
        candidates.push_back(std::move(candidate));
    }
    return candidates;
}

// Drops every RAR candidate whose first volume an earlier one already names;
// true when any was dropped.
bool CollapseRarSets(std::vector<Candidate>& candidates, const RarMessageSink& messages)
{
    std::unordered_set<std::string> seenSets;
    const auto sizeBefore = candidates.size();
    // insert().second is false when the set is already known, so the first candidate of a set in
    // sorted order survives. Two volumes classified to the same path leave one candidate.
    std::erase_if(candidates, [&](const Candidate& c) {
        return c.item.itemType == kItemRar && !seenSets.insert(LowerCase(c.item.path)).second;
    });
    // Done after the dropping, so the first volume is looked up once per remaining set.
    for (Candidate& c : candidates)
        if (c.item.itemType == kItemRar)
            c.item.path = FirstVolumeOf(c.item.path, true, messages);
    return candidates.size() != sizeBefore;
}

// Selects the rows the batch names again (and, while idle, resets them with
// the batch's preset) and drops those candidates.
void DropListedItems(JobList& list, std::vector<Candidate>& candidates, AddItemsHost& host)
{
    for (int i = 0; i < list.rowCount(); ++i)
        list.rowAt(i)->selected = false;

    // Several rows can share one path, so each key holds all their indexes; keys are lower-cased
    // to ignore letter case.
    std::unordered_map<std::string, std::vector<int>> rowsByPath;
    for (int i = 0; i < list.rowCount(); ++i)
        rowsByPath[LowerCase(list.rowAt(i)->path)].push_back(i);

    int lastMatched = -1;
    std::erase_if(candidates, [&](const Candidate& c) {
        auto rows = rowsByPath.find(LowerCase(c.item.path));
        if (rows == rowsByPath.end())
            return false;
        for (int index : rows->second) {
            CListItem& listed = *list.rowAt(index);
            listed.selected = true;
            // While a run is active a matched row is just selected; its preset and state stay as
            // they are.
            if (list.idle()) {
                listed.presetIndex = c.item.presetIndex;
                listed.ResetRow();
                list.view().redrawRow(index);
            }
            lastMatched = std::max(lastMatched, index);
        }
        return true;
    });
    list.view().selectionChanged();
    // Still -1 when nothing matched; otherwise the lowest matched row in the list is scrolled into
    // view.
    if (lastMatched >= 0) {
        host.bringToFront();
        list.view().ensureVisible(lastMatched);
    }
}

}

PresetKeyword ParsePresetKeyword(std::string_view keyword)
{
    PresetKeyword parsed;
    parsed.presetLaunch = protocol::NamesPresetKeyword(keyword);
    // "?Preset20?" holds 20 and gives index 19; a number of 0 gives -1, which means no preset.
    parsed.presetIndex = protocol::PresetNumberIn(keyword) - 1;
    return parsed;
}

void AddItems(JobList& list, ItemBatch& batch, AddItemsHost& host)
{
    const settings::SettingsRecord& settings = list.settings();
    const PresetKeyword preset = ParsePresetKeyword(batch.keyword);
    // Drops one leading line break, as each message becomes an info line of its own.
    const RarMessageSink messages = [&host](const std::string& message) {
        host.addInfoLine(std::string_view(message).substr(message.starts_with('\n') ? 1 : 0),
                         kInfoError);
    };

    std::vector<Candidate> candidates = Classify(batch.paths, preset.presetIndex, host, messages);
    // Cleared before the early return below, so the batch ends up empty on both ways out.
    batch.paths.clear();
    if (candidates.empty()) {
        // Reached when no candidate is left; a batch with some accepted items reports its refused
        // ones by info lines alone.
        if (list.idle() && settings.WrongTypesShowMessage)
            host.postWrongTypesMessage();
        return;
    }

    // Byte order of the lower-cased names; stable, as the rows' order is what
    // the user sees.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.lowerCaseName < b.lowerCaseName; });

    const bool sameSet = CollapseRarSets(candidates, messages);
    // A preset that starts at once suppresses the same-set message.
    const bool startsAtOnce = preset.presetIndex != -1 && settings.PresetsStartAtonce;
    if (list.idle() && sameSet && settings.SameRarSetShowMessage && !startsAtOnce) {
        host.bringToFront();
        host.postSameSetMessage();
    }

    // Needs the collapsed paths: rows are compared by first volume, so adding a later volume of a
    // listed set finds its row.
    DropListedItems(list, candidates, host);

    for (const Candidate& c : candidates)
        list.CreateRow(c.item);
    // Comes after the scroll to matched rows, so new rows win when a batch has both.
    if (!candidates.empty())
        list.view().ensureVisible(list.rowCount() - 1);

    if (settings.ProgressOnTaskbarButton)
        host.setTaskbarOverlay(list.idle() ? TaskbarOverlay::Clear : TaskbarOverlay::PendingCount);

    // The rows must exist before processing starts; clearing the pending launch keeps a later
    // batch from starting it again.
    if (preset.presetLaunch && settings.PresetsStartAtonce && host.presetLaunchPending()) {
        host.startProcessing();
        host.clearPresetLaunch();
    }
    host.postBatchAdded();
}

}
