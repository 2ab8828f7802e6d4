/*
 * Starts Quillon.exe for the tests, finds its main window and exchanges commands and answers with
 * it. A command travels to the window as WM_COPYDATA; the answer to "state" comes back in a
 * tab-separated file, whose path the program receives through its environment at the start. A
 * session's constructor therefore has to find the window before commands can be sent, and the
 * waiting methods poll the state until a condition holds. Named mutexes keep test programs from
 * getting in each other's way, and the remaining functions find windows, save pictures of them or
 * run the program to its end.
 */
#include "quillon_session.h"

#include "platform/text.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quillon::test {

namespace {

constexpr wchar_t kMainWindowClass[] = L"Quillon_IOTRESTY21946QW67_SINGLE_INSTANCE_APP";
// Sent as dwData, by which the receiver can tell these messages from other uses of WM_COPYDATA;
// both sides must use the same value.
constexpr ULONG_PTR kTestCommand = 0x51544354;
constexpr DWORD kStartMs = 20000;
// Ends before the waiting test's own CTest time-out, so it fails with a message.
constexpr DWORD kLockMs = 100000;

std::wstring CommandLine(const std::vector<std::wstring>& arguments)
{
    // Quotes around each part keep spaces inside it: the argument a b arrives as one argument and
    // not as two.
    std::wstring line = L"\"" + std::wstring(L"" QUILLON_PROGRAM) + L"\"";
    for (const std::wstring& argument : arguments)
        line += L" \"" + argument + L"\"";
    return line;
}

std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    std::string field;
    // An empty field at the end of a line is not delivered, so a "preset" line with an empty text
    // has one field. The reader below therefore checks the size and puts in an empty string.
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    return fields;
}

// The caller must close both handles. After a failed start they are null, which the callers test
// before they wait.
PROCESS_INFORMATION Start(const std::vector<std::wstring>& arguments)
{
    std::wstring line = CommandLine(arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    return process;
}

}

bool ProgramState::buttonEnabled(int id) const
{
    for (const auto& [button, enabled] : buttons) {
        if (button == id)
            return enabled;
    }
    // An unknown button counts as disabled, so a false answer alone does not prove that the button
    // exists.
    return false;
}

bool ProgramState::hasInfo(int kind, const std::string& part) const
{
    for (const auto& [lineKind, text] : info) {
        if (lineKind == kind && text.find(part) != std::string::npos)
            return true;
    }
    return false;
}

std::string ProgramState::describe() const
{
    std::string text;
    for (const std::vector<std::string>& row : rows)
        text += "row " + row[0] + " " + row[1] + " " + row[2] + "\n";
    for (const auto& [kind, line] : info)
        text += "info " + std::to_string(kind) + line + "\n";
    return text;
}

// FALSE leaves the mutex without an owner even when this call creates it, so ownership comes from
// the wait below in every case.
NamedLock::NamedLock(const wchar_t* name) : mutex_(CreateMutexW(nullptr, FALSE, name))
{
    // A lock left by a test program that died is taken over (WAIT_ABANDONED).
    // This file also serves the remote tool, which has no test framework: a
    // time-out is an exception, which a test reports as its failure.
    const DWORD waited = WaitForSingleObject(mutex_, kLockMs);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        // A destructor does not run for an object whose constructor throws, so the handle is
        // closed here.
        CloseHandle(mutex_);
        throw std::runtime_error("another test program held the lock for " + std::to_string(kLockMs / 1000) + " s");
    }
}

NamedLock::~NamedLock()
{
    // Windows lets just the owning thread release a mutex, so the lock must be destroyed on the
    // thread that made it.
    ReleaseMutex(mutex_);
    CloseHandle(mutex_);
}

HWND FindMainWindow()
{
    // Any title and any process will do here; callers that need a certain process compare the
    // owner themselves.
    return FindWindowW(kMainWindowClass, nullptr);
}

