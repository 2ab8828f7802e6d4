#pragma once

#include <windows.h>

#include <string>

namespace quillon::app {

// Opens Quillon.chm of the program folder at a topic ("options_general.htm",
// "Folder options.htm" …), or at its table of contents when the topic is
// empty, owned by `owner`. An open help window comes to the front; a
// missing help file is told in a message box.
void ShowHelp(HWND owner, const std::string& topic);

// Closes the help windows this process opened, when the program ends.
void CloseHelpWindows();

}
