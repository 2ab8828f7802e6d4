// The first volume's name formed from any volume's name, both numberings.
#include "core/rows/volume_names.h"

#include "core/rows/path_names.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quillon {
namespace {

// Checks that FormFirstVolumeName turns the path of any volume into the path of the first,
// together with the offset where the volume number starts. The cases are written with backslashes,
// and native() converts both the input and the expected paths, so one table serves either path
// separator.
std::string native(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', kPathSeparator);
    return path;
}

struct VolumeCase {
    const char* name;
    const char* volume;
    bool newNumbering;
    const char* first;
    const char* setPrefix;
};

class FirstVolumeNames : public testing::TestWithParam<VolumeCase> {};

TEST_P(FirstVolumeNames, AreFormedAsTheLibraryFormsThem)
{
    const VolumeCase& c = GetParam();
    FirstVolumeName first = FormFirstVolumeName(native(c.volume), c.newNumbering);
    EXPECT_EQ(first.path, native(c.first));
    // The offset counts in the returned path, not in the one passed in. For \Rel\movie.r12 the
    // result is \Rel\movie.rar and the offset 10, just before the dot.
    EXPECT_EQ(first.path.substr(0, first.volumeNumberStart), native(c.setPrefix));
}

// The number keeps its width, so part0010 becomes part0001, and in part2of5 the total stays. A dot
// in a folder name, as in Rel.d, does not count as the start of an extension.
INSTANTIATE_TEST_SUITE_P(Names, FirstVolumeNames, testing::Values(
    VolumeCase{"TwoDigits", "\\Rel\\Movie.part07.rar", true, "\\Rel\\Movie.part01.rar", "\\Rel\\Movie.part"},
    VolumeCase{"OneDigit", "\\Rel\\Movie.part3.rar", true, "\\Rel\\Movie.part1.rar", "\\Rel\\Movie.part"},
    VolumeCase{"FourDigits", "\\Rel\\a.part0010.rar", true, "\\Rel\\a.part0001.rar", "\\Rel\\a.part"},
    VolumeCase{"PartOfTotal", "\\Rel\\name.part2of5.rar", true, "\\Rel\\name.part1of5.rar", "\\Rel\\name.part"},
    VolumeCase{"DigitsInFolderUntouched", "\\2010\\x.part12.rar", true, "\\2010\\x.part01.rar", "\\2010\\x.part"},
    VolumeCase{"DigitsInNameBeforeNumber", "\\Rel\\Movie.2010.part04.rar", true,
               "\\Rel\\Movie.2010.part01.rar", "\\Rel\\Movie.2010.part"},
    VolumeCase{"OldNumbering", "\\Rel\\movie.r12", false, "\\Rel\\movie.rar", "\\Rel\\movie"},
    VolumeCase{"OldNumberingThreeDigits", "\\Rel\\movie.003", false, "\\Rel\\movie.rar", "\\Rel\\movie"},
    VolumeCase{"OldNumberingWithoutExtension", "\\Rel.d\\movie", false, "\\Rel.d\\movie.rar", "\\Rel.d\\movie"}),
    [](const auto& info) { return std::string(info.param.name); });

}
}
