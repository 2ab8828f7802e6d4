// The fuzz targets' seed corpora, replayed on every test run: the edge
// cases of the stored-data parsers stay covered without a fuzzer.
#include "../fuzz/fuzz_targets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quillon::fuzz {
namespace {

// Replays stored seed files through the fuzz targets as ordinary tests. Each entry pairs a target
// function with a name that serves both as its folder below the corpus root and as its test name.
struct Corpus {
    const char* name;
    bool (*target)(const uint8_t*, size_t);
};

class FuzzCorpus : public testing::TestWithParam<Corpus> {};

// A target returns true when its properties hold. A failing seed is reported by path and the rest
// still run.
TEST_P(FuzzCorpus, EverySeedKeepsTheTargetsProperties)
{
    const auto folder = std::filesystem::path(QUILLON_FUZZ_CORPUS) / GetParam().name;
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_TRUE(GetParam().target(bytes.data(), bytes.size())) << entry.path();
        ++seeds;
    }
    // Without this count an empty folder would pass unnoticed.
    EXPECT_GT(seeds, 0) << folder;
}

// A new target needs a seed folder of the same name, written in letters, digits and underscores as
// GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, testing::Values(
    Corpus{"password_block", PasswordBlock},
    Corpus{"column_size", ColumnSize},
    Corpus{"registry_text", RegistryText},
    Corpus{"rar_headers", RarHeaders},
    Corpus{"entry_name", EntryName},
    Corpus{"launch_command", LaunchCommand},
    Corpus{"par2_packets", Par2Packets},
    Corpus{"sfv_list", SfvList}),
    [](const auto& info) { return std::string(info.param.name); });

}
}
