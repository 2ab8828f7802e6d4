#include "app/test_control/test_control.h"

#include "app/test_control/state_field.h"
#include "app/test_control/test_control_file.h"

#include "app/main_window/main_window.h"
#include "app/update/update_check.h"
#include "app/presets/preset_manager_dialog.h"
#include "app/test_control/test_dialogs.h"
#include "app/res/resource.h"
#include "app/win/message_box.h"
#include "app/win/web_access.h"
#include "core/rows/add_items.h"
#include "core/launch/launch_request.h"
#include "platform/text.h"

#include <cstdint>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace quillon::app {

namespace {

// "1 2" or "1,2": the numbers of a command's argument.
std::vector<int> Numbers(std::string argument)
{
    std::replace(argument.begin(), argument.end(), ',', ' ');
    std::istringstream in(argument);
    std::vector<int> numbers;
    for (int number = 0; in >> number;)
        numbers.push_back(number);
    return numbers;
}

}

std::unique_ptr<TestControl> TestControl::FromEnvironment(MainWindow& window)
{
    const std::optional<std::string> file = TestControlFile();
    if (!file)
        return nullptr;
    MessageBoxes::instance().recordOnly(IDNO);
    // The test's own web server, or no site at all: a test never reaches out.
    wchar_t site[256];
    const DWORD siteLength = GetEnvironmentVariableW(L"QUILLON_TEST_WEB_SITE", site, static_cast<DWORD>(std::size(site)));
    WebAccess::instance().forTests(
        siteLength < std::size(site) ? platform::toUtf8(std::wstring_view(site, siteLength)) : std::string());
    return std::unique_ptr<TestControl>(new TestControl(window, *file));
}

