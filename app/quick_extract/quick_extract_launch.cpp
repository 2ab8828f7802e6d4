#include "app/quick_extract/quick_extract_launch.h"

#include <windows.h>

namespace quillon::app {

// The quick-extract window is not part of this build yet: say so instead of
// silently doing nothing.
int RunQuickExtraction(const std::string&, const std::string&)
{
    MessageBoxW(nullptr, L"Quick extraction is not available in this version of Quillon.", L"Quillon",
                MB_OK | MB_ICONINFORMATION);
    return 1;
}

}
