/*
 * Decides which tooltip a cell of the job list shows. CellTip sorts the cells by role: check boxes
 * have fixed texts, while text cells repeat their content once it is wider than its room. The
 * width comes from the caller's textWidth, so no drawing code is needed here, and CutTip limits
 * the length at the end.
 */
#include "core/display/cell_tips.h"

#include "core/job_list/job_list.h"
#include "settings/settings_record.h"

#include <cstddef>

namespace quillon {

namespace {

constexpr std::size_t kTipLimit = 199;
// Leaves room for the three dots: 196 + 3 = 199.
constexpr std::size_t kTipKept = 196;

// The room a text cell leaves its text: the name cell also holds its picture.
int TextRoom(ColumnRole role, int columnWidth)
{
    return columnWidth - (role == ColumnRole::Name ? 25 : 8);
}

// Code points, not bytes, so a cut never splits a character.
std::size_t CharacterCount(std::string_view text)
{
    std::size_t count = 0;
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx; they are not counted.
    for (char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

std::size_t ByteOffsetOfCharacter(std::string_view text, std::size_t characters)
{
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Stops at the first byte of the character with that index: for "aéb" and 2 it returns 3,
        // as "é" takes two bytes.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == characters)
            return i;
    }
    return text.size();
}

}

std::string CellTip(JobList& list, const CellPointer& pointer, const std::function<int(std::string_view)>& textWidth)
{
    const CListItem* row = list.rowAt(pointer.row);
    if (!row || !list.settings().ShowTooltips)
        return {};
    switch (pointer.role) {
    case ColumnRole::Test:
    case ColumnRole::Cleanup:
        // A row with a preset gets no check box tip, nor does any row while the list is working.
        if (!pointer.onPicture || !list.idle() || list.HasPreset(*row))
            return {};
        return pointer.role == ColumnRole::Test ? kTestCellTip : kCleanupCellTip;
    case ColumnRole::Status:
        // No tip while the row is being processed; otherwise the status is treated like the other
        // text cells.
        if (list.isBeingProcessed(*row))
            return {};
        [[fallthrough]];
    case ColumnRole::Name:
    case ColumnRole::Preset:
    case ColumnRole::ExtractTo: {
        const std::string text = CellText(list, pointer.row, pointer.role);
        // Text that fits exactly gets no tip.
        if (text.empty() || textWidth(text) <= TextRoom(pointer.role, pointer.columnWidth))
            return {};
        return CutTip(text);
    }
    }
    return {};
}

std::string CutTip(std::string_view tip)
{
    if (CharacterCount(tip) <= kTipLimit)
        return std::string(tip);
    return std::string(tip.substr(0, ByteOffsetOfCharacter(tip, kTipKept))) + "...";
}

}
