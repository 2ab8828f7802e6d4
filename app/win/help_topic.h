#pragma once

#include <windows.h>

#include <string>

namespace quillon::app {

// Opens the program's help at a topic for a window's help button.
void ShowHelpTopic(HWND owner, const std::string& topic);

}
