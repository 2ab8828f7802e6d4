// What only Windows shows of a quick extraction's cleanup: a volume another
// program holds open without sharing stays, with the system's reason.
#include "core/quick_extract/quick_extract_cleanup.h"
#include "platform/file_access.h"
#include "platform/text.h"

#include "../unit/quick_extract_test_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

namespace quillon::test {
namespace {

using testing::ElementsAre;

TEST(QuickExtractOnWindows, VolumeHeldOpenStaysAndTheOthersGo)
{
    TempDir temp;
    const std::vector<std::string> volumes = CopySet(temp.path(), "rar5/newnaming", "Movie");
    // Errors and cleanup failures are read from this object and not from an outcome file, so none
    // appears in the folder below.
    QuickExtractTestHost window(kQuickExtractHereWithCleanup, volumes[0]);
    // The extraction can still read the volume, but without FILE_SHARE_DELETE its deletion ends in
    // ERROR_SHARING_VIOLATION.
    HANDLE held = CreateFileW(platform::toWide(volumes[1]).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    const QuickExtractClose close = window.RunToTheEnd();
    // The handle has to outlast the run, or the volume would be deleted with the others.
    CloseHandle(held);

    // A volume that cannot be deleted does not spoil the result: it is reported apart from the
    // errors.
    EXPECT_EQ(close, QuickExtractClose::Ok);
    EXPECT_THAT(window.errors(), testing::IsEmpty());
    EXPECT_THAT(window.cleanupFailures(), ElementsAre(ReportInfo{volumes[1],
        volumes[1] + ": " + platform::SystemErrorText(ERROR_SHARING_VIOLATION), {}, 2}));
    EXPECT_THAT(FilesBelow(temp.path()), ElementsAre("Movie.part2.rar", "movie.mkv"));
}

}
}
