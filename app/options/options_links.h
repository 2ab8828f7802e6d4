#pragma once

#include <windows.h>

#include <string>

namespace quillon::app {

// The two services the options sheet calls that live elsewhere: the manual
// update check of "Check for update", and the help file at a topic (an
// empty topic is the file's start).
void RunUpdateCheck(HWND owner);
void OpenHelpTopic(HWND owner, const std::string& topic);

}
