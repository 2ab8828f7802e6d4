/*
 * Takes the arguments from the process's UTF-16 command line, ignoring argv, and reads a line from
 * standard input with the console's echo off.
 */
#include "platform/console.h"

#include "platform/text.h"

#include <iostream>

#include <windows.h>
#include <shellapi.h>

namespace quillon::platform {

std::vector<std::string> CommandLineArguments(int, char**)
{
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    // Index 0 is the program's name; if parsing failed, the list stays empty.
    for (int i = 1; wide && i < count; ++i)
        arguments.push_back(toUtf8(wide[i]));
    LocalFree(wide);
    return arguments;
}

bool ReadSecretLine(std::string& line)
{
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    // Fails when input is redirected; then no mode is changed and no newline is printed.
    const bool console = GetConsoleMode(input, &mode) != 0;
    if (console)
        SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    if (console) {
        SetConsoleMode(input, mode);
        std::cerr << '\n';
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return read;
}

}
