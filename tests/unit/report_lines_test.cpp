// How report texts are fitted to their lines: the error reports' cut at 259
// and 518 characters, the compact reports' pictures, and a label's shortening.
#include "core/display/report_lines.h"
#include "core/display/shorten_to_fit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillon {
namespace {

using testing::ElementsAre;

// Filler of a known length, for tests where only the count of characters matters.
std::string Text(std::size_t length, char c = 'x')
{
    return std::string(length, c);
}

TEST(ReportMessageLines, ShortTextIsOneLineWithALeadingBlankAndNoLineBreaks)
{
    // Line breaks are removed and not replaced by a blank, so "failed" and "in" run together.
    EXPECT_THAT(ReportMessageLines("CRC failed\r\nin movie.mkv"), ElementsAre(" CRC failedin movie.mkv"));
}

TEST(ReportMessageLines, TwoHundredSixtyCharactersStayOneLine)
{
    // The leading blank counts: 259 characters and the blank make 260, the most that stays on one
    // line.
    EXPECT_THAT(ReportMessageLines(Text(259)), ElementsAre(" " + Text(259)));
}

TEST(ReportMessageLines, TwoHundredSixtyOneCharactersBreakAt259WithABlank)
{
    // One character more makes 261 with the blank. The cut at 259 leaves the blank and 258
    // characters on the first line, and the other 2 follow behind a blank of their own.
    const std::vector<std::string> lines = ReportMessageLines(Text(260));
    EXPECT_THAT(lines, ElementsAre(" " + Text(258), " " + Text(2)));
}

TEST(ReportMessageLines, SixHundredCharactersMakeThreeLines)
{
    std::string message;
    // A running alphabet, unlike a row of equal letters, shows a character lost or doubled at a
    // cut.
    for (int i = 0; i < 600; ++i)
        message += static_cast<char>('a' + i % 26);
    const std::vector<std::string> lines = ReportMessageLines(message);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 259u);
    EXPECT_EQ(lines[0], " " + message.substr(0, 258));
    // One longer than the first line: a blank, 258 characters and the blank inserted at 518. The
    // third line takes the remaining 600 - 516 = 84 characters.
    EXPECT_EQ(lines[1].size(), 260u);
    EXPECT_EQ(lines[1].front(), ' ');
    EXPECT_EQ(lines[1].substr(1, 258), message.substr(258, 258));
    // The second inserted blank ends the second line and starts the third.
    EXPECT_EQ(lines[1].back(), ' ');
    EXPECT_EQ(lines[2], " " + message.substr(516));
    // The text to measure is the first line together with the blank inserted at the cut.
    EXPECT_EQ(ReportMessageMeasure(message), lines[0] + " ");
}

TEST(ReportMessageLines, CutsCountCharactersNotBytes)
{
    const std::string cyrillic = "\xD0\xA4";  // one character, two bytes
    std::string message;
    for (int i = 0; i < 300; ++i)
        message += cyrillic;
    const std::vector<std::string> lines = ReportMessageLines(message);
    ASSERT_EQ(lines.size(), 2u);
    // 258 characters take 516 bytes. Counted in bytes, the 600-byte message would break into three
    // lines, as in the test before.
    EXPECT_EQ(lines[0].size(), 1u + 258 * 2);
    EXPECT_EQ(lines[1].size(), 1u + 42 * 2);
}

TEST(CompactErrorReport, ContinuationsAndDetailsHaveTheirOwnPictures)
{
    const std::vector<ReportInfo> errors{{"a.rar", Text(300), "", 0},
                                         {"b.rar", "Unable to create folder 'D:\\x'", "Access is denied.", 0}};
    const CompactReportLines report = CompactErrorReportLines(errors);
    // Picture 0 marks the first line of an error, 1 its continuation and 2 the detail text.
    EXPECT_THAT(report.lines, ElementsAre(ReportLine{" " + Text(258), 0}, ReportLine{" " + Text(42), 1},
                                          ReportLine{" Unable to create folder 'D:\\x'", 0},
                                          ReportLine{" Access is denied.", 2}));
    // Continuations are not measured, so four lines give three texts.
    EXPECT_THAT(report.measured, ElementsAre(" " + Text(258) + " ", " Unable to create folder 'D:\\x'",
                                             " Access is denied."));
}

TEST(CompactCleanupReport, OneLinePerEntryAndTheFileWhenNoReasonIsKnown)
{
    const std::vector<ReportInfo> failures{{"C:\\a.part1.rar", "C:\\a.part1.rar: In use", "", 2},
                                           {"C:\\a.part2.rar", "", "", 2}};
    const CompactReportLines report = CompactCleanupReportLines(failures);
    // Unlike error messages, these lines get no leading blank. An empty message is replaced by the
    // file's path.
    EXPECT_THAT(report.lines,
                ElementsAre(ReportLine{"C:\\a.part1.rar: In use", 0}, ReportLine{"C:\\a.part2.rar", 0}));
    EXPECT_THAT(report.measured, ElementsAre("C:\\a.part1.rar: In use", "C:\\a.part2.rar"));
}

// A label as wide as `width` characters.
auto FitsIn(std::size_t width)
{
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. The width is
    // captured by value because the lambda outlives this call.
    return [width](std::string_view text) {
        std::size_t characters = 0;
        for (char c : text)
            characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        return characters <= width;
    };
}

TEST(ShortenToFit, AFittingPathIsShownWhole)
{
    // The path has exactly 11 characters, so a label it just fills must not shorten it.
    EXPECT_EQ(ShortenToFit("C:\\dl\\a.rar", FitsIn(11)), "C:\\dl\\a.rar");
}

TEST(ShortenToFit, KeepsTheBeginningAndLosesTheEnd)
{
    // The three dots take up part of the width: 9 characters of the path and 3 dots make 12.
    EXPECT_EQ(ShortenToFit("C:\\downloads\\movie.part01.rar", FitsIn(12)), "C:\\downlo...");
}

TEST(ShortenToFit, NeverSplitsACharacter)
{
    // Two characters, four bytes, remain beside the dots.
    EXPECT_EQ(ShortenToFit("\xD0\xA4\xD0\xB8\xD0\xBB\xD1\x8C\xD0\xBC.rar", FitsIn(5)), "\xD0\xA4\xD0\xB8...");
}

TEST(ShortenToFit, NothingFitsGivesTheEllipsis)
{
    // The ellipsis comes back even where it does not fit itself, so the result is not empty.
    EXPECT_EQ(ShortenToFit("abc", FitsIn(0)), "...");
}

}
}
