#pragma once

#include "core/rgb.h"

#include <string>

namespace quillon::about {

// The release notes of the about window, newest release first: a header line
// "Quillon <version>" per release, an empty line before every release but
// the first, notes " - <text>" continued on lines of three blanks, numbered
// sub-items "   1. <text>"; every line ends with "\r\n".
std::string ReleaseNotes();

// Ctrl+J's colours for the release notes from three random numbers: the
// background is each taken modulo 255, the text the same shifted by 128.
struct NotesColours {
    Rgb background;
    Rgb text;
};
NotesColours ShuffledNotesColours(unsigned b, unsigned c, unsigned d);

}
