#include "app/options/options_links.h"

namespace quillon::app {

// The update check and the help access are not part of this program yet:
// until they are, both requests end here without a visible effect.
void RunUpdateCheck(HWND) {}

void OpenHelpTopic(HWND, const std::string&) {}

}
