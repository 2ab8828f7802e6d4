#pragma once

#include <string>
#include <string_view>

namespace quillon {

// The name of a set's first volume formed from the name of one of its volumes,
// as the UnRAR library forms it, and where its volume number starts (the
// prefix before that position names the set).
struct FirstVolumeName {
    std::string path;
    size_t volumeNumberStart = 0;
};

// New numbering rewrites the volume number's digits to 0…01
// ("movie.part03.rar" → "movie.part01.rar", "name.part2of5.rar" →
// "name.part1of5.rar"); old numbering replaces the extension by "rar"
// ("movie.r05" → "movie.rar").
FirstVolumeName FormFirstVolumeName(std::string_view volumePath, bool newNumbering);

}