bool TestControl::handle(const COPYDATASTRUCT& data)
{
    const auto* bytes = static_cast<const char*>(data.lpData);
    const std::string command = bytes ? std::string(bytes, strnlen(bytes, data.cbData)) : std::string();
    const std::size_t space = command.find(' ');
    const std::string verb = command.substr(0, space);
    const std::string argument = space == std::string::npos ? std::string() : command.substr(space + 1);
    if (verb == "state") {
        writeState();
    } else if (verb == "press") {
        // At once, so the next command sees what the click did.
        window_.pressButton(std::stoi(argument));
    } else if (verb == "drop") {
        window_.addPaths(kKeywordDrop, SplitAtStars(argument));
    } else if (verb == "answer") {
        if (argument == "hold")
            MessageBoxes::instance().holdNextQuestion();
        else
            MessageBoxes::instance().setAnswer(argument == "yes" ? IDYES : IDNO);
    } else if (verb == "holdcheck" || verb == "releasecheck") {
        window_.holdReleaseCheckEnd(verb == "holdcheck");
    } else if (verb == "presetselect") {
        if (CPresetsDlg* manager = window_.presetManager())
            manager->selectLine(std::stoi(argument));
    } else if (handleListCommand(verb, Numbers(argument))) {
    } else if (verb == "infolines") {
        // Written one after another on the window thread, as a cleanup writes them.
        for (int line = 1; line <= std::stoi(argument); ++line)
            window_.driver().AddInfoLine("Line " + std::to_string(line) + " of a burst", 209);
        infoLeftUnpainted_ = GetUpdateRect(window_.item(IDC_INFO_BOX), nullptr, FALSE) != FALSE;
    } else if (verb == "checkupdate") {
        window_.updateCheck().postCheckNow();
    } else if (verb == "syscommand") {
        PostMessageW(window_.hwnd(), WM_SYSCOMMAND, static_cast<WPARAM>(std::stoi(argument)), 0);
    } else if (verb == "post") {
        // A button whose window stays open answers the next commands meanwhile.
        PostMessageW(window_.hwnd(), WM_COMMAND, MAKEWPARAM(std::stoi(argument), BN_CLICKED), 0);
    } else if (verb == "paint") {
        // A picture taken from the screen right after shows every control drawn.
        RedrawWindow(window_.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    } else if (TestDialogs(window_.hwnd()).handle(verb, argument)) {
    } else if (verb == "close") {
        PostMessageW(window_.hwnd(), WM_CLOSE, 0, 0);
    } else {
        return false;
    }
    return true;
}

// The open menu chain, top level first: "menu", level, window; then one
// "item" line per entry: level, flags, top, text.
void TestControl::writeOpenMenus(std::ostream& out) const
{
    int level = 0;
    const PopupMenu* top = window_.menus().openMenu();
    if (!top && window_.presetManager())
        top = window_.presetManager()->editor().openMenu();
    for (const PopupMenu* menu = top; menu && menu->isOpen(); menu = menu->openSubmenu()) {
        out << "menu\t" << level << '\t' << reinterpret_cast<std::uintptr_t>(menu->hwnd()) << '\n';
        for (const menus::PopupItem& item : menu->layout().items)
            out << "item\t" << level << '\t' << item.flags << '\t' << item.top << '\t' << Field(item.text) << '\n';
        ++level;
    }
}

// Per big report: "report", which, shown, filter, window, tooltips on; then one
// "reportline" per line: which, picture, text.
void TestControl::writeReports(std::ostream& out) const
{
    const CReportWindows& reports = window_.reports();
    const std::pair<const char*, const BigReport*> windows[] = {{"error", &reports.errorReport()},
                                                                {"cleanup", &reports.cleanupReport()}};
    for (const auto& [which, report] : windows) {
        const bool tooltips = report == &reports.cleanupReport() && reports.cleanupReport().tooltipsActive();
        out << "report\t" << which << '\t' << (report->shown() ? 1 : 0) << '\t' << report->filter() << '\t'
            << reinterpret_cast<std::uintptr_t>(report->hwnd()) << '\t' << (tooltips ? 1 : 0) << '\n';
        for (const auto& [picture, text] : report->listedLines())
            out << "reportline\t" << which << '\t' << picture << '\t' << Field(text) << '\n';
    }
}

// "presets", open, selected line; then one "preset" line per line of its list.
void TestControl::writePresetManager(std::ostream& out) const
{
    CPresetsDlg* manager = window_.presetManager();
    out << "presets\t" << (manager && manager->isOpen() ? 1 : 0) << '\t' << (manager ? manager->selectedLine() : -1)
        << '\n';
    if (manager) {
        for (const std::string& line : manager->lines())
            out << "preset\t" << Field(line) << '\n';
    }
}

// The job list's mouse and keys: "key <virtual key> [1 with Ctrl]",
// "select <row>,<row>…", "click <row> <column>" on a check-box picture,
// "headerclick <column>", "headerpress <column> <pixels from the box's left> <1 double>",
// "drag <row> <onto row, -1 below>", "dragbegin <row>" and "dragmove <x> <y>" (a drag
// left under way), "takemouse" (the main window takes the mouse, as a message box
// or another program does), "tip <row> <column>",
// "width <column> <pixels>" and "divider <column>" (a double click on its divider).
bool TestControl::handleListCommand(const std::string& verb, const std::vector<int>& numbers)
{
    JobListControl& list = window_.jobListControl();
    const auto at = [&](std::size_t i) { return i < numbers.size() ? numbers[i] : 0; };
    if (verb == "key")
        window_.onKey(at(0), at(1) == 1);
    else if (verb == "select")
        list.selectRows(numbers);
    else if (verb == "click")
        list.clickCellPicture(at(0), at(1));
    else if (verb == "headerclick")
        list.clickHeaderBox(at(0));
    else if (verb == "headerpress")
        list.pressHeaderBox(at(0), at(1), at(2) == 1);
    else if (verb == "drag")
        list.dragRows(at(0), at(1));
    else if (verb == "dragbegin")
        list.startDrag(at(0));
    else if (verb == "dragmove")
        list.moveDragPointer(POINT{at(0), at(1)});
    else if (verb == "takemouse")
        SetCapture(window_.hwnd());
    else if (verb == "tip")
        list.restOnCell(at(0), at(1));
    else if (verb == "width")
        list.dragDivider(at(0), at(1));
    else if (verb == "divider")
        list.doubleClickDivider(at(0));
    else
        return false;
    return true;
}

// One record a line, fields split by tabs: busy, button, row, info, message.
void TestControl::writeState() const
{
    std::ostringstream out;
    JobList& list = window_.jobList();
    out << "busy\t" << (window_.driver().busy() ? 1 : 0) << '\n';
    for (int id = 1050; id <= 1060; ++id)
        out << "button\t" << id << '\t' << (IsWindowEnabled(window_.item(id)) ? 1 : 0) << '\n';
    for (int i = 0; i < list.rowCount(); ++i) {
        CListItem& row = *list.rowAt(i);
        out << "row\t" << row.state << '\t' << Field(row.StatusDisplay()) << '\t' << Field(row.path) << '\t'
            << Field(row.ExtractToDisplay()) << '\t' << row.presetIndex << '\t' << row.testOnly << '\t'
            << row.cleanup << '\t' << row.selected << '\t' << row.progress << '\n';
    }
    const InfoBoxLines& lines = window_.infoBox().lines();
    for (std::size_t i = 0; i < lines.count(false); ++i) {
        const std::optional<InfoBoxRad> line = lines.line(i, false);
        out << "info\t" << line->kind << '\t' << Field(line->text) << '\n';
    }
    out << "infounpainted\t" << (infoLeftUnpainted_ ? 1 : 0) << '\n';
    writeOpenMenus(out);
    writeReports(out);
    writePresetManager(out);
    out << "header\t" << list.settings().TestForAll << '\t' << list.settings().CleanupForAll << '\n';
    const JobListControl& control = window_.jobListControl();
    out << "drag\t" << (control.dragging() ? 1 : 0) << '\t' << control.dragHover() << '\t' << control.zoneTimers()
        << '\t' << ListView_GetTopIndex(control.hwnd()) << '\n';
    out << "tip\t" << Field(window_.jobListControl().shownTip()) << '\n';
    out << "columns";
    for (int width : window_.jobListControl().columnWidths())
        out << '\t' << width;
    out << '\n';
    out << TrayStateLine(window_.tray());
    const UpdateCheck& update = window_.updateCheck();
    out << "update\t" << update.automaticChecksDone() << '\t' << update.manualChecksDone() << '\t'
        << list.settings().LastUpdateCheck.format() << '\n';
    for (const std::string& address : WebAccess::instance().opened())
        out << "opened\t" << Field(address) << '\n';
    out << "options\t" << window_.rememberedOptionsPage() << '\t' << (window_.tooltipsActive() ? 1 : 0) << '\t'
        << Field(window_.lastHelpTopic()) << '\n';
    TestDialogs(window_.hwnd()).writeState(out);
    for (const MessageRecord& message : MessageBoxes::instance().recorded())
        out << "message\t" << Field(message.caption) << '\t' << Field(message.text) << '\n';
    const std::string temporary = stateFile_ + ".part";
    {
        std::ofstream file(std::filesystem::path(platform::toWide(temporary)), std::ios::binary | std::ios::trunc);
        file << out.str();
    }
    MoveFileExW(platform::toWide(temporary).c_str(), platform::toWide(stateFile_).c_str(), MOVEFILE_REPLACE_EXISTING);
}

}
