// The lines of the process information window: the kind table, and which
// lines are shown while a row's per-file output is restricted.
#include "core/display/info_box_lines.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace quillon {
namespace {

// Lines are built from a file, a text and a kind, then added to a box that keeps two views: the
// full one and a restricted one. The table checks what tag, text and key a kind produces. The box
// tests check which lines reach each view, how the widest width is tracked per view, and that a
// reader on another thread sees complete lines. Both views are filled by the same add call, whose
// last argument tells whether output is restricted at that moment.
struct KindCase {
    int kind;
    const char* file;
    const char* tag;
    const char* text;
};

class InfoLineKinds : public testing::TestWithParam<KindCase> {};

TEST_P(InfoLineKinds, TagAndDisplayedText)
{
    const KindCase& c = GetParam();
    const InfoBoxRad line = MakeInfoLine(c.file, "hello", c.kind);
    EXPECT_EQ(line.tag, c.tag);
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(line.kind, c.kind);
    // The key is the file of a file line, the kind's tag word otherwise.
    EXPECT_EQ(line.key, c.tag);
}

// Kinds 205, 206 and 211 carry the file name as tag, with its letter case kept; the other rows
// ignore the file they are given. Kind 210 drops the text altogether, while 300, which has no tag
// word of its own, shares the ?BLANK? tag but keeps the text.
INSTANTIATE_TEST_SUITE_P(Table, InfoLineKinds,
    testing::Values(KindCase{200, "", "?AllOk?", " hello"},
                    KindCase{201, "", "?Delete?", " hello"},
                    KindCase{204, "any word", "?Folder?", " hello"},
                    KindCase{205, "Movie.MKV", "Movie.MKV", " hello"},
                    KindCase{206, "b.mkv", "b.mkv", " ... hello"},
                    KindCase{207, "x", "?PackadFil?", " hello"},
                    KindCase{208, "?Abort?", "?Error?", " hello"},
                    KindCase{210, "", "?BLANK?", ""},
                    KindCase{211, "a.srt", "a.srt", " hello"},
                    KindCase{213, "x", "?Examine?", " hello"},
                    KindCase{214, "x", "?Warning?", " hello"},
                    KindCase{300, "x", "?BLANK?", " hello"}),
    [](const testing::TestParamInfo<KindCase>& info) { return "Kind" + std::to_string(info.param.kind); });

TEST(InfoBoxLines, UnrestrictedShowsEveryLineAndKeepsExaminationLinesForLater)
{
    InfoBoxLines box;
    box.add(MakeInfoLine("a.mkv", "a.mkv", 205), 40, false);
    box.add(MakeInfoLine("", "Examining folder: X", 213), 90, false);
    box.add(MakeInfoLine("", "All OK", 200), 30, false);
    EXPECT_EQ(box.count(false), 3u);
    EXPECT_EQ(box.count(true), 1u);
    EXPECT_EQ(box.line(1, false)->text, " Examining folder: X");
    EXPECT_EQ(box.line(0, true)->kind, 213);
    EXPECT_FALSE(box.line(3, false));
    EXPECT_EQ(box.widest(false), 90);
}

TEST(InfoBoxLines, SmartRestrictionHoldsBackFileLinesOnlyFromTheRestrictedView)
{
    InfoBoxLines box;
    // Odd numbers become kind 205 and even ones 206, so both file kinds are covered. With the
    // three lines below, the full view holds 603, and the restricted view holds just the 214 and
    // 200 lines.
    for (int i = 0; i < 600; ++i)
        box.add(MakeInfoLine("f.rar", "file " + std::to_string(i), i % 2 ? 205 : 206), 10, true);
    box.add(MakeInfoLine("x.srt", "copy", 211), 10, true);
    box.add(MakeInfoLine("", "restricted", 214), 10, true);
    box.add(MakeInfoLine("", "All OK", 200), 10, true);
    EXPECT_EQ(box.count(true), 2u);
    EXPECT_EQ(box.line(0, true)->kind, 214);
    EXPECT_EQ(box.count(false), 603u);
    EXPECT_EQ(box.line(599, false)->text, " file 599");
}

TEST(InfoBoxLines, WidenedOnlyWhenTheShownViewGetsAWiderLine)
{
    InfoBoxLines box;
    EXPECT_TRUE(box.add(MakeInfoLine("", "t", 209), 50, false).widened);
    EXPECT_FALSE(box.add(MakeInfoLine("", "t", 209), 50, false).widened);
    // The flag passed to add also selects the view that widened refers to. This line raises the
    // full view to 400, but the restricted view is the one shown, so nothing is reported.
    EXPECT_FALSE(box.add(MakeInfoLine("f.rar", "wide file", 205), 400, true).widened);
    // 60 is less than the full view's 400, yet it counts as wider because the restricted view is
    // compared with its own width.
    EXPECT_TRUE(box.add(MakeInfoLine("", "t", 208), 60, true).widened);
    EXPECT_EQ(box.widest(true), 60);
    EXPECT_EQ(box.widest(false), 400);
}

TEST(InfoBoxLines, ClearEmptiesBothViewsAndTheirWidths)
{
    InfoBoxLines box;
    box.add(MakeInfoLine("", "t", 213), 70, false);
    box.clear();
    EXPECT_EQ(box.count(false), 0u);
    EXPECT_EQ(box.count(true), 0u);
    EXPECT_EQ(box.widest(false), 0);
    box.add(MakeInfoLine("", "t", 209), 20, false);
    EXPECT_EQ(box.line(0, false)->text, " t");
}

// The worker writes while the window thread reads for display.
TEST(InfoBoxLines, WritingAndReadingOnTwoThreadsNeverSeeAHalfAddedLine)
{
    InfoBoxLines box;
    std::thread writer([&] {
        for (int i = 0; i < 5000; ++i)
            box.add(MakeInfoLine("a.mkv", "line", 205), i, false);
    });
    // Bounds the loop, so a reader that never sees all the lines ends in a failed expectation
    // instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::size_t seen = 0;
    bool whole = true;
    while (seen < 5000 && whole && std::chrono::steady_clock::now() < deadline) {
        seen = box.count(false);
        // Reads the newest line counted, the one most likely to be incomplete if the count could
        // rise before the line is stored.
        if (seen > 0)
            whole = box.line(seen - 1, false)->text == " line";
    }
    // Must come before the thread object goes out of scope, since destroying a joinable thread
    // terminates the program.
    writer.join();
    EXPECT_TRUE(whole) << "line " << seen << " was read half added";
    EXPECT_EQ(seen, 5000u) << "the reader did not see every line within a minute";
}

}
}
