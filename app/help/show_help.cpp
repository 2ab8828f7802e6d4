/*
 * Opens the program's help file through the HTML Help library, which is loaded at run time.
 * ShowHelp() checks the file first, raises a help window that is already open and then asks the
 * viewer for the page. The flag helpOpened records that the viewer was reached, and
 * CloseHelpWindows() depends on it.
 */
#include "app/help/show_help.h"

#include "app/win/message_box.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "settings/settings_store.h"

#include <htmlhelp.h>

namespace quillon::app {

namespace {

constexpr wchar_t kHelpWindowTitle[] = L"Quillon help";

bool helpOpened = false;

using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);

// The viewer's library, loaded at the first use and kept.
HtmlHelpFunction Viewer()
{
    // A static initialiser runs once, so a failed load is remembered as well: later calls get null
    // without another try.
    static const HtmlHelpFunction function = [] {
        HMODULE library = LoadLibraryW(L"hhctrl.ocx");
        return library ? reinterpret_cast<HtmlHelpFunction>(reinterpret_cast<void*>(GetProcAddress(library, "HtmlHelpW")))
                       : nullptr;
    }();
    return function;
}

std::string HelpFilePath()
{
    wchar_t module[MAX_PATH * 2];
    // The size is counted in characters, not bytes. The returned length leaves out the terminating
    // null and bounds the view below.
    const DWORD length = GetModuleFileNameW(nullptr, module, static_cast<DWORD>(std::size(module)));
    const std::string folder =
        settings::LoadProgramFolder(platform::userRegistry(), platform::toUtf8(std::wstring_view(module, length)));
    return folder + "\\Quillon.chm";
}

void BringOpenHelpToFront()
{
    // The window is found by its whole title, so kHelpWindowTitle has to match the title the help
    // window carries.
    HWND open = FindWindowW(nullptr, kHelpWindowTitle);
    if (!open)
        return;
    if (IsIconic(open))
        ShowWindow(open, SW_RESTORE);
    SetForegroundWindow(open);
}

}

void ShowHelp(HWND owner, const std::string& topic)
{
    const std::string path = HelpFilePath();
    const DWORD attributes = GetFileAttributesW(platform::toWide(path).c_str());
    // A folder that happens to be called Quillon.chm counts as a missing file.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        MessageBoxes::instance().show(owner, "Unable to find the help file Quillon.chm", "Quillon",
                                      MB_OK | MB_ICONERROR);
        return;
    }
    BringOpenHelpToFront();
    const HtmlHelpFunction viewer = Viewer();
    if (!viewer)
        return;
    // Set after the null check on the viewer, which is why CloseHelpWindows() can call Viewer()'s
    // result without testing it.
    helpOpened = true;
    // A topic is addressed inside the file: "options_general.htm" becomes
    // "...\\Quillon.chm::/options_general.htm".
    if (topic.empty())
        viewer(owner, platform::toWide(path).c_str(), HH_DISPLAY_TOC, 0);
    else
        viewer(owner, platform::toWide(path + "::/" + topic).c_str(), HH_DISPLAY_TOPIC, 0);
}

void CloseHelpWindows()
{
    if (helpOpened)
        Viewer()(nullptr, nullptr, HH_CLOSE_ALL, 0);
}

}
