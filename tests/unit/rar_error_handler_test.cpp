// The library's set-exit-code rule: which code survives which.
#include "core/rar/rar_error_handler.h"
#include "core/rar/rar_codes.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillon {
namespace {

// The codes are reported in the order listed, and that order decides the result; kept is the code
// left after the last one.
struct ExitCodeCase {
    const char* name;
    std::vector<int> codes;
    int kept;
};

class RarExitCodeRule : public testing::TestWithParam<ExitCodeCase> {};

TEST_P(RarExitCodeRule, KeepsTheCodeThatMatters)
{
    RarErrorHandler errors;
    for (int code : GetParam().codes)
        errors.SetExitCode(code);
    EXPECT_EQ(errors.exitCode(), GetParam().kept);
    // Every report counts, even one whose code is not kept: a CRC error followed by a warning
    // keeps the CRC code but counts two.
    EXPECT_EQ(errors.errorCount(), static_cast<int>(GetParam().codes.size()));
}

// A warning or a user break does not displace a CRC error, and neither does a fatal error, though
// that does displace a warning. The no-password code replaces even a CRC error.
INSTANTIATE_TEST_SUITE_P(Sequences, RarExitCodeRule, testing::Values(
    ExitCodeCase{"WarningOverSuccess", {kRarWarning}, kRarWarning},
    ExitCodeCase{"WarningNotOverCrc", {kRarCrc, kRarWarning}, kRarCrc},
    ExitCodeCase{"BreakNotOverCrc", {kRarCrc, kRarUserBreak}, kRarCrc},
    ExitCodeCase{"BreakOverSuccess", {kRarUserBreak}, kRarUserBreak},
    ExitCodeCase{"FatalOverWarning", {kRarWarning, kRarFatal}, kRarFatal},
    ExitCodeCase{"FatalNotOverCrc", {kRarCrc, kRarFatal}, kRarCrc},
    ExitCodeCase{"OtherCodesReplace", {kRarFatal, kRarCrc, kRarNoPassword}, kRarNoPassword}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RarExitCodeRule, ResetStartsOver)
{
    RarErrorHandler errors;
    errors.SetExitCode(kRarCrc);
    errors.Reset();
    EXPECT_EQ(errors.exitCode(), kRarSuccess);
    EXPECT_EQ(errors.errorCount(), 0);
}

}
}
