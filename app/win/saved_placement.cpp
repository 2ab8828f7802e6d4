/*
 * Carries a window's rectangle and state to the user registry and back. The rectangle is the
 * restored one even when the window is minimised or maximised, so a window saved while maximised
 * comes back at its normal size.
 */
#include "app/win/saved_placement.h"

#include "platform/registry.h"
#include "settings/window_placement.h"

namespace quillon::app {

void RestorePlacement(HWND window, std::string_view name)
{
    const std::optional<settings::WindowPlacement> saved =
        settings::LoadWindowPlacement(platform::userRegistry(), name);
    // With nothing saved the window stays where its maker put it.
    if (!saved)
        return;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    // A window still being made stays hidden; its maker shows it.
    placement.showCmd = IsWindowVisible(window) ? SW_SHOWNORMAL : SW_HIDE;
    // Both directions use WINDOWPLACEMENT, whose workspace coordinates can differ from screen
    // coordinates when a taskbar is at the top or left.
    placement.rcNormalPosition = RECT{saved->left, saved->top, saved->right, saved->bottom};
    SetWindowPlacement(window, &placement);
}

void SavePlacement(HWND window, std::string_view name)
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (!GetWindowPlacement(window, &placement))
        return;
    settings::WindowPlacement saved;
    saved.flags = placement.flags;
    saved.showCmd = static_cast<int32_t>(placement.showCmd);
    saved.left = placement.rcNormalPosition.left;
    saved.top = placement.rcNormalPosition.top;
    saved.right = placement.rcNormalPosition.right;
    saved.bottom = placement.rcNormalPosition.bottom;
    settings::SaveWindowPlacement(platform::userRegistry(), name, saved);
}

}
