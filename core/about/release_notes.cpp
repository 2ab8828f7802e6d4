/*
 * Builds the text of the about window from a constant table and derives a pair of colours from
 * three numbers. ReleaseNotes walks the table from top to bottom and writes a header per release,
 * then passes the release's lines one by one to AppendLine, which turns the marker at a line's
 * start into indentation. Nothing is sorted or wrapped on the way, so the order and the line
 * breaks of the table are those of the text. The colour function is independent of the notes, and
 * no call leaves state behind.
 */
#include "core/about/release_notes.h"

#include <initializer_list>
#include <string_view>

namespace quillon::about {

namespace {

// One line of a release's notes as written below: "- " starts a note, "  "
// continues it, "1. " and the like are the numbered sub-items of the note
// above.
struct Release {
    // Both members only refer to text and arrays held elsewhere. That works for kReleases, whose
    // literals and brace lists last as long as the program; a Release copied from a temporary list
    // would be left with dangling lines.
    std::string_view version;
    std::initializer_list<std::string_view> lines;
};

// A new release belongs at the top. Long notes have to be broken by hand here, with two blanks at
// the start of the continuation.
const Release kReleases[] = {
    {"2.0",
     {"- Program rewritten from the ground up",
      "- New archive handling: RAR sets of both namings, RAR 5, and",
      "  ZIP with Zip64 and AES; each archive is read to its end",
      "  before it counts as good",
      "- New design with new icons and picture buttons",
      "- All windows can be resized and remember where they were",
      "- New options:",
      "1. Show progress and icons on taskbar button",
      "2. Remove and Reset buttons can act on all rows",
      "3. Alternate row color and random progress color",
      "- Progress and status of the list on the taskbar button",
      "- Three fixed context menu commands: Add to Quillon,",
      "  Quick extract here and Quick extract here with cleanup",
      "- Run and Show in Windows Explorer can be set in presets",
      "- Presets can start processing at once, minimized or in the",
      "  system tray",
      "- Password list, tried before you are asked for a password",
      "- Deleted files can go to the recycle bin",
      "- Error and cleanup reports are shown automatically",
      "- New help file"}},
    {"1.9.5", {"- Fixed a crash when a release folder held no archives", "- Faster examination of large folders"}},
    {"1.9.4", {"- Fixed the extract-to history losing its last entry", "- The tray tip shows the rows left"}},
    {"1.9.3",
     {"- ZIP archives with folder entries of their own are",
      "  extracted correctly"}},
    {"1.9.2",
     {"- Fixed wrong progress for RAR sets of more than 100 volumes",
      "- Subtitle archives in Subs folders are kept when Keep",
      "  subtitles is on"}},
    {"1.9.1",
     {"- Fixed the Pause button staying disabled after an aborted",
      "  list"}},
    {"1.9",
     {"- Quick extraction from the context menu in a small window",
      "  of its own",
      "- Extract to a new folder named after the archive",
      "- Cleanup report lists the files that could not be deleted"}},
    {"1.8.2", {"- Fixed password prompt showing behind the main window"}},
    {"1.8.1", {"- Column widths are remembered", "- Fixed sorting of rows moved with Ctrl+T"}},
    {"1.8",
     {"- Presets: up to 20 named sets of row options, also in the",
      "  context menu",
      "- Rows show their preset in a column of their own"}},
    {"1.7.1", {"- Fixed the .nfo file being copied twice"}},
    {"1.7",
     {"- Keep options for release folders:",
      "1. Keep folder",
      "2. Keep subtitles, covers and sample",
      "3. Keep nfo"}},
    {"1.6.1", {"- Fixed old-style volume names above .r99"}},
    {"1.6", {"- Minimize to system tray", "- Close the program when the list is done"}},
    {"1.5.1",
     {"- Fixed a hang when an archive was removed while the list",
      "  was processed"}},
    {"1.5",
     {"- Test only: archives can be tested without extracting them",
      "- Information window shows every file as it is extracted"}},
    {"1.4.1", {"- Fixed drag and drop of folders from the desktop"}},
    {"1.4", {"- ZIP archives", "- Stored passwords"}},
    {"1.3", {"- First public release."}},
};

// The first two characters decide the indentation: "- New help file" gets one blank in front,
// while "1. Keep folder" and "  system tray" both end up behind three.
void AppendLine(std::string& notes, std::string_view line)
{
    if (line.starts_with("- "))
        notes += " ";
    else
        notes += "   ";
    // A continuation already has its three blanks, so its own two are dropped; otherwise its text
    // would start at column five instead of lining up with the note above.
    notes += line.starts_with("  ") ? line.substr(2) : line;
    notes += "\r\n";
}

}

std::string ReleaseNotes()
{
    std::string notes;
    for (const Release& release : kReleases) {
        // The text is still empty only at the first release, because a header is appended for each
        // one.
        if (!notes.empty())
            notes += "\r\n";
        notes += "Quillon ";
        notes += release.version;
        notes += "\r\n";
        for (std::string_view line : release.lines)
            AppendLine(notes, line);
    }
    return notes;
}

NotesColours ShuffledNotesColours(unsigned b, unsigned c, unsigned d)
{
    // The first modulo keeps the addition from overflowing for large n. 10 becomes 138, and 200
    // becomes 328 % 255 = 73, so a text component lies 127 or 128 away from its background and
    // stays readable.
    const auto shifted = [](unsigned n) { return static_cast<int>((n % 255 + 128) % 255); };
    return {{static_cast<int>(b % 255), static_cast<int>(c % 255), static_cast<int>(d % 255)},
            {shifted(b), shifted(c), shifted(d)}};
}

}
