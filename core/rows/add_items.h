#pragma once

#include "core/info_lines.h"
#include "core/rows/rar_sets.h"
#include "core/taskbar_overlay.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillon {

class JobList;

// Where a batch came from: a drop, the Add buttons, or the command keyword of
// the command line or a hand-off (a preset keyword among them).
inline constexpr char kKeywordDrop[] = "?dragNdrop?";
inline constexpr char kKeywordAddButtons[] = "?AddButtons?";

// Paths on their way into the job list, with the keyword of their source.
struct ItemBatch {
    std::string keyword;
    std::vector<std::string> paths;
};

struct PresetKeyword {
    bool presetLaunch = false;  // the keyword contains "?Preset"
    int presetIndex = -1;       // 0-19 for "?Preset1?"-"?Preset20?", else -1
};

PresetKeyword ParsePresetKeyword(std::string_view keyword);

// What adding items needs from the main window. Messages are posted: they are
// shown later on the window thread, and only while the list is idle.
// What the user is told when a batch held refused types, or more than one
// volume of a RAR set.
inline constexpr char kWrongTypesMessage[] = "Quillon only accepts Folders, Zip and Rar files";
inline constexpr char kSameSetMessage[] =
    "You should not add more than one RAR file from the same RAR-set.\n"
    "Quillon will find the first file in the RAR-set and only add that file.";

class AddItemsHost : public InfoLines {
public:
    virtual void postWrongTypesMessage() = 0;
    virtual void postSameSetMessage() = 0;
    virtual void postBatchAdded() = 0;
    // Restores the window from the notification area when it hides there.
    virtual void bringToFront() = 0;
    virtual void setTaskbarOverlay(TaskbarOverlay overlay) = 0;
    // Set when the program was started for a preset, until a batch uses it.
    virtual bool presetLaunchPending() const = 0;
    virtual void clearPresetLaunch() = 0;
    // The same request as the Process button.
    virtual void startProcessing() = 0;
};

// Turns a batch into rows: refuses what is no folder, ZIP or RAR item,
// collapses the volumes of a RAR set into its first volume, finds items
// already listed, attaches the keyword's preset, and tells the user at most
// once per batch. The batch is empty afterwards.
void AddItems(JobList& list, ItemBatch& batch, AddItemsHost& host);

}
