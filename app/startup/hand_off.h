#pragma once

#include <string>

namespace quillon::app {

// Gives the command to the running instance: the hand-off text (when there
// is one) through WM_COPYDATA, then, unless it is a preset start, the
// request to come to the front. False when no running window was found.
bool HandOff(const std::string& text, bool presetStart);

}
