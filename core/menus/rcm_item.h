#pragma once

#include <string>

namespace quillon::menus {

// What one selectable menu entry does: the main window keeps a list of
// these for the menu it shows, and an entry's value is its index there.
struct RCM_Item {
    int action = -1;
    int parameter = -1;
    int third = -1;
    std::string text;  // a folder or file path where the action needs one

    bool operator==(const RCM_Item&) const = default;
};

// Action codes of RCM_Item.
namespace action {
constexpr int kNone = -1;
constexpr int kSetPreset = 1;         // parameter: preset index
constexpr int kClearPreset = 2;
constexpr int kOpenFolder = 3;        // text: the folder
constexpr int kReset = 4;
constexpr int kSelectAll = 5;
constexpr int kRemoveSelected = 6;
constexpr int kSkip = 7;
constexpr int kSameFolder = 8;
constexpr int kBrowse = 9;
constexpr int kHistoryFolder = 10;    // text: the folder
constexpr int kClearHistory = 11;
constexpr int kRunFile = 12;          // text: the file
constexpr int kCleanupReport = 13;    // parameter: row
constexpr int kErrorReport = 14;      // parameter: row
constexpr int kRemoveSuccessful = 19;
}

}
