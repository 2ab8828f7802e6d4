/*
 * Lays out error and cleanup report entries as lines of limited length, together with the texts
 * the column is measured on. Prepared normalises a message once for both purposes, so that the cut
 * and the measurement agree on the character positions. The error report cuts long messages; the
 * cleanup report takes its texts unchanged.
 */
#include "core/display/report_lines.h"

namespace quillon {

namespace {

// Characters are counted as whole UTF-8 sequences, so a cut never splits one.
std::size_t ByteOffset(std::string_view text, std::size_t characters)
{
    std::size_t offset = 0;
    // Asking for more characters than there are ends at the end of the text; the callers rely on
    // this when they pass the whole length for "the rest".
    for (; offset < text.size() && characters > 0; --characters) {
        ++offset;
        // For the bytes C3 A9 the offset goes to 1, sees a continuation byte in A9 and moves on to
        // 2.
        while (offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80)
            ++offset;
    }
    return offset;
}

std::size_t CharacterCount(std::string_view text)
{
    std::size_t count = 0;
    for (char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

std::string Prepared(std::string_view message)
{
    std::string text = " ";
    for (char c : message) {
        if (c != '\r' && c != '\n')
            text += c;
    }
    // The leading blank is counted, so a message of 260 characters is 261 here and gets cut.
    if (CharacterCount(text) > 260)
        text.insert(ByteOffset(text, 259), " ");
    // The blank just inserted counts as well: a message of 519 characters is 520 with its first
    // blank and 521 now, so it becomes three lines.
    if (CharacterCount(text) > 520)
        text.insert(ByteOffset(text, 518), " ");
    return text;
}

std::string Characters(std::string_view text, std::size_t from, std::size_t count)
{
    const std::size_t start = ByteOffset(text, from);
    return std::string(text.substr(start, ByteOffset(text.substr(start), count)));
}

}

std::vector<std::string> ReportMessageLines(std::string_view message)
{
    const std::string text = Prepared(message);
    const std::size_t length = CharacterCount(text);
    if (length <= 260)
        return {text};
    if (length <= 520)
        return {Characters(text, 0, 259), Characters(text, 259, length)};
    // Character 518 is the second inserted blank; it ends the middle line and also begins the last
    // one.
    return {Characters(text, 0, 259), Characters(text, 259, 260), Characters(text, 518, length)};
}

std::string ReportMessageMeasure(std::string_view message)
{
    return Characters(Prepared(message), 0, 260);
}

CompactReportLines CompactErrorReportLines(const std::vector<ReportInfo>& errors)
{
    CompactReportLines report;
    for (const ReportInfo& entry : errors) {
        // An empty message still gives one line, a single blank with picture 0, so each entry has
        // its first picture.
        int image = 0;
        for (std::string& line : ReportMessageLines(entry.message)) {
            report.lines.push_back({std::move(line), image});
            image = 1;
        }
        report.measured.push_back(ReportMessageMeasure(entry.message));
        if (!entry.detail.empty()) {
            report.lines.push_back({" " + entry.detail, 2});
            report.measured.push_back(" " + entry.detail);
        }
    }
    return report;
}

CompactReportLines CompactCleanupReportLines(const std::vector<ReportInfo>& failures)
{
    CompactReportLines report;
    for (const ReportInfo& entry : failures) {
        // A failed delete carries no message; its path still says what stayed.
        const std::string& text = entry.message.empty() ? entry.file : entry.message;
        report.lines.push_back({text, 0});
        report.measured.push_back(text);
    }
    return report;
}

}
