#pragma once

#include "core/watch/rar_set_members.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quillon::watch {

// Why a release is not whole yet, in a few words ("volume 7 of 12 missing
// (x.part07.rar)"); empty when every part it names is there.

// A RAR set: every volume up to the one that says it is the last.
std::string RarSetGap(const SetOfFile& set, std::size_t volumeLimit);

// The lists of one folder: every file its PAR2 set names at the size the set
// gives, every file its SFV lists name.
std::string CheckListGap(const std::string& folder, const std::vector<std::string>& par2Files,
                         const std::vector<std::string>& sfvFiles);

// A release folder and its subfolders: every RAR set in them and every list
// of theirs.
std::string FolderGap(const std::string& folder);

}
