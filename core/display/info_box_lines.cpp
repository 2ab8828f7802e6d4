/*
 * Builds the lines of the information window and keeps them in two collections, one with every
 * line and one with those shown under restriction. MakeInfoLine forms a line, add stores it, and
 * the reading calls choose a collection by their flag. Each public call on the collections holds
 * the mutex for its whole length.
 */
#include "core/display/info_box_lines.h"

namespace quillon {

namespace {

const char* TagOf(int kind)
{
    switch (kind) {
    case kInfoAllOk: return "?AllOk?";
    case kInfoDelete: return "?Delete?";
    case kInfoDeleteFailed: return "?DeleteFail?";
    case kInfoAbort: return "?Abort?";
    case kInfoFolder: return "?Folder?";
    case kInfoArchive: return "?PackadFil?";
    case kInfoError: return "?Error?";
    case kInfoInformation: return "?Info?";
    case kInfoPassword: return "?Password?";
    case kInfoExamine: return "?Examine?";
    case kInfoWarning: return "?Warning?";
    default: return "?BLANK?";
    }
}

}

bool IsFileLine(int kind)
{
    return kind == kInfoFile || kind == kInfoContinuation || kind == kInfoCopiedFile;
}

InfoBoxRad MakeInfoLine(std::string_view file, std::string_view text, int kind)
{
    InfoBoxRad line;
    line.kind = kind;
    if (IsFileLine(kind)) {
        line.key = std::string(file);
        line.tag = line.key;
        line.text = (kind == kInfoContinuation ? " ... " : " ") + std::string(text);
    } else {
        line.key = line.tag = TagOf(kind);
        if (kind != kInfoBlank)
            line.text = " " + std::string(text);
    }
    return line;
}

bool InfoBoxLines::Collection::append(const InfoBoxRad& line, int width)
{
    // The size before the insertion is the new key, so keys run from 0 without gaps as long as
    // lines are only ever removed all together.
    lines.emplace(lines.size(), line);
    if (width <= widest)
        return false;
    widest = width;
    return true;
}

InfoBoxLines::Added InfoBoxLines::add(InfoBoxRad line, int width, bool smartRestricted)
{
    std::lock_guard lock(mutex_);
    Added added;
    // The append stands first in the condition because it must store the line even when its width
    // is not to be reported.
    added.widened = all_.append(line, width) && !smartRestricted;
    const bool alsoRestricted = smartRestricted ? !IsFileLine(line.kind) : line.kind == kInfoExamine;
    // An unrestricted examination line may widen the restricted collection too, but that one is
    // not on view, so it is not reported.
    if (alsoRestricted && restricted_.append(line, width) && smartRestricted)
        added.widened = true;
    return added;
}

void InfoBoxLines::clear()
{
    std::lock_guard lock(mutex_);
    all_.lines.clear();
    all_.widest = 0;
    restricted_.lines.clear();
    restricted_.widest = 0;
}

std::size_t InfoBoxLines::count(bool showRestricted) const
{
    std::lock_guard lock(mutex_);
    return shown(showRestricted).lines.size();
}

std::optional<InfoBoxRad> InfoBoxLines::line(std::size_t index, bool showRestricted) const
{
    std::lock_guard lock(mutex_);
    const auto& lines = shown(showRestricted).lines;
    const auto found = lines.find(index);
    if (found == lines.end())
        return std::nullopt;
    // The line is returned as a copy, so it stays valid after the lock is gone and the lines are
    // cleared.
    return found->second;
}

int InfoBoxLines::widest(bool showRestricted) const
{
    std::lock_guard lock(mutex_);
    return shown(showRestricted).widest;
}

}
