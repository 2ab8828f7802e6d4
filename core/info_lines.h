#pragma once

#include <string_view>

namespace quillon {

// Where lines of the process information window go: a key (tag word or file
// name), the text, the kind 200-214, and whether the line gets through while
// an abort is under way.
class InfoLines {
public:
    virtual ~InfoLines() = default;
    virtual void addInfoLine(std::string_view key, std::string_view text, int kind, bool force) = 0;
};

}
