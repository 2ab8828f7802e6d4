#pragma once

#include "settings/settings_record.h"

namespace quillon::settings {

// Option kinds of GetRowOption.
namespace rowoption {
constexpr int kTest = 1;
constexpr int kKeepFolder = 2;
constexpr int kKeepSample = 3;
constexpr int kKeepCovers = 4;
constexpr int kKeepNfo = 5;
constexpr int kKeepSubtitles = 6;
constexpr int kCleanUp = 8;
constexpr int kSameFolder = 9;
constexpr int kRepair = 10;
constexpr int kNested = 11;
}

// A job-list row's own options, as GetRowOption reads them.
struct RowOptions {
    int presetIndex = -1;  // 0-based, -1 for none
    bool testOnly = false;
    bool cleanup = false;
    bool sameFolder = true;
};

// The effective value of one option for a row: from its preset when the
// row's index names one, otherwise the row's own flag (test, clean up, same
// folder) or the global setting (the keep options, repair, nested). Any other kind gives 0,
// and so does no row at all.
int GetRowOption(int kind, const RowOptions* row, const SettingsRecord& settings);

// The job list as removing a preset sees it.
class PresetReferences {
public:
    virtual ~PresetReferences() = default;
    virtual int rowCount() const = 0;
    virtual int presetIndexOf(int row) const = 0;
    // Sets the row's preset index to -1 and redraws the row.
    virtual void clearPreset(int row) = 0;
    virtual void redrawList() = 0;
};

// Called just before the preset at `position` is removed: rows attached to
// it lose their preset; other rows keep their index, and so refer to
// whichever preset then holds that position.
void ClearPresetReferences(PresetReferences& rows, int position);

}
