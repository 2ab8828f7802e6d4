/*
 * Walks a RAR set volume by volume and says in words what keeps it from being whole. RarSetGap
 * asks each volume how it ends, and NextVolumeName derives the next path until a volume says it is
 * the last. When one is missing or cut, LastVolumeAfter looks further along the same names for a
 * last volume, only to put the total into the message.
 */
#include "core/watch/rar_set_walk.h"

#include "core/rows/path_names.h"
#include "core/rar/rar_volume_end.h"

#include <optional>

namespace quillon::watch {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Where the volume number of a new-numbering name ends: the last run of
// digits before the extension.
std::size_t NumberEnd(const std::string& name, std::size_t nameStart)
{
    const std::size_t dot = name.rfind('.');
    std::size_t end = dot == std::string::npos || dot < nameStart ? name.size() : dot;
    while (end > nameStart && !IsDigit(name[end - 1]))
        --end;
    return end;
}

// Gives, for example, "volume 3 of 5 missing (x.part03.rar)"; without a known total the " of 5" is
// left out.
std::string Described(int volume, std::optional<int> total, const std::string& path, std::string_view state)
{
    std::string text = "volume " + std::to_string(volume);
    if (total)
        text += " of " + std::to_string(*total);
    return text.append(" ").append(state).append(" (").append(NameOf(path)).append(")");
}

// The number of the last volume, when a volume after `from` is there and
// says it is the last.
std::optional<int> LastVolumeAfter(std::string path, int from, bool newNumbering, std::size_t volumeLimit)
{
    // With 4 files and one volume missing, the last can be volume 5, so the search goes one past
    // the limit.
    for (int volume = from + 1; static_cast<std::size_t>(volume) <= volumeLimit + 1; ++volume) {
        path = NextVolumeName(path, newNumbering);
        if (IsFile(path) && rar::ReadVolumeEnd(path) == rar::VolumeEnd::Regular)
            return volume;
    }
    return std::nullopt;
}

}

std::string NextVolumeName(std::string_view path, bool newNumbering)
{
    std::string name(path);
    const std::size_t separator = name.rfind(kPathSeparator);
    const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    if (newNumbering) {
        const std::size_t end = NumberEnd(name, nameStart);
        std::size_t digit = end;
        // Adding one runs from the last digit leftwards, each 9 becoming 0 with a carry. "part09"
        // stops at its 0 and gives "part10"; "part99" meets the "t" and gets a 1 put in after it,
        // giving "part100".
        while (digit > nameStart) {
            --digit;
            if (!IsDigit(name[digit]) || name[digit] != '9') {
                if (IsDigit(name[digit])) {
                    ++name[digit];
                    return name;
                }
                name.insert(digit + 1, 1, '1');
                return name;
            }
            name[digit] = '0';
        }
        name.insert(nameStart, 1, '1');
        return name;
    }
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot < nameStart) {
        dot = name.size();
        name += ".rar";
    }
    // An extension without digits in its last two places is taken for the first volume's: "x.rar"
    // keeps its "r" and gives "x.r00".
    if (name.size() < dot + 4 || !IsDigit(name[dot + 2]) || !IsDigit(name[dot + 3])) {
        name.replace(dot + 2, std::string::npos, "00");
        return name;
    }
    for (std::size_t position = name.size() - 1; position > dot; --position) {
        // The letter takes the carry: in "x.r99" both nines turn to 0 and then "r" to "s", giving
        // "x.s00".
        if (position == dot + 1 || name[position] != '9') {
            ++name[position];
            return name;
        }
        name[position] = '0';
    }
    return name;
}

std::string RarSetGap(const std::string& firstVolume, bool newNumbering, std::size_t volumeLimit)
{
    std::string path = firstVolume;
    int volume = 1;
    for (; static_cast<std::size_t>(volume) <= volumeLimit; ++volume) {
        const bool present = IsFile(path);
        // An absent volume is treated as Unreadable, so both cases share one branch and only the
        // word in the message differs.
        const rar::VolumeEnd end = present ? rar::ReadVolumeEnd(path) : rar::VolumeEnd::Unreadable;
        switch (end) {
        case rar::VolumeEnd::Regular:
            return {};
        case rar::VolumeEnd::MoreVolumes:
            break;
        case rar::VolumeEnd::Cut:
        case rar::VolumeEnd::Unreadable:
            return Described(volume, LastVolumeAfter(path, volume, newNumbering, volumeLimit), path,
                             present ? "incomplete" : "missing");
        case rar::VolumeEnd::BrokenMainHeader:
        case rar::VolumeEnd::BrokenHeader:
        case rar::VolumeEnd::EncryptedHeaders:
            // Such a volume cannot say whether more follow, so the next file decides: if it is not
            // there, the set is taken to end here.
            if (!IsFile(NextVolumeName(path, newNumbering)))
                return {};
            break;
        }
        path = NextVolumeName(path, newNumbering);
    }
    // More volumes say the set goes on than the folder has files.
    return Described(volume, std::nullopt, path, "missing");
}

}