QuillonSession::QuillonSession(const std::vector<std::wstring>& arguments, bool control, bool hidden)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The tick count in the name keeps sessions started at different moments from sharing a file.
    stateFile_ = std::filesystem::path(temp) / ("quillon-state-" + std::to_string(GetTickCount64()) + ".txt");
    if (control)
        SetEnvironmentVariableW(L"QUILLON_TEST_CONTROL", stateFile_.wstring().c_str());
    process_ = Start(arguments);
    // The child already has its copy; a program started later must not write to this session's
    // file.
    SetEnvironmentVariableW(L"QUILLON_TEST_CONTROL", nullptr);
    for (DWORD waited = 0; waited < kStartMs && process_.hProcess; waited += 20) {
        HWND found = FindMainWindow();
        DWORD owner = 0;
        if (found)
            GetWindowThreadProcessId(found, &owner);
        // The owner is compared because the class name is the same for every instance. With hidden
        // set, a window that exists but is not shown is enough.
        if (found && owner == process_.dwProcessId && (hidden || IsWindowVisible(found))) {
            window_ = found;
            break;
        }
        // Also the pause of the loop: up to 20 ms, or less when the process ends without having
        // shown a window.
        if (WaitForSingleObject(process_.hProcess, 20) == WAIT_OBJECT_0)
            break;
    }
    // No exception is thrown: window() stays null and the caller has to check it. The line on
    // stderr tells a process that ended from one still running, and names the owner of any other
    // main window, 0 if there is none.
    if (!window_) {
        DWORD code = STILL_ACTIVE;
        if (process_.hProcess)
            GetExitCodeProcess(process_.hProcess, &code);
        HWND other = FindMainWindow();
        DWORD owner = 0;
        if (other)
            GetWindowThreadProcessId(other, &owner);
        std::fprintf(stderr, "Quillon showed no window: exit code %lu, another main window of process %lu\n",
                     static_cast<unsigned long>(code), static_cast<unsigned long>(owner));
    }
}

QuillonSession::~QuillonSession()
{
    if (process_.hProcess) {
        // A process that was not closed by the test is ended here, and given up to five seconds to
        // go before its state file is removed.
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process_.hProcess, 1);
            WaitForSingleObject(process_.hProcess, 5000);
        }
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    std::error_code ignored;
    // The overload with an error code does not throw on a missing or locked file, as a destructor
    // must not.
    std::filesystem::remove(stateFile_, ignored);
}

bool QuillonSession::send(const std::string& command) const
{
    COPYDATASTRUCT data{};
    data.dwData = kTestCommand;
    // The terminating null is sent along, so the receiver can read the bytes as a C string:
    // "state" makes 6.
    data.cbData = static_cast<DWORD>(command.size() + 1);
    data.lpData = const_cast<char*>(command.c_str());
    DWORD_PTR result = 0;
    // The call returns once the window has handled the message, so the command's buffer need not
    // live longer. It gives up after 10 seconds. Success needs both the delivery and a non-zero
    // answer from the program.
    return SendMessageTimeoutW(window_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 10000,
                               &result) &&
           result != 0;
}

const OpenMenu::Item* OpenMenu::find(const std::string& text) const
{
    // Compares the beginning of the text, and the first match wins. The pointer leads into items,
    // so it is valid only while this menu exists unchanged.
    for (const Item& item : items) {
        if (item.text.starts_with(text))
            return &item;
    }
    return nullptr;
}

ProgramState QuillonSession::state() const
{
    ProgramState state;
    // The file is read right after the answer, so the program has to have written it by then. If
    // the command fails, the caller gets a state with its default values.
    if (!send("state"))
        return state;
    std::ifstream file(stateFile_, std::ios::binary);
    std::string line;
    while (std::getline(file, line)) {
        const std::vector<std::string> fields = Split(line);
        if (fields.empty())
            continue;
        // A record with too few fields passes its own branch and ends in other, where a test can
        // still see it. The order of lines matters: an item joins the latest menu, and a report
        // record replaces the whole report with its lines, so its reportline records must follow
        // it. Text where a number belongs makes the conversion throw.
        if (fields[0] == "busy" && fields.size() > 1)
            state.busy = fields[1] == "1";
        else if (fields[0] == "button" && fields.size() > 2)
            state.buttons.emplace_back(std::stoi(fields[1]), fields[2] == "1");
        else if (fields[0] == "row")
            state.rows.emplace_back(fields.begin() + 1, fields.end());
        else if (fields[0] == "info" && fields.size() > 2)
            state.info.emplace_back(std::stoi(fields[1]), fields[2]);
        else if (fields[0] == "message" && fields.size() > 2)
            state.messages.emplace_back(fields[1], fields[2]);
        else if (fields[0] == "menu" && fields.size() > 2)
            state.menus.push_back({reinterpret_cast<HWND>(std::stoull(fields[2])), {}});
        else if (fields[0] == "item" && fields.size() > 3 && !state.menus.empty())
            state.menus.back().items.push_back(
                {std::stoi(fields[2]), std::stoi(fields[3]), fields.size() > 4 ? fields[4] : std::string()});
        else if (fields[0] == "presets" && fields.size() > 2) {
            state.presetManagerOpen = fields[1] == "1";
            state.presetSelected = std::stoi(fields[2]);
        } else if (fields[0] == "preset")
            state.presetLines.push_back(fields.size() > 1 ? fields[1] : std::string());
        else if (fields[0] == "tip" && fields.size() > 1)
            state.tip = fields[1];
        else if (fields[0] == "columns")
            for (std::size_t i = 1; i < fields.size(); ++i)
                state.columns.push_back(std::stoi(fields[i]));
        else if (fields[0] == "report" && fields.size() > 4)
            (fields[1] == "error" ? state.errorReport : state.cleanupReport) = {
                fields[2] == "1", std::stoi(fields[3]), reinterpret_cast<HWND>(std::stoull(fields[4])), {},
                fields.size() > 5 && fields[5] == "1"};
        else if (fields[0] == "drag" && fields.size() > 4)
            state.drag = {fields[1] == "1", std::stoi(fields[2]), static_cast<unsigned>(std::stoul(fields[3])),
                          std::stoi(fields[4])};
        else if (fields[0] == "reportline" && fields.size() > 2)
            (fields[1] == "error" ? state.errorReport : state.cleanupReport)
                .lines.emplace_back(std::stoi(fields[2]), fields.size() > 3 ? fields[3] : std::string());
        else if (fields[0] == "update" && fields.size() > 3)
            state.automaticUpdateChecks = std::stoi(fields[1]), state.manualUpdateChecks = std::stoi(fields[2]),
            state.lastUpdateCheck = fields[3];
        else if (fields[0] == "opened" && fields.size() > 1)
            state.opened.push_back(fields[1]);
        else if (fields[0] == "tray" && fields.size() > 7)
            state.tray = {fields[1] == "1", std::stoi(fields[2]), std::stoi(fields[3]), fields[4],
                          fields[5] == "1", std::stoi(fields[6]), std::stoi(fields[7])};
        else
            state.other.push_back(fields);
    }
    return state;
}

