/*
 * Turns an environment variable into an optional UTF-8 path.
 */
#include "app/test_control/test_control_file.h"

#include "platform/text.h"

#include <windows.h>

#include <iterator>

namespace quillon::app {

std::optional<std::string> TestControlFile()
{
    wchar_t path[MAX_PATH * 2];
    const DWORD length = GetEnvironmentVariableW(L"QUILLON_TEST_CONTROL", path, static_cast<DWORD>(std::size(path)));
    // Zero means unset or empty; for a value too long the call returns the size it needs, which is
    // never below the buffer's.
    if (length == 0 || length >= std::size(path))
        return std::nullopt;
    return platform::toUtf8(std::wstring_view(path, length));
}

}
