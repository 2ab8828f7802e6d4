#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillon::watch {

// The set a RAR file belongs to.
struct SetOfFile {
    std::string firstVolume;  // its path, which need not be there yet
    bool newNumbering = false;
};

// From the name alone, so that a volume still being written is placed at
// once: "x.part03.rar" (new numbering) and "x.r07", "x.s12" (old numbering)
// name their first volume; nothing for other names.
std::optional<SetOfFile> SetByName(const std::string& path);

// The set of any file the drop rules take for RAR: by its name, else by its
// headers; nothing for a file that is no RAR archive.
std::optional<SetOfFile> SetOfRarFile(const std::string& path);

// The RAR sets among the files of one folder (full paths), keyed by the
// first volume as the platform compares names, with their member files.
struct RarSetGroup {
    SetOfFile set;
    std::vector<std::string> members;
};
std::map<std::string, RarSetGroup> GroupRarSets(const std::vector<std::string>& files);

// A path as the platform compares it: ignoring case on Windows.
std::string ComparisonKey(const std::string& path);

}
