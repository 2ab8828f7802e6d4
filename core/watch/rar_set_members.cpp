/*
 * Finds the RAR set that each file belongs to and gathers the files by set. The name is tried
 * first; only when it tells nothing, as with a plain "x.rar", do the headers give the first volume
 * and the numbering. GroupRarSets puts each file under the ComparisonKey of its first volume, so
 * the members of a set meet in one group.
 */
#include "core/watch/rar_set_members.h"

#include "core/rows/path_names.h"
#include "core/rar/rar_volume_headers.h"
#include "core/rows/rar_sets.h"
#include "core/rows/volume_names.h"
#include "platform/paths.h"

namespace quillon::watch {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        if (!IsDigit(c))
            return false;
    }
    return true;
}

// "x.part03.rar": the part before ".rar" ends in ".part" and digits.
bool HasNewVolumeName(const std::string& path)
{
    if (ExtensionOf(path) != "rar")
        return false;
    // The four characters cut off are ".rar". For "x.part03.rar" the stem is "x.part03" and "03"
    // passes; "x.part.rar" leaves no digits and fails.
    const std::string stem = LowerCase(NameOf(path.substr(0, path.size() - 4)));
    const std::size_t part = stem.rfind(".part");
    return part != std::string::npos && AllDigits(std::string_view(stem).substr(part + 5));
}

// "x.r00" … "x.z99": the extensions old numbering gives later volumes.
bool HasOldVolumeName(const std::string& path)
{
    const std::string extension = ExtensionOf(path);
    // A plain "rar" fails here, as "ar" is not digits, and is left to the headers.
    return extension.size() == 3 && extension[0] >= 'r' && extension[0] <= 'z' && AllDigits(extension.substr(1));
}

}

std::optional<SetOfFile> SetByName(const std::string& path)
{
    if (HasNewVolumeName(path))
        return SetOfFile{FormFirstVolumeName(path, true).path, true};
    if (HasOldVolumeName(path))
        return SetOfFile{FormFirstVolumeName(path, false).path, false};
    return std::nullopt;
}

std::optional<SetOfFile> SetOfRarFile(const std::string& path)
{
    if (std::optional<SetOfFile> named = SetByName(path))
        return named;
    std::optional<std::string> firstVolume = RarItemFirstVolume(path, [](const std::string&) {});
    if (!firstVolume)
        return std::nullopt;
    const rar::VolumeStart start = rar::ReadVolumeStart(*firstVolume);
    // Without headers to go by, the set counts as old numbering.
    return SetOfFile{std::move(*firstVolume), start.headers && start.headers->newNumbering};
}

std::map<std::string, RarSetGroup> GroupRarSets(const std::vector<std::string>& files)
{
    std::map<std::string, RarSetGroup> groups;
    for (const std::string& file : files) {
        std::optional<SetOfFile> set = SetOfRarFile(file);
        if (!set)
            continue;
        RarSetGroup& group = groups[ComparisonKey(set->firstVolume)];
        // The first member found settles the group's path spelling and numbering; later ones only
        // join.
        if (group.members.empty())
            group.set = *set;
        group.members.push_back(file);
    }
    return groups;
}

std::string ComparisonKey(const std::string& path)
{
    return platform::kWindowsPathRules ? LowerCase(path) : path;
}

}
