#pragma once

#include <windows.h>
#include <commctrl.h>

#include <optional>

namespace quillon::app {

// A window's messages routed to a member of the C++ object that owns it,
// through the subclass's reference data. The member answers a message, or
// returns nothing to leave it to the window's own procedure:
//
//     std::optional<LRESULT> onMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
//     RouteMessages<&Owner::onMessage>(window, *this);
template <class Member>
struct RoutedMember;

template <class Owner>
struct RoutedMember<std::optional<LRESULT> (Owner::*)(HWND, UINT, WPARAM, LPARAM)> {
    using Type = Owner;
};

template <auto Member>
LRESULT CALLBACK RoutedProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    // The window is going: the owner hears nothing more of it.
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, RoutedProcedure<Member>, 0);
        return DefSubclassProc(window, message, wParam, lParam);
    }
    auto& owner = *reinterpret_cast<typename RoutedMember<decltype(Member)>::Type*>(data);
    if (const std::optional<LRESULT> result = (owner.*Member)(window, message, wParam, lParam))
        return *result;
    return DefSubclassProc(window, message, wParam, lParam);
}

template <auto Member>
void RouteMessages(HWND window, typename RoutedMember<decltype(Member)>::Type& owner)
{
    SetWindowSubclass(window, RoutedProcedure<Member>, 0, reinterpret_cast<DWORD_PTR>(&owner));
}

// Before the owner goes while its window stays.
template <auto Member>
void StopRouting(HWND window)
{
    RemoveWindowSubclass(window, RoutedProcedure<Member>, 0);
}

}
