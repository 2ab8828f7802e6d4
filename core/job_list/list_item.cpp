/*
 * Resolves a row's options and target folder from its preset, its own fields and the settings, and
 * turns its state into column text. The option getters pack the row's fields into a RowOptions and
 * pass it to GetRowOption on every call, so they keep nothing. The target folder is kept in
 * effectiveExtractTo: it is computed anew while the row waits and returned as it stands once the
 * row is being processed or has left StateWaiting. ResetRow empties it together with the reports
 * and texts.
 */
#include "core/job_list/list_item.h"

#include "core/job_list/job_list.h"
#include "core/rows/path_names.h"
#include "core/rows/rar_sets.h"
#include "settings/presets.h"

namespace quillon {
namespace {

const settings::SettingsRecord& SettingsOf(const CListItem& row)
{
    // One shared record serves rows without an owner, so the returned reference outlives the call.
    static const settings::SettingsRecord builtInDefaults;
    return row.owner ? row.owner->settings() : builtInDefaults;
}

bool Option(const CListItem& row, int kind)
{
    const settings::RowOptions options = row.rowOptions();
    return settings::GetRowOption(kind, &options, SettingsOf(row)) != 0;
}

std::string WithFolderName(std::string folder, const std::string& folderName)
{
    if (!folder.ends_with(kPathSeparator))
        folder += kPathSeparator;
    return folder + folderName;
}

// An empty extract-to folder would be taken relative to the working folder
// (or, with the folder name appended, to the drive's root), so the item's
// own place stands in for it, as it does for a preset saved without one.
std::string ExtractToFor(const CListItem& row)
{
    const settings::SettingsRecord& settings = SettingsOf(row);
    const std::string& ownPlace = row.isFolderRow() ? row.path : row.parentFolder;
    // A valid preset decides alone: the row's own testOnly, sameFolder and extractTo are not
    // looked at below.
    if (const settings::CPresets* preset = settings::PresetAt(settings.presets, row.presetIndex)) {
        if (preset->Test)
            return {};
        if (preset->OutputToInput || preset->OutputPath.empty())
            return ownPlace;
        return preset->MainFolder ? WithFolderName(preset->OutputPath, row.folderName) : preset->OutputPath;
    }
    if (row.testOnly)
        return {};
    if (row.sameFolder || row.extractTo.empty())
        return ownPlace;
    // Only folder rows carry a folderName. With MainFolder set, extractTo "D:\Out" and folderName
    // "Show" give "D:\Out\Show"; an archive row gets "D:\Out".
    return settings.MainFolder && row.isFolderRow() ? WithFolderName(row.extractTo, row.folderName) : row.extractTo;
}

}

std::string_view StatusTextFor(int state)
{
    switch (state) {
    case StateFailed: return "Failed (double click for error report)";
    case StateSkipped: return "Skip";
    case StateCleanupFailed: return "Cleanup failed (double click for cleanup report)";
    case StateStopped: return "Stopped by user";
    case StateNothingToTest: return "Nothing to test";
    case StateNothingToExtract: return "Nothing to extract";
    default: return {};
    }
}

bool CListItem::isFolderRow() const
{
    return itemType == kItemFolder;
}

settings::RowOptions CListItem::rowOptions() const
{
    return {.presetIndex = presetIndex, .testOnly = testOnly, .cleanup = cleanup, .sameFolder = sameFolder};
}

bool CListItem::EffectiveOption(int kind) const
{
    return Option(*this, kind);
}

bool CListItem::EffectiveTestOnly() const
{
    return Option(*this, settings::rowoption::kTest);
}

bool CListItem::EffectiveCleanup() const
{
    return Option(*this, settings::rowoption::kCleanUp);
}

bool CListItem::EffectiveSameFolder() const
{
    return Option(*this, settings::rowoption::kSameFolder);
}

const std::string& CListItem::EffectiveExtractTo()
{
    // The row being processed keeps the folder fixed when it started: its
    // worker reads it while the window thread draws the row.
    const bool beingProcessed = inRun && owner && owner->isBeingProcessed(*this);
    if (state == StateWaiting && !beingProcessed)
        return FixEffectiveExtractTo();
    return effectiveExtractTo;
}

const std::string& CListItem::FixEffectiveExtractTo()
{
    effectiveExtractTo = ExtractToFor(*this);
    return effectiveExtractTo;
}

std::string CListItem::ExtractToDisplay()
{
    // The test comes first because a test has no target, even when sameFolder is also set.
    if (EffectiveTestOnly())
        return {};
    if (EffectiveSameFolder())
        return " -- Extract to same folder --";
    return EffectiveExtractTo();
}

const std::string& CListItem::StatusDisplay() const
{
    return state == StateAllOk ? okStatusText : statusText;
}

void CListItem::ResetRow()
{
    // The selected flag and presetIndex are left alone, so a caller that wants another preset must
    // change it separately.
    errorReport.clear();
    cleanupReport.clear();
    runFiles.clear();
    state = StateWaiting;
    statusText.clear();
    okStatusText.clear();
    effectiveExtractTo.clear();
    progress = -1;
    dropHighlight = false;
    // With inRun false, EffectiveExtractTo no longer asks whether the row is being processed and
    // computes the folder afresh.
    inRun = false;
}

}
