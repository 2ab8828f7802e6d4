/*
 * Turns a row of the job list into what its cells show: texts, picture indexes, a colour and a bar
 * width, with no drawing of its own. CellText and CellPicture look the row up first, give nothing
 * for an index without a row, and then choose by column. A row with a preset takes its check boxes
 * from the preset and not from its own flags. ColumnWidths stands apart and reads stored widths
 * from a text.
 */
#include "core/display/job_list_cells.h"

#include "core/job_list/job_list.h"
#include "settings/presets.h"

#include <algorithm>
#include <charconv>

namespace quillon {

namespace {

// Pictures of the status image list.
constexpr int kPictureFolder = 0;
constexpr int kPictureFailed = 1;
constexpr int kPictureAllOk = 2;
constexpr int kPictureSkipped = 21;
constexpr int kPicturePreset = 22;
constexpr int kPictureCleanupFailed = 23;
constexpr int kPictureArchive = 28;
constexpr int kPictureBoxChecked = 29;
constexpr int kPictureBoxUnchecked = 30;
constexpr int kPictureBoxCheckedFixed = 31;
constexpr int kPictureBoxUncheckedFixed = 32;
constexpr int kPictureHeaderChecked = 34;
constexpr int kPictureHeaderUnchecked = 35;
constexpr int kPictureHeaderCheckedGrey = 36;
constexpr int kPictureHeaderUncheckedGrey = 37;

int CheckBoxPicture(bool checked, bool changeable)
{
    if (changeable)
        return checked ? kPictureBoxChecked : kPictureBoxUnchecked;
    return checked ? kPictureBoxCheckedFixed : kPictureBoxUncheckedFixed;
}

// Only a waiting row is shown by what it is; once it has a final state the picture tells the
// result. A state not listed here has no picture.
std::optional<int> NamePicture(const JobList& list, const CListItem& row)
{
    switch (row.state) {
    case StateWaiting:
        if (list.HasPreset(row))
            return kPicturePreset;
        return row.isFolderRow() ? kPictureFolder : kPictureArchive;
    case StateAllOk: return kPictureAllOk;
    case StateFailed:
    case StateStopped:
    case StateNothingToTest:
    case StateNothingToExtract: return kPictureFailed;
    case StateCleanupFailed: return kPictureCleanupFailed;
    case StateSkipped: return kPictureSkipped;
    default: return std::nullopt;
    }
}

}

std::vector<int> ColumnWidths(std::string_view columnSize)
{
    std::vector<int> widths;
    // "230;43;" gives 230 and 43, and the empty rest after the last semicolon ends the loop.
    // "230;;43" gives 230 alone, because the empty piece stops the reading.
    while (widths.size() < kColumnRoleCount && !columnSize.empty()) {
        const std::size_t end = columnSize.find(';');
        const std::string_view piece = columnSize.substr(0, end);
        int width = 0;
        const auto [rest, error] = std::from_chars(piece.data(), piece.data() + piece.size(), width);
        // The number must use up the whole piece, so "43px" ends the reading, as does a number too
        // large for an int.
        if (piece.empty() || error != std::errc() || rest != piece.data() + piece.size())
            break;
        widths.push_back(width);
        if (end == std::string_view::npos)
            break;
        columnSize.remove_prefix(end + 1);
    }
    return widths;
}

const char* ColumnTitle(ColumnRole role)
{
    switch (role) {
    case ColumnRole::Name: return "File name / Folder name";
    case ColumnRole::Preset: return "Preset";
    case ColumnRole::Test: return "Test";
    case ColumnRole::Cleanup: return "Cleanup";
    case ColumnRole::Status: return "Status";
    case ColumnRole::ExtractTo: return "Extract To";
    }
    return "";
}

std::string CellText(JobList& list, int index, ColumnRole role)
{
    CListItem* row = list.rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case ColumnRole::Name: return row->displayName;
    case ColumnRole::Preset: {
        const settings::CPresets* preset = settings::PresetAt(list.settings().presets, row->presetIndex);
        return preset ? preset->Name : std::string();
    }
    // A progress of 0 shows as "0%", while a negative value means no progress and leaves the cell
    // to the status text.
    case ColumnRole::Status:
        // A stage with a text of its own (verifying, repairing) shows it in its bar.
        if (row->progress >= 0 && row->statusText.empty())
            return std::to_string(row->progress) + "%";
        return row->StatusDisplay();
    case ColumnRole::ExtractTo: return row->ExtractToDisplay();
    case ColumnRole::Test:
    case ColumnRole::Cleanup: return {};
    }
    return {};
}

std::optional<int> CellPicture(const JobList& list, int index, ColumnRole role)
{
    const CListItem* row = list.rowAt(index);
    if (!row)
        return std::nullopt;
    const settings::CPresets* preset = settings::PresetAt(list.settings().presets, row->presetIndex);
    switch (role) {
    case ColumnRole::Name: return NamePicture(list, *row);
    case ColumnRole::Test:
        // With a preset the box is drawn as fixed, whatever CanToggleTest would say of the row.
        if (preset)
            return CheckBoxPicture(preset->Test != 0, false);
        return CheckBoxPicture(row->testOnly, list.CanToggleTest(index));
    case ColumnRole::Cleanup:
        if (preset)
            return CheckBoxPicture(preset->CleanUp != 0, false);
        return CheckBoxPicture(row->cleanup, list.CanToggleCleanup(index));
    default: return std::nullopt;
    }
}

// The four states that share the failure picture in NamePicture share one colour here too, so a
// new failure state belongs in both switches.
std::optional<Rgb> StatusColour(int state)
{
    switch (state) {
    case StateFailed:
    case StateStopped:
    case StateNothingToTest:
    case StateNothingToExtract: return Rgb{192, 0, 0};
    case StateSkipped: return Rgb{255, 153, 51};
    case StateCleanupFailed: return Rgb{192, 0, 192};
    case StateAllOk: return Rgb{0, 160, 0};
    default: return std::nullopt;
    }
}

int ProgressFill(int frameInnerWidth, int progress)
{
    // The product is formed before the division, as progress / 100 alone would be 0 below 100. A
    // width of 150 at 33 gives 4950 / 100 = 49, and a progress of -1 gives 0.
    return frameInnerWidth * std::clamp(progress, 0, 100) / 100;
}

int HeaderBoxPicture(bool checked, bool running)
{
    if (running)
        return checked ? kPictureHeaderCheckedGrey : kPictureHeaderUncheckedGrey;
    return checked ? kPictureHeaderChecked : kPictureHeaderUnchecked;
}

}
