#pragma once

#include <string>

namespace quillon::app {

// A text as one field of the test control's state file: tabs and line
// breaks would split the file's fields and lines.
inline std::string Field(std::string text)
{
    for (char& c : text) {
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    }
    return text;
}

}
