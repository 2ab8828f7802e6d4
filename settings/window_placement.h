#pragma once

#include "platform/registry.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace quillon::settings {

// Names of the windows whose placement is kept, each a subkey of `WindowPos`.
namespace windowpos {
constexpr char kMainWindow[] = "QNSizeAndPosition";
constexpr char kQuickExtractWindow[] = "QNMiniSizeAndPosition";
constexpr char kErrorReport[] = "ErrorSizeAndPos";
constexpr char kCleanupReport[] = "CleanSizeAndPos";
constexpr char kCompactCleanupReport[] = "MiniCleanSizeAndPos";
constexpr char kCompactErrorReport[] = "MiniErrorSizeAndPos";
constexpr char kAboutWindow[] = "AboutWindow";
}

// A window's placement as the window layer hands it over (its WINDOWPLACEMENT).
struct WindowPlacement {
    static constexpr int32_t kShowNormal = 1;
    static constexpr int32_t kShowMinimized = 2;
    static constexpr int32_t kShowMaximized = 3;

    uint32_t flags = 0;
    int32_t showCmd = kShowNormal;
    int32_t minX = -1, minY = -1;
    int32_t maxX = -1, maxY = -1;
    int32_t left = 0, top = 0, right = 0, bottom = 0;  // the normal (restored) rectangle

    bool operator==(const WindowPlacement&) const = default;
};

// `wpmShowCmd` and the four edges of the normal rectangle, as text.
void SaveWindowPlacement(platform::Registry& registry, std::string_view window, const WindowPlacement& placement);

// Nothing when the subkey is missing or any of its five values cannot be
// read; nothing is created. A window closed minimised comes back normal.
std::optional<WindowPlacement> LoadWindowPlacement(platform::Registry& registry, std::string_view window);

}
