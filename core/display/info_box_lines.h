#pragma once

#include "core/info_lines.h"

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quillon {


// One line of the process information window.
struct InfoBoxRad {
    std::string key;
    std::string tag;
    std::string text;  // as displayed
    int icon = 0;
    int kind = 0;
};

// File lines (205, 206, 211) take their icon from the key's file type and
// are the ones held back while output is restricted.
bool IsFileLine(int kind);

// The line the kind table makes: a file line is keyed and tagged by its file,
// any other by its kind's tag word; the icon is left to the caller (the
// tag's icon, or the file's type for file lines).
InfoBoxRad MakeInfoLine(std::string_view file, std::string_view text, int kind);

// The lines of the process information window: all of them, and those shown
// while a row's per-file output is restricted. Written by the window thread
// and the one worker, read by the window thread; every call takes the lock
// only for itself.
class InfoBoxLines {
public:
    struct Added {
        bool widened = false;  // a line wider than any shown before arrived
    };

    // Appends to all lines, and to the restricted lines unless it is a file
    // line written while restricted (Smart level); without restriction a
    // folder-examination line (213) goes to both.
    Added add(InfoBoxRad line, int width, bool smartRestricted);
    void clear();

    // The lines the view shows: the restricted ones while a row is processed
    // under restriction, all otherwise.
    std::size_t count(bool showRestricted) const;
    std::optional<InfoBoxRad> line(std::size_t index, bool showRestricted) const;
    int widest(bool showRestricted) const;

private:
    struct Collection {
        explicit Collection(std::size_t buckets) : lines(buckets) {}
        std::unordered_map<std::size_t, InfoBoxRad> lines;
        int widest = 0;
        bool append(const InfoBoxRad& line, int width);
    };
    const Collection& shown(bool showRestricted) const { return showRestricted ? restricted_ : all_; }

    mutable std::mutex mutex_;
    Collection all_{1301};
    Collection restricted_{53};
};

}
