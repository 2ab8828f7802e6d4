// The command of an extraction: destination rules, test mode, password.
#include "core/rar/rar_command.h"
#include "core/rows/path_names.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

// Written with "\" and turned into the platform's separator.
std::string Native(std::string path)
{
    // Where the separator is a backslash this changes nothing; where it is a slash, D:\Out becomes
    // D:/Out.
    for (char& c : path) {
        if (c == '\\')
            c = kPathSeparator;
    }
    return path;
}

struct DestinationCase {
    const char* name;
    const char* given;
    const char* passed;
};

class ExtractDestination : public testing::TestWithParam<DestinationCase> {};

TEST_P(ExtractDestination, FollowsTheDriveAndNetworkRules)
{
    EXPECT_EQ(NormalizedDestination(Native(GetParam().given)), Native(GetParam().passed));
}

// A bare drive gains a separator because on Windows "E:" alone means the current folder of that
// drive. A network path gains one only if it lacks it, and other folders pass unchanged.
INSTANTIATE_TEST_SUITE_P(Folders, ExtractDestination, testing::Values(
    DestinationCase{"BareDriveGetsSeparator", "E:", "E:\\"},
    DestinationCase{"NetworkPathGetsSeparator", "\\\\server\\share\\out", "\\\\server\\share\\out\\"},
    DestinationCase{"NetworkPathWithSeparatorStays", "\\\\server\\share\\", "\\\\server\\share\\"},
    DestinationCase{"FolderStays", "D:\\Out", "D:\\Out"},
    DestinationCase{"DriveRootStays", "D:\\", "D:\\"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RarCommand, ExtractsIntoTheNormalizedFolderWithThePassword)
{
    RarCommand command = BuildRarCommand(false, "E:", "secret");
    EXPECT_EQ(command.operation, rar::RarOperation::Extract);
    // The input "E:" has no separator to convert, but the one added to it is the platform's, so
    // only the expected text goes through Native.
    EXPECT_EQ(command.destination, Native("E:\\"));
    EXPECT_EQ(command.password, "secret");
}

TEST(RarCommand, TestingPassesNoDestination)
{
    RarCommand command = BuildRarCommand(true, Native("D:\\Out"), "");
    EXPECT_EQ(command.operation, rar::RarOperation::Test);
    // The folder given is dropped in test mode: D:\Out goes in and an empty destination comes out.
    EXPECT_EQ(command.destination, "");
    EXPECT_EQ(command.password, "");
}

}
}
