#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillon::watch {

// The name of the volume that follows `path` in its set. New numbering
// counts up the volume number ("x.part09.rar" -> "x.part10.rar", "x.part99.rar"
// -> "x.part100.rar"); old numbering goes "x.rar" -> "x.r00" … "x.r99" ->
// "x.s00".
std::string NextVolumeName(std::string_view path, bool newNumbering);

// Why the set that starts at `firstVolume` is not whole yet, empty when it
// is: every volume is there and ends regularly up to the one whose headers
// say it is the last. A volume that cannot tell (damaged or enciphered
// headers) is taken as it is; the extraction judges it. `volumeLimit` bounds
// the walk: a set cannot have more volumes than its folder has files.
std::string RarSetGap(const std::string& firstVolume, bool newNumbering, std::size_t volumeLimit);

}
