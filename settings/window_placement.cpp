/*
 * Keeps a window's show state and restored rectangle in its own subkey of WindowPos. Saving
 * creates the subkey, loading only opens it, and a load yields either all five values or nothing.
 * The flags and the minimised and maximised positions are not stored, so they come back as the
 * defaults of WindowPlacement.
 */
#include "settings/window_placement.h"

#include "settings/reg_store.h"

#include <string>

namespace quillon::settings {
namespace {

std::string placementKey(std::string_view window) { return "WindowPos\\" + std::string(window); }

}

void SaveWindowPlacement(platform::Registry& registry, std::string_view window, const WindowPlacement& placement)
{
    CRegStore store(registry, CRegStore::Mode::Write);
    // A key that cannot be made would leave the values in the product key.
    if (store.SetSection(placementKey(window)) != 0)
        return;
    // The exchange methods take non-const references in both modes, hence the copy.
    WindowPlacement saved = placement;
    store.ExchangeDword("wpmShowCmd", saved.showCmd);
    store.ExchangeLongText("wpmPosLeft", saved.left);
    store.ExchangeLongText("wpmPosRight", saved.right);
    store.ExchangeLongText("wpmPosTop", saved.top);
    store.ExchangeLongText("wpmPosBottom", saved.bottom);
}

std::optional<WindowPlacement> LoadWindowPlacement(platform::Registry& registry, std::string_view window)
{
    CRegStore store(registry, CRegStore::Mode::Read);
    if (store.OpenSection(placementKey(window)) != 0)
        return std::nullopt;
    WindowPlacement placement;
    if (store.ExchangeDword("wpmShowCmd", placement.showCmd) != 0)
        return std::nullopt;
    // Only 3 survives: a stored 2, or any other number, becomes 1.
    if (placement.showCmd != WindowPlacement::kShowMaximized)
        placement.showCmd = WindowPlacement::kShowNormal;
    if (store.ExchangeLongText("wpmPosLeft", placement.left) != 0 ||
        store.ExchangeLongText("wpmPosRight", placement.right) != 0 ||
        store.ExchangeLongText("wpmPosTop", placement.top) != 0 ||
        store.ExchangeLongText("wpmPosBottom", placement.bottom) != 0)
        return std::nullopt;
    return placement;
}

}
