/*
 * Runs one quick extraction from start to exit code. The window does its work inside run(), and
 * afterwards its error and cleanup lists decide which compact report, if any, is built. With a
 * test control file nothing waits for a user at the end: message boxes are set to record, status
 * lines are collected, and WriteOutcome() puts the result into the file in place of showing the
 * report. Without one the report is shown as a modal window.
 */
#include "app/quick_extract/quick_extract_launch.h"

#include "app/password/password_prompts.h"
#include "app/quick_extract/quick_extract_window.h"
#include "app/reports/compact_report.h"
#include "app/test_control/test_control_file.h"
#include "app/win/message_box.h"
#include "platform/text.h"

#include <windows.h>
#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace quillon::app {

namespace {

// Tabs and line breaks would split the outcome's fields.
std::string Field(std::string text)
{
    // Replaced one for one, so the length stays the same and a "\r\n" pair becomes two spaces.
    for (char& c : text) {
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    }
    return text;
}

void WriteEntries(std::ostream& out, const char* record, const std::vector<ReportInfo>& entries)
{
    for (const ReportInfo& entry : entries)
        out << record << '\t' << Field(entry.file) << '\t' << Field(entry.message) << '\t' << Field(entry.detail)
            << '\t' << entry.kind << '\n';
}

// One record a line, fields split by tabs: close, status, prompt, message,
// error, cleanup, report.
void WriteOutcome(const std::string& file, bool ok, const CQuillonMiniDlg& window,
                  const std::vector<std::string>& statuses, CompactReport* report, const char* reportName)
{
    // Collected in memory and written in one go at the end.
    std::ostringstream out;
    out << "close\t" << (ok ? "OK" : "Cancel") << '\n';
    for (const std::string& status : statuses)
        out << "status\t" << Field(status) << '\n';
    for (const PasswordDialogRequest& prompt : PasswordPrompts::instance().recorded())
        out << "prompt\t" << Field(prompt.fileName) << '\t' << prompt.wrongPassword << '\t' << prompt.zipFile << '\n';
    for (const MessageRecord& message : MessageBoxes::instance().recorded())
        out << "message\t" << Field(message.caption) << '\t' << Field(message.text) << '\n';
    WriteEntries(out, "error", window.errors());
    WriteEntries(out, "cleanup", window.cleanupFailures());
    // Null when the run was cancelled or left nothing to report; the outcome then has no report
    // records.
    if (report) {
        for (const ReportLine& line : report->shownLines())
            out << "report\t" << reportName << '\t' << line.image << '\t' << Field(line.text) << '\n';
    }
    // Binary mode keeps each record's end a single '\n', and trunc drops the outcome of an earlier
    // run.
    std::ofstream(std::filesystem::path(platform::toWide(file)), std::ios::binary | std::ios::trunc) << out.str();
}

}

// After OK the errors are shown, or failing those the files the cleanup left.
int RunQuickExtraction(const std::string& keyword, const std::string& listFile)
{
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    const std::optional<std::string> testControl = TestControlFile();
    // Set before the window runs, since reading the list file during its start can already bring
    // up a message.
    if (testControl)
        MessageBoxes::instance().recordOnly(IDOK);
    // Declared before the window because the callback given to it holds a reference to this list.
    std::vector<std::string> statuses;
    CQuillonMiniDlg::StatusShown statusShown;
    if (testControl)
        statusShown = [&statuses](const std::string& text) { statuses.push_back(text); };

    CQuillonMiniDlg window(keyword, listFile, statusShown);
    const bool ok = window.run();

    // These live outside the branches because report points into whichever one is filled and is
    // used after them.
    std::optional<CMiniErrorReport> errorReport;
    std::optional<CMiniCleanupReport> cleanupReport;
    CompactReport* report = nullptr;
    const char* reportName = "";
    // Errors win over cleanup failures: with both present only the errors are reported. After
    // Cancel neither branch is taken.
    if (ok && !window.errors().empty()) {
        report = &errorReport.emplace(window.errors());
        reportName = "errors";
    } else if (ok && !window.cleanupFailures().empty()) {
        report = &cleanupReport.emplace(window.cleanupFailures());
        reportName = "cleanup";
    }
    if (testControl)
        WriteOutcome(*testControl, ok, window, statuses, report, reportName);
    else if (report)
        report->showModal(nullptr);
    // Follows only how the window closed, so an extraction that ended with OK but has errors to
    // show still gives 0.
    return ok ? 0 : 1;
}

}
