/*
 * Waits for the main window of the running instance, then sends it the command text and, if
 * wanted, the restore request, in that order.
 */
#include "app/startup/hand_off.h"

#include "app/startup/quillon_app.h"
#include "protocol/commands.h"

#include <windows.h>

#include <vector>

namespace quillon::app {

namespace {

// With a 2 ms pause after each miss, the search lasts at least about two seconds, enough for an
// instance still starting to create its window.
constexpr int kAttempts = 1000;
constexpr DWORD kAttemptPauseMs = 2;

}

bool HandOff(const std::string& text, bool presetStart)
{
    HWND running = nullptr;
    for (int attempt = 0; attempt < kAttempts && !running; ++attempt) {
        running = FindWindowW(kMainWindowClass, nullptr);
        if (!running)
            Sleep(kAttemptPauseMs);
    }
    if (!running || !IsWindow(running))
        return false;
    if (!text.empty()) {
        std::vector<char> buffer(text.begin(), text.end());
        // The null is counted in cbData: "abc" travels as 4 bytes.
        buffer.push_back('\0');
        COPYDATASTRUCT data{};
        data.dwData = 0;
        data.cbData = static_cast<DWORD>(buffer.size());
        data.lpData = buffer.data();
        SendMessageW(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    }
    if (!presetStart)
        SendMessageW(running, protocol::kRestoreMessage, 0, 0);
    return true;
}

}
