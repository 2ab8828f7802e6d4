#pragma once

#include <string>
#include <vector>

namespace quillon::platform {

// The program's arguments as UTF-8, without the program itself (on Windows
// read again from the wide command line, so any file name survives).
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Reads one line from standard input without showing it when that is a
// terminal; false at the end of the input.
bool ReadSecretLine(std::string& line);

}
