// The quick check by names and sizes: what it lets extract at once, what it
// hands to the full check, and what it leaves unread.
#include "core/repair/quick_check.h"
#include "par2_crafting.h"
#include "support/fixtures.h"
#include "support/par2_release.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace quillon::repair {
namespace {

namespace fs = std::filesystem;
using test::Par2ReleaseCopy;
using test::utf8;

class CountingObserver : public CheckObserver {
public:
    void onStage(CheckStage) override {}
    void onProgress(std::uint64_t done, std::uint64_t) override { read = std::max(read, done); }
    bool abortRequested() const override { return false; }
    std::uint64_t read = 0;
};

struct QuickCase {
    const char* name;
    std::function<void(const Par2ReleaseCopy&, ReleaseCheckFiles&)> change;
    QuickVerdict verdict;
    // How the reason begins, with {folder} for the release folder.
    std::string reason;
};

class QuickCheck : public testing::TestWithParam<QuickCase> {
protected:
    QuickCheck() : release(temp.path() / "Par2.Release-GRP") {}

    test::TempDir temp;
    Par2ReleaseCopy release;
    CountingObserver observer;
};

void Garble(const fs::path& path)
{
    test::WriteBytes(path, std::string(static_cast<std::size_t>(fs::file_size(path)), 'x'));
}

TEST_P(QuickCheck, ComparesNamesAndSizesOnly)
{
    ReleaseCheckFiles files = release.checkFiles();
    GetParam().change(release, files);

    const QuickCheckResult result = QuickCheckRelease(utf8(release.folder()), files, observer);

    EXPECT_EQ(result.verdict, GetParam().verdict) << result.reason;
    std::string reason = GetParam().reason;
    if (const std::size_t at = reason.find("{folder}"); at != std::string::npos)
        reason.replace(at, 8, utf8(release.folder()));
    EXPECT_TRUE(result.reason.starts_with(reason) && result.reason.empty() == reason.empty()) << result.reason;
}

INSTANTIATE_TEST_SUITE_P(Release, QuickCheck, testing::Values(
    QuickCase{"Whole", [](const Par2ReleaseCopy&, ReleaseCheckFiles&) {}, QuickVerdict::Match, ""},
    // Same size: only the extraction can tell.
    QuickCase{"DamagedInside", [](const Par2ReleaseCopy& r, ReleaseCheckFiles&) { r.flip(r.volume(2), 5000, 5000); },
              QuickVerdict::Match, ""},
    QuickCase{"VolumeMissing", [](const Par2ReleaseCopy& r, ReleaseCheckFiles&) { fs::remove(r.volume(3)); },
              QuickVerdict::Mismatch, "{folder}/par2.release-grp.part3.rar: missing"},
    QuickCase{"VolumeCut",
              [](const Par2ReleaseCopy& r, ReleaseCheckFiles&) { fs::resize_file(r.volume(4), 1000); },
              QuickVerdict::Mismatch, "{folder}/par2.release-grp.part4.rar: 1000 bytes, listed "},
    QuickCase{"VolumeMisnamed",
              [](const Par2ReleaseCopy& r, ReleaseCheckFiles&) { fs::rename(r.volume(1), r.file("other.bin")); },
              QuickVerdict::Mismatch, "{folder}/par2.release-grp.part1.rar: missing"},
    // The index describes the set: the recovery volumes are not needed.
    QuickCase{"RecoveryVolumesGarbled",
              [](const Par2ReleaseCopy& r, ReleaseCheckFiles& files) {
                  Garble(r.file("par2.release-grp.vol00+08.par2"));
                  Garble(r.file("par2.release-grp.vol08+12.par2"));
                  files.sfv.clear();
              },
              QuickVerdict::Match, ""},
    // Without the index a recovery volume repeats the description.
    QuickCase{"IndexGone",
              [](const Par2ReleaseCopy& r, ReleaseCheckFiles& files) {
                  fs::remove(r.file("par2.release-grp.par2"));
                  files.par2.erase(files.par2.begin());
                  files.sfv.clear();
              },
              QuickVerdict::Match, ""},
    // A PAR2 set that describes nothing leaves it to the SFV list, which has
    // names only.
    QuickCase{"NoSetSoTheSfvDecides",
              [](const Par2ReleaseCopy& r, ReleaseCheckFiles& files) {
                  for (const std::string& par2 : files.par2)
                      Garble(fs::path(std::u8string(par2.begin(), par2.end())));
                  fs::remove(r.volume(2));
              },
              QuickVerdict::Mismatch, "{folder}/par2.release-grp.part2.rar: missing"},
    QuickCase{"NothingUsable",
              [](const Par2ReleaseCopy&, ReleaseCheckFiles& files) {
                  for (const std::string& par2 : files.par2)
                      Garble(fs::path(std::u8string(par2.begin(), par2.end())));
                  files.sfv.clear();
              },
              QuickVerdict::Unusable, "no readable main packet in the PAR2 files"},
    QuickCase{"SfvNamingNothing",
              [](const Par2ReleaseCopy& r, ReleaseCheckFiles& files) {
                  files.par2.clear();
                  test::WriteBytes(r.file("par2.release-grp.sfv"), "; nothing\r\n");
              },
              QuickVerdict::Unusable, "the SFV lists name no file"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the smallest file, the index, is read when it describes the whole set:
// nothing of the recovery volumes.
TEST(QuickCheckReading, ReadsTheIndexAloneWhenItDescribesTheSet)
{
    test::TempDir temp;
    Par2ReleaseCopy release(temp.path() / "Par2.Release-GRP");
    CountingObserver observer;
    ReleaseCheckFiles files = release.checkFiles();
    files.sfv.clear();

    ASSERT_EQ(QuickCheckRelease(utf8(release.folder()), files, observer).verdict, QuickVerdict::Match);

    EXPECT_EQ(observer.read, fs::file_size(release.file("par2.release-grp.par2")));
}

// Headers claiming packets far longer than the file, before the real index:
// passed over without a read beyond the file, the description still found.
TEST(QuickCheckReading, HeadersClaimingHugePacketsReadNothingBeyondTheFile)
{
    test::TempDir temp;
    Par2ReleaseCopy release(temp.path() / "Par2.Release-GRP");
    CountingObserver observer;
    ReleaseCheckFiles files = release.checkFiles();
    files.sfv.clear();
    const fs::path index = release.file("par2.release-grp.par2");
    std::ifstream in(index, std::ios::binary);
    const std::string real{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    std::string crafted;
    for (std::uint64_t length : {std::uint64_t{1} << 62, ~std::uint64_t{0} - 63, std::uint64_t{64}})
        crafted += test::Par2Header(length, test::kRecoveryType) + std::string(64, '\0');
    test::WriteBytes(index, crafted + real);

    EXPECT_EQ(QuickCheckRelease(utf8(release.folder()), files, observer).verdict, QuickVerdict::Match);
    EXPECT_LE(observer.read, fs::file_size(index));
}

}
}
