#include "app/win/help_topic.h"

namespace quillon::app {

// Every help button comes through here with its topic. The program has no
// help access yet, so a press shows nothing.
void ShowHelpTopic(HWND, const std::string&) {}

}
