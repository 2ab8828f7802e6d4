// Files written and read in blocks: a block goes to the system in pieces, and
// what arrives must be the block, byte for byte, whatever its size.
#include "platform/block_file.h"

#include "support/fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace quillon::test {
namespace {

std::string Pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 65536) & 0xFF);
    return bytes;
}

class BlockFileSizes : public testing::TestWithParam<std::size_t> {};

TEST_P(BlockFileSizes, OneWriteArrivesWholeAndReadsBackAnywhere)
{
    TempDir folder;
    const std::string path = utf8(folder.path() / "block.bin");
    const std::string bytes = Pattern(GetParam());
    {
        platform::BlockFile out = platform::BlockFile::CreateDestination(path);
        ASSERT_TRUE(out.isOpen());
        ASSERT_TRUE(out.write(bytes.data(), bytes.size()));
        ASSERT_EQ(out.finish(), 0u);
    }

    platform::BlockFile in = platform::BlockFile::OpenSource(path);
    ASSERT_TRUE(in.isOpen());
    std::string back(bytes.size() + 1, '\0');
    std::size_t got = 0;
    for (std::int64_t read; (read = in.read(back.data() + got, back.size() - got)) > 0;)
        got += static_cast<std::size_t>(read);
    back.resize(got);
    EXPECT_TRUE(back == bytes) << "read back " << got << " of " << bytes.size() << " bytes";

    // The last bytes, read at their place.
    const std::size_t tail = std::min<std::size_t>(bytes.size(), 70000);
    std::string end(tail, '\0');
    ASSERT_EQ(in.readAt(bytes.size() - tail, end.data(), tail), static_cast<std::int64_t>(tail));
    EXPECT_TRUE(end == bytes.substr(bytes.size() - tail));
}

INSTANTIATE_TEST_SUITE_P(AroundThePieceSize, BlockFileSizes,
    testing::Values(0, 1, 65535, 65536, 65537, 3 * 65536 + 7, 1024 * 1024 + 3));

}
}