bool QuillonSession::waitUntil(const std::function<bool(const ProgramState&)>& condition, DWORD timeoutMs) const
{
    // Counts the pauses and not the time the state takes: 1000 ms means 20 tries, however long
    // each lasts. With a limit of 0 the condition is not tested at all.
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        if (condition(state()))
            return true;
        Sleep(50);
    }
    return false;
}

bool QuillonSession::waitUntilIdle(DWORD timeoutMs) const
{
    return waitUntil([](const ProgramState& state) { return !state.busy; }, timeoutMs);
}

int QuillonSession::waitForExit(DWORD timeoutMs)
{
    // After a time-out the process goes on running, and the destructor ends it.
    if (WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0)
        return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return static_cast<int>(code);
}

std::string Utf8(const std::filesystem::path& path)
{
    return platform::toUtf8(path.wstring());
}

// A visible top-level window of the process with the given title.
HWND FindWindowOf(HANDLE process, const std::wstring& title)
{
    // The callback is a plain function pointer and can capture nothing, so what it looks for and
    // what it finds travel through the LPARAM.
    struct Search {
        DWORD process;
        std::wstring title;
        HWND found = nullptr;
    } search{GetProcessId(process), title};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t text[256] = {};
            GetWindowTextW(window, text, 256);
            // TRUE goes on to the next window and FALSE ends the search. The title must match in
            // full, up to the 255 characters the buffer holds.
            if (owner != s.process || !IsWindowVisible(window) || s.title != text)
                return TRUE;
            s.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The pixels come from the screen, so whatever covers the window at that moment is in the picture
// too.
bool SaveWindowPicture(HWND window, const std::filesystem::path& file)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // From the screen: Wine's PrintWindow of another process's window stays black.
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    // GetDIBits requires that the bitmap is not selected into a device context, so the old one
    // goes back first.
    SelectObject(memory, old);

    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = width;
    // A positive height means that the rows are stored from the bottom up, as is usual in a BMP
    // file.
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    // Each row is filled up to a multiple of 4 bytes: a width of 101 needs 303 bytes and takes
    // 304, while 100 needs exactly 300.
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    std::vector<char> pixels(stride * static_cast<DWORD>(height));
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), reinterpret_cast<BITMAPINFO*>(&info),
              DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    BITMAPFILEHEADER header{};
    header.bfType = 0x4D42;  // "BM"
    // The pixels follow the two headers directly, at 14 + 40 = 54 bytes.
    header.bfOffBits = sizeof(header) + sizeof(info);
    header.bfSize = header.bfOffBits + static_cast<DWORD>(pixels.size());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&header), sizeof(header));
    out.write(reinterpret_cast<const char*>(&info), sizeof(info));
    out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    // False when the file could not be opened or a write failed, since the stream keeps the error.
    return out.good();
}

int RunQuillonToEnd(const std::vector<std::wstring>& arguments, DWORD timeoutMs)
{
    PROCESS_INFORMATION process = Start(arguments);
    if (!process.hProcess)
        return -1;
    // Stays -1 when the time runs out, so the code 1 given to TerminateProcess does not reach the
    // caller as a result.
    int result = -1;
    if (WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        result = static_cast<int>(code);
    } else {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}

}
