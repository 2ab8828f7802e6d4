// How a volume with encrypted headers ends can only be read with the
// password: the library never reads the end header of a volume whose last
// file goes on in the next one, so the walk must decrypt it to judge it.
#include "core/rar/rar_volume_end.h"

#include "archive_test_support.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quillon::rar {
namespace {

namespace fs = std::filesystem;

enum class Damage { None, FlipInEndHeader, CutInEndHeader };

struct EndCase {
    const char* volume;
    const char* password;
    Damage damage;
    VolumeEnd expected;
    // A wrong key or a flipped cipher byte garbles a whole block, the
    // header's size among it: the walk may find the size or the checksum
    // wrong first.
    VolumeEnd orElse = expected;
};

// Where the volume's last header ends: before the zeros a volume that is
// not the last keeps in reserve behind it.
std::uint64_t ContentEnd(const std::string& bytes)
{
    std::uint64_t end = bytes.size();
    while (end > 0 && bytes[end - 1] == '\0')
        --end;
    return end;
}

class EncryptedVolumeEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(EncryptedVolumeEnd, IsJudgedWithThePassword)
{
    const EndCase& c = GetParam();
    test::TempDir temp;
    const fs::path copy = temp.path() / "volume.rar";
    fs::copy_file(test::fixturePath(c.volume), copy);
    const std::string bytes = test::FileBytes(copy);
    // Both formats' encrypted end header fills its last 16-byte block.
    const std::uint64_t inEndHeader = ContentEnd(bytes) - 5;
    if (c.damage == Damage::CutInEndHeader) {
        fs::resize_file(copy, inEndHeader);
    } else if (c.damage == Damage::FlipInEndHeader) {
        std::fstream file(copy, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(inEndHeader));
        file.put(static_cast<char>(bytes[inEndHeader] ^ 0xFF));
    }
    const VolumeEnd end = ReadVolumeEnd(copy.string(), c.password);
    EXPECT_TRUE(end == c.expected || end == c.orElse) << static_cast<int>(end);
}

constexpr char kRar4First[] = "rar4/encrypted-headers-oldnaming/set.rar";
constexpr char kRar4Last[] = "rar4/encrypted-headers-oldnaming/set.r01";
constexpr char kRar5First[] = "rar5/encrypted-headers-newnaming/set.part1.rar";
constexpr char kRar5Last[] = "rar5/encrypted-headers-newnaming/set.part3.rar";

INSTANTIATE_TEST_SUITE_P(Volumes, EncryptedVolumeEnd,
    ::testing::Values(
        EndCase{kRar4First, test::kFixturePassword, Damage::None, VolumeEnd::MoreVolumes},
        EndCase{kRar4Last, test::kFixturePassword, Damage::None, VolumeEnd::Regular},
        EndCase{kRar5First, test::kFixturePassword, Damage::None, VolumeEnd::MoreVolumes},
        EndCase{kRar5Last, test::kFixturePassword, Damage::None, VolumeEnd::Regular},
        EndCase{kRar4First, "", Damage::None, VolumeEnd::EncryptedHeaders},
        EndCase{kRar5First, "", Damage::None, VolumeEnd::EncryptedHeaders},
        EndCase{kRar4First, "wrong", Damage::None, VolumeEnd::BrokenHeader, VolumeEnd::Cut},
        EndCase{kRar5First, "wrong", Damage::None, VolumeEnd::BrokenMainHeader, VolumeEnd::Cut},
        EndCase{kRar4First, test::kFixturePassword, Damage::FlipInEndHeader, VolumeEnd::BrokenHeader,
            VolumeEnd::Cut},
        EndCase{kRar5First, test::kFixturePassword, Damage::FlipInEndHeader, VolumeEnd::BrokenHeader,
            VolumeEnd::Cut},
        EndCase{kRar4First, test::kFixturePassword, Damage::CutInEndHeader, VolumeEnd::Cut},
        EndCase{kRar5First, test::kFixturePassword, Damage::CutInEndHeader, VolumeEnd::Cut}));

}
}
