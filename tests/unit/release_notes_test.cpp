// The about window's release notes and its Ctrl+J colours.
#include "core/about/release_notes.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace quillon::about {
namespace {

// Cuts at CR LF pairs only, so a lone LF stays inside its line. After the loop start lies just
// past the last pair: "a\r\nb\r\n" gives a and b and start 6, the size of the text. An unfinished
// last line is not returned, and fails the expectation instead.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the text ends with a line end";
    return lines;
}

TEST(ReleaseNotes, NineteenReleasesNewestFirst)
{
    std::vector<std::string> headers;
    for (const std::string& line : Lines(ReleaseNotes())) {
        // The prefix is eight characters long with its space, so substr(8) leaves just the
        // version.
        if (line.starts_with("Quillon "))
            headers.push_back(line.substr(8));
    }
    // Must stop the test on a mismatch, since front() and back() may not be called on an empty
    // vector.
    ASSERT_EQ(headers.size(), 19u);
    EXPECT_EQ(headers.front(), "2.0");
    EXPECT_EQ(headers.back(), "1.3");
}

TEST(ReleaseNotes, FirstAndLastBlocks)
{
    const std::string notes = ReleaseNotes();
    EXPECT_TRUE(notes.starts_with("Quillon 2.0\r\n - Program rewritten from the ground up\r\n"));
    EXPECT_TRUE(notes.ends_with("\r\n\r\nQuillon 1.3\r\n - First public release.\r\n"));
}

TEST(ReleaseNotes, EveryLineHasItsForm)
{
    const std::vector<std::string> lines = Lines(ReleaseNotes());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) {
            // Asserted first because the next line is read below; it also means the notes cannot
            // end with an empty line.
            ASSERT_LT(i + 1, lines.size());
            EXPECT_TRUE(lines[i + 1].starts_with("Quillon ")) << "an empty line comes only before a release";
            continue;
        }
        const bool header = line.starts_with("Quillon ");
        const bool note = line.starts_with(" - ") && line.size() > 3;
        const bool more = line.starts_with("   ") && line[3] != ' ';
        EXPECT_TRUE(header || note || more) << '"' << line << '"';
        if (header)
            EXPECT_TRUE(i == 0 || lines[i - 1].empty()) << line;
        else
            EXPECT_FALSE(lines[i - 1].empty()) << "a release starts with its header: " << line;
    }
}

TEST(ReleaseNotes, CtrlJColours)
{
    // Each background value equals its argument modulo 255, and each text value lies 128 further
    // on, again modulo 255. So 256 gives 1 and 129, and 32767 gives 127 and then 0.
    const struct {
        unsigned b, c, d;
        NotesColours colours;
    } cases[] = {
        {0, 0, 0, {{0, 0, 0}, {128, 128, 128}}},
        {254, 255, 256, {{254, 0, 1}, {127, 128, 129}}},
        {127, 126, 32767, {{127, 126, 127}, {0, 254, 0}}},
    };
    for (const auto& c : cases) {
        const NotesColours colours = ShuffledNotesColours(c.b, c.c, c.d);
        EXPECT_EQ(colours.background, c.colours.background) << c.b << ' ' << c.c << ' ' << c.d;
        EXPECT_EQ(colours.text, c.colours.text) << c.b << ' ' << c.c << ' ' << c.d;
    }
}

}
}
