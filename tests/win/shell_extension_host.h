#pragma once

// What the extension's tests need to act as the shell: the registration made
// with regmenu64, a data object with dropped paths, and a reading of the menu
// the extension filled. Wine's own file manager never calls a context-menu
// handler, so the tests call it as Explorer does.
#include "unit/registry_under_test.h"

#include <windows.h>
#include <shlobj.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quillon::test {

// The program's result and what it wrote to its standard output.
struct ProgramRun {
    DWORD exitCode = 1;
    std::string output;
};

// Runs a console program to its end with the given arguments (appended to
// its quoted path) and collects its output.
ProgramRun runProgram(const std::wstring& program, const std::wstring& arguments);

// A build path as Windows writes it, with backslashes.
std::wstring windowsPath(std::wstring path);
// The built 64-bit extension.
std::wstring extensionModulePath();

// regmenu64 with the given arguments.
ProgramRun runRegmenu(const std::wstring& arguments);

// The guard word, followed by the extension's path encoded as the
// installation passes it.
std::wstring registrationArguments(const std::wstring& modulePath);

// A data object that offers the paths as the shell's file-drop format, in
// this order; it may hold the same path twice, as a shell may deliver it.
IDataObject* newDropDataObject(const std::vector<std::wstring>& paths);

// One item of a menu as the user would see it.
struct ReadMenuItem {
    std::wstring text;
    UINT id = 0;
    bool separator = false;
    bool disabled = false;
    HBITMAP picture = nullptr;
    HMENU submenu = nullptr;
};

std::vector<ReadMenuItem> readMenu(HMENU menu);
// The texts of the items; a separator reads "-".
std::vector<std::wstring> menuTexts(HMENU menu);

// The range of command identifiers the tests grant, as Explorer grants one.
inline constexpr UINT kFirstId = 100;
inline constexpr UINT kLastId = 0x7FFF;

// Registers the extension with regmenu64, creates QuillonCmh through COM on
// this thread's apartment and removes the registration again at the end; the
// product key is emptied around each test (see RegistryTest).
class ShellExtensionTest : public RegistryTest {
protected:
    static constexpr char kSettings[] = "Software\\Veldmark\\Quillon\\Settings";
    static constexpr char kPresets[] = "Software\\Veldmark\\Quillon\\Presets";

    void SetUp() override;
    void TearDown() override;

    // A new handler initialised with the paths; its Initialize result is kept.
    IContextMenu* handlerFor(const std::vector<std::wstring>& paths);
    HRESULT initializeResult() const { return initializeResult_; }

    // The handler's menu with the default right-click range of identifiers.
    HRESULT queryMenu(IContextMenu* handler, HMENU menu, UINT index = 0, UINT flags = CMF_NORMAL);

private:
    std::vector<IUnknown*> objects_;
    HRESULT initializeResult_ = E_UNEXPECTED;
    bool comReady_ = false;
};

}
