#pragma once

#include <windows.h>

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace quillon::app {

class MainWindow;

// A command set for end-to-end tests, taken through WM_COPYDATA. It exists
// only when QUILLON_TEST_CONTROL names the file it writes its state to, so
// a user's Quillon has no hidden control surface. While it exists, message
// boxes are recorded instead of shown.
class TestControl {
public:
    // The type field of a test command's copy-data block.
    static constexpr ULONG_PTR kCopyDataType = 0x51544354;

    static std::unique_ptr<TestControl> FromEnvironment(MainWindow& window);

    bool accepts(const COPYDATASTRUCT& data) const { return data.dwData == kCopyDataType; }
    // "state" writes the state file; "press <id>", "drop <path>*<path>*",
    // "select <row> <row>...",
    // "answer yes|no", "holdcheck" / "releasecheck" (the end of a release
    // check waits / goes on), "checkupdate" (the manual update check, posted),
    // "syscommand <id>" (posted), "presetselect <line>", "post <id>" (a click
    // that returns at once), "infolines <count>" (information lines written
    // one after another on the window thread) and "close" act on the window; the "dlg" commands
    // on its open dialogs. Web addresses go to QUILLON_TEST_WEB_SITE, and are
    // recorded, not opened.
    bool handle(const COPYDATASTRUCT& data);

private:
    TestControl(MainWindow& window, std::string stateFile) : window_(window), stateFile_(std::move(stateFile)) {}
    void writeState() const;
    void writeOpenMenus(std::ostream& out) const;
    void writeReports(std::ostream& out) const;
    void writePresetManager(std::ostream& out) const;
    bool handleListCommand(const std::string& verb, const std::vector<int>& numbers);

    MainWindow& window_;
    std::string stateFile_;
    // After "infolines": whether part of the information window was left unpainted.
    bool infoLeftUnpainted_ = false;
};

}
