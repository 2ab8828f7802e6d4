// Records how it was started, as Quillon.exe would be by the context menu:
// writes "launch-record.txt" next to itself with one line per argument,
// followed by a line with the content of the list file the second argument
// names, reads and deletes that file as Quillon does, and then sets the
// event "Local\QuillonLaunchRecorded-" followed by its folder's name.
#include <windows.h>

#include <string>

namespace {

std::string utf8(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

std::string takeFile(const wchar_t* path)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "(no list file)";
    std::string content(static_cast<size_t>(GetFileSize(file, nullptr)), '\0');
    DWORD read = 0;
    ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &read, nullptr);
    CloseHandle(file);
    DeleteFileW(path);
    return content;
}

}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring folder(self);
    folder.resize(folder.rfind(L'\\'));

    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::string record;
    for (int i = 1; i < count; ++i)
        record += utf8(arguments[i]) + "\n";
    record += (count > 2 ? takeFile(arguments[2]) : std::string("(no list file)")) + "\n";
    LocalFree(arguments);

    const std::wstring recordPath = folder + L"\\launch-record.txt";
    HANDLE file = CreateFileW(recordPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
    CloseHandle(file);

    const std::wstring eventName = L"Local\\QuillonLaunchRecorded-" + folder.substr(folder.rfind(L'\\') + 1);
    HANDLE recorded = OpenEventW(EVENT_MODIFY_STATE, FALSE, eventName.c_str());
    if (recorded) {
        SetEvent(recorded);
        CloseHandle(recorded);
    }
    return 0;
}
