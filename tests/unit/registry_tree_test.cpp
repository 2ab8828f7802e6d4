// The registry seam behaves the same over the in-memory tree (natively) and
// the real registry (under Wine) in what the settings store relies on.
#include "registry_under_test.h"

#ifndef _WIN32
#include "platform/posix/memory_registry.h"
#endif

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quillon::settings {
namespace {

using platform::RegKey;
using platform::RegValue;
namespace regerror = platform::regerror;

const std::string kBase = "Software\\Veldmark\\Probe";

class RegistrySeam : public test::RegistryTest {
protected:
    std::unique_ptr<RegKey> open(const std::string& path, bool create)
    {
        std::unique_ptr<RegKey> root, key;
        // EXPECT is used here because an ASSERT cannot return from a function that has a result.
        // The root key is released on return, while the opened key goes on being used by the
        // tests.
        registry().openCurrentUser(root);
        EXPECT_EQ(root->openSubkey(path, create, key), 0) << path;
        return key;
    }
};

TEST_F(RegistrySeam, KeyAndValueNamesIgnoreLetterCase)
{
    setDword(kBase + "\\Settings", "CheckUpdates", 1);
    std::unique_ptr<RegKey> key = open("SOFTWARE\\veldmark\\PROBE\\settings", false);
    RegValue stored;
    EXPECT_EQ(key->queryValue("checkupdates", stored), 0);
    // Writing under another spelling must replace the value and not add a second one: the 1 stored
    // at first reads back as 0 under the original name.
    EXPECT_EQ(key->setValue("CHECKUPDATES", platform::regtype::kDword, std::string(4, '\0')), 0);
    EXPECT_EQ(dword(kBase + "\\Settings", "CheckUpdates"), 0u);
}

TEST_F(RegistrySeam, NamesAndTextOutsideAsciiRoundTrip)
{
    const std::string key = kBase + "\\F\xC3\xB6lder \xE2\x82\xAC";
    // The text mixes UTF-8 sequences of two and four bytes, and the key name adds one of three.
    // The four-byte character needs a surrogate pair in Windows' UTF-16. The NUL is added because
    // value() returns the raw data with its terminator.
    const std::string text = std::string("D:\\\xD0\xA4\xD0\xB8\xD0\xBB\xD1\x8C\xD0\xBC \xF0\x9D\x84\x9E") + '\0';
    setValue(key, "N\xC3\xA4me", platform::regtype::kString, text);
    std::optional<RegValue> stored = value(key, "N\xC3\xA4me");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->data, text);
}

TEST_F(RegistrySeam, BinaryValuesKeepTheirExactLength)
{
    // The same value is overwritten with 0, 3 and then 304 bytes. The second one starts with a NUL
    // byte, so data handled as text would lose its content.
    for (const std::string& data : {std::string(), std::string("\x00\x01\x02", 3), std::string(304, '\xAB')}) {
        setValue(kBase, "Password", platform::regtype::kBinary, data);
        std::optional<RegValue> stored = value(kBase, "Password");
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->type, platform::regtype::kBinary);
        EXPECT_EQ(stored->data, data);
    }
}

TEST_F(RegistrySeam, OpeningWithoutCreateFindsOnlyExistingKeys)
{
    std::unique_ptr<RegKey> root, key;
    registry().openCurrentUser(root);
    EXPECT_EQ(root->openSubkey(kBase + "\\Missing", false, key), regerror::kNotFound);
    // The failed open must not leave the parent key behind as a side effect.
    EXPECT_FALSE(keyExists(kBase));
    // A path with a leading backslash is refused even when creation is allowed.
    EXPECT_EQ(root->openSubkey("\\" + kBase, true, key), regerror::kBadPathname);
}

TEST_F(RegistrySeam, KeyWithSubkeysIsNotDeleted)
{
    createKey(kBase + "\\Passwords\\Password1");
    std::unique_ptr<RegKey> base = open(kBase, false);
    EXPECT_EQ(base->deleteSubkey("Passwords"), regerror::kAccessDenied);
    // The path may lead through several levels, but it removes just the last key; Passwords itself
    // stays until the next call.
    EXPECT_EQ(base->deleteSubkey("Passwords\\Password1"), 0);
    EXPECT_EQ(base->deleteSubkey("Passwords"), 0);
    EXPECT_EQ(base->deleteSubkey("Passwords"), regerror::kNotFound);
}

TEST_F(RegistrySeam, DeletedKeyRefusesFurtherUse)
{
    // This handle stays open while the key is deleted through a second one, so the calls below use
    // a handle whose key is gone.
    std::unique_ptr<RegKey> history = open(kBase + "\\History", true);
    EXPECT_EQ(open(kBase, false)->deleteSubkey("History"), 0);
    RegValue stored;
    // The write has to fail without bringing the key back, which the last check of this test
    // confirms.
    EXPECT_EQ(history->setValue("Size", platform::regtype::kDword, std::string(4, '\0')), regerror::kKeyDeleted);
    EXPECT_EQ(history->queryValue("Size", stored), regerror::kKeyDeleted);
    EXPECT_FALSE(keyExists(kBase + "\\History"));
}

TEST_F(RegistrySeam, VolatileKeyRefusesNonVolatileSubkeys)
{
    createVolatileKey(kBase);
    std::unique_ptr<RegKey> root, key;
    registry().openCurrentUser(root);
    // The create flag does no harm on an existing volatile key, as nothing new is made. The
    // refusal comes with the ordinary subkey on the next line.
    EXPECT_EQ(root->openSubkey(kBase, true, key), 0) << "an existing key opens";
    EXPECT_EQ(root->openSubkey(kBase + "\\Settings", true, key), regerror::kChildMustBeVolatile);
}

#ifndef _WIN32
// Wine lets longer key names through; Windows refuses them, and so does the
// tree that stands in for it. Control characters would not survive its file.
TEST(MemoryRegistryNames, FollowTheWindowsLimits)
{
    platform::posix::MemoryRegistry registry;
    std::unique_ptr<RegKey> root, key;
    registry.openCurrentUser(root);
    // The limit applies to each part of the path, not to the whole: "Software\" comes on top of
    // the 255 characters.
    EXPECT_EQ(root->openSubkey("Software\\" + std::string(255, 'k'), true, key), 0);
    EXPECT_EQ(root->openSubkey("Software\\" + std::string(256, 'k'), true, key), regerror::kInvalidParameter);
    std::string accented;
    // Each accented letter takes two bytes in UTF-8, so the name is 255 characters but 510 bytes
    // long.
    for (int i = 0; i < 255; ++i)
        accented += "\xC3\xA9";
    EXPECT_EQ(root->openSubkey("Software\\" + accented, true, key), 0) << "characters count, not bytes";
    EXPECT_EQ(root->openSubkey("Software\\line\nbreak", true, key), regerror::kInvalidParameter);
    // Uses the key from the last successful open, so the refused open just before must leave it in
    // place. Value names have a far higher limit than key names: 16383 characters pass and 16384
    // do not.
    EXPECT_EQ(key->setValue(std::string(16383, 'v'), platform::regtype::kDword, std::string(4, '\0')), 0);
    EXPECT_EQ(key->setValue(std::string(16384, 'v'), platform::regtype::kDword, std::string(4, '\0')),
              regerror::kInvalidParameter);
}
#endif

}
}
