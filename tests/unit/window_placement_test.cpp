// Window placements under WindowPos: the show state rule, coordinates kept
// as text, and a subkey that is missing or incomplete.
#include "registry_under_test.h"
#include "settings/window_placement.h"

#include <gtest/gtest.h>

#include <string>

namespace quillon::settings {
namespace {

// Tests saving and loading window placements against a test registry. The show state cases go
// through both functions, while other tests read or write the values by hand, so the stored form
// itself is fixed and not just the agreement between the two. Loading is all or nothing: a value
// that is missing or of the wrong type gives no placement at all.
const std::string kMainKey = "Software\\Veldmark\\Quillon\\WindowPos\\QNSizeAndPosition";

WindowPlacement placement(int32_t showCmd)
{
    WindowPlacement p;
    p.showCmd = showCmd;
    // A negative edge is included because it must survive being stored as text.
    p.left = -8;
    p.top = 12;
    p.right = 1210;
    p.bottom = 790;
    return p;
}

struct ShowCase {
    const char* name;
    int32_t saved;
    int32_t loaded;
};

// WithParamInterface adds just the parameter; RegistryTest already brings the test base class,
// which TestWithParam would bring a second time.
class WindowPlacementShowState : public test::RegistryTest, public testing::WithParamInterface<ShowCase> {};

TEST_P(WindowPlacementShowState, ComesBackMaximisedOrNormal)
{
    SaveWindowPlacement(registry(), windowpos::kMainWindow, placement(GetParam().saved));
    std::optional<WindowPlacement> loaded = LoadWindowPlacement(registry(), windowpos::kMainWindow);
    ASSERT_TRUE(loaded);
    // The whole structure is compared, so the four edges must come back unchanged along with the
    // show state.
    WindowPlacement expected = placement(GetParam().loaded);
    EXPECT_EQ(*loaded, expected);
}

// A window saved while minimised comes back normal; the other two states return as they were
// saved.
INSTANTIATE_TEST_SUITE_P(States, WindowPlacementShowState, testing::Values(
    ShowCase{"Maximised", WindowPlacement::kShowMaximized, WindowPlacement::kShowMaximized},
    ShowCase{"MinimisedOpensNormal", WindowPlacement::kShowMinimized, WindowPlacement::kShowNormal},
    ShowCase{"Normal", WindowPlacement::kShowNormal, WindowPlacement::kShowNormal}),
    [](const auto& info) { return std::string(info.param.name); });

class WindowPlacementStore : public test::RegistryTest {};

TEST_F(WindowPlacementStore, CoordinatesAreTextAndTheShowStateANumber)
{
    SaveWindowPlacement(registry(), windowpos::kMainWindow, placement(WindowPlacement::kShowMaximized));
    // The number is that of kShowMaximized, stored as a DWORD, while the edges below are decimal
    // strings.
    EXPECT_EQ(dword(kMainKey, "wpmShowCmd"), 3u);
    EXPECT_EQ(string(kMainKey, "wpmPosLeft"), "-8");
    EXPECT_EQ(string(kMainKey, "wpmPosRight"), "1210");
    EXPECT_EQ(string(kMainKey, "wpmPosTop"), "12");
    EXPECT_EQ(string(kMainKey, "wpmPosBottom"), "790");
}

class WindowPlacementIncomplete : public test::RegistryTest, public testing::WithParamInterface<const char*> {};

TEST_P(WindowPlacementIncomplete, IsIgnoredAsAWhole)
{
    // Each run writes all the values except this one, so its absence alone must make loading fail.
    const std::string missing = GetParam();
    if (missing != "wpmShowCmd")
        setDword(kMainKey, "wpmShowCmd", 1);
    for (const char* edge : {"wpmPosLeft", "wpmPosRight", "wpmPosTop", "wpmPosBottom"})
        if (missing != edge)
            setString(kMainKey, edge, "100");
    EXPECT_FALSE(LoadWindowPlacement(registry(), windowpos::kMainWindow));
}

INSTANTIATE_TEST_SUITE_P(Missing, WindowPlacementIncomplete,
                         testing::Values("wpmShowCmd", "wpmPosLeft", "wpmPosRight", "wpmPosTop", "wpmPosBottom"));

TEST_F(WindowPlacementStore, ShowStateStoredAsTextIsIgnored)
{
    // The text would read as a valid state and the edges are all there, so the type of the value
    // is the one reason for refusal.
    setString(kMainKey, "wpmShowCmd", "3");
    for (const char* edge : {"wpmPosLeft", "wpmPosRight", "wpmPosTop", "wpmPosBottom"})
        setString(kMainKey, edge, "100");
    EXPECT_FALSE(LoadWindowPlacement(registry(), windowpos::kMainWindow));
}

TEST_F(WindowPlacementStore, MissingSubkeyIsNotCreated)
{
    EXPECT_FALSE(LoadWindowPlacement(registry(), windowpos::kAboutWindow));
    // Shows that the product key is there, so the missing subkey below is not just the result of
    // an empty registry.
    EXPECT_TRUE(keyExists(kProduct));
    EXPECT_FALSE(keyExists(std::string(kProduct) + "\\WindowPos\\AboutWindow"));
}

TEST_F(WindowPlacementStore, KeyThatCannotBeMadeLeavesNothingBehind)
{
    // Windows refuses a lasting key beneath a volatile one, so saving cannot create the window's
    // subkey.
    createVolatileKey(std::string(kProduct) + "\\WindowPos");
    SaveWindowPlacement(registry(), windowpos::kErrorReport, placement(WindowPlacement::kShowNormal));
    EXPECT_FALSE(LoadWindowPlacement(registry(), windowpos::kErrorReport));
    // If the failure were ignored, the values could end up in the key above.
    EXPECT_FALSE(value(kProduct, "wpmShowCmd")) << "nothing lands in the product key";
}

}
}
