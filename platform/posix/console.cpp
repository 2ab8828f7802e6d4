/*
 * Turns the raw argument array into strings and reads one line from standard input with the
 * terminal's echo off.
 */
#include "platform/console.h"

#include <iostream>

#include <termios.h>
#include <unistd.h>

namespace quillon::platform {

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    // With argc 0 there is no program name to skip.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool ReadSecretLine(std::string& line)
{
    termios saved{};
    const bool terminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios hidden = saved;
        hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
    }
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        // Enter was not echoed either, so the line break is written here.
        std::cerr << '\n';
    }
    return read;
}

}
