// CRegStore against the registry: the product key path, value types, the
// mistyped values that must leave the caller's value alone, and a product
// key that cannot be opened.
#include "registry_under_test.h"
#include "settings/reg_store.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace quillon::settings {
namespace {

using platform::regtype::kBinary;
using platform::regtype::kDword;
using platform::regtype::kString;
using Mode = CRegStore::Mode;

// Full path below the current user's root, for the fixture's helpers. CRegStore itself takes
// section names relative to the product key, such as "Settings".
constexpr char kSettings[] = "Software\\Veldmark\\Quillon\\Settings";

class RegStore : public test::RegistryTest {};

TEST_F(RegStore, FirstPassCreatesTheProductKeyAndTheSection)
{
    {
        // Even a store opened for reading creates the missing keys. The inner block ends the
        // store's life before the key is looked up.
        CRegStore store(registry(), Mode::Read);
        EXPECT_EQ(store.SetSection("Settings"), 0);
    }
    EXPECT_TRUE(keyExists(kSettings));
}

TEST_F(RegStore, WritesEachTypeAsTheProgramStoresIt)
{
    {
        // The Exchange methods work in both directions: in Write mode they store the variable
        // passed to them, in Read mode they fill it.
        CRegStore store(registry(), Mode::Write);
        store.SetSection("Settings");
        int32_t number = -2;
        std::string text = "230;43;";
        int32_t edge = -8;
        EXPECT_EQ(store.ExchangeDword("InfoBoxHeight", number), 0);
        EXPECT_EQ(store.ExchangeString("ColumnSize", text), 0);
        EXPECT_EQ(store.ExchangeLongText("wpmPosLeft", edge), 0);
        const std::vector<uint8_t> bytes = {1, 2, 3};
        EXPECT_EQ(store.WritePasswordBytes(bytes), 0);
    }
    // A negative number is stored as its two's complement bit pattern, so -2 becomes 0xFFFFFFFE.
    EXPECT_EQ(dword(kSettings, "InfoBoxHeight"), 0xFFFFFFFEu);
    std::optional<platform::RegValue> text = value(kSettings, "ColumnSize");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->type, kString);
    // The terminating NUL is part of the stored data: seven characters and one NUL make 8 bytes.
    EXPECT_EQ(text->data, std::string("230;43;\0", 8));
    // ExchangeLongText stores a number as decimal text, not as a DWORD; the string() helper
    // returns nothing for other types.
    EXPECT_EQ(string(kSettings, "wpmPosLeft"), "-8");
    std::optional<platform::RegValue> bytes = value(kSettings, "Password");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->type, kBinary);
    EXPECT_EQ(bytes->data, std::string("\x01\x02\x03", 3));
}

struct StoredDword {
    const char* name;
    uint32_t type;
    std::string data;
    int32_t expected;
};

// RegistryTest is already a fixture, so the parameter support is added through WithParamInterface.
// TestWithParam would bring in testing::Test as a second base.
class RegStoreDword : public test::RegistryTest, public testing::WithParamInterface<StoredDword> {};

TEST_P(RegStoreDword, ReadsOnlyAFourByteDword)
{
    const StoredDword& c = GetParam();
    setValue(kSettings, "Restore", c.type, c.data);
    CRegStore store(registry(), Mode::Read);
    store.SetSection("Settings");
    // 77 occurs in none of the stored values, so finding it afterwards means that the read left
    // the variable alone.
    int32_t value = 77;
    store.ExchangeDword("Restore", value);
    EXPECT_EQ(value, c.expected);
}

// The data is little-endian: 00 28 6B EE is 0xEE6B2800, or 4000000000, and as a signed 32-bit
// number that is 4000000000 - 4294967296 = -294967296. The other rows fail on the type or on the
// length, and both have to fit.
INSTANTIATE_TEST_SUITE_P(Values, RegStoreDword, testing::Values(
    StoredDword{"Dword", kDword, std::string("\x05\x00\x00\x00", 4), 5},
    StoredDword{"DwordAboveTwoToThe31IsNegative", kDword, std::string("\x00\x28\x6B\xEE", 4), -294967296},
    StoredDword{"TextOneIsIgnored", kString, std::string("1\0", 2), 77},
    StoredDword{"FourBinaryBytesAreIgnored", kBinary, std::string("\x05\x00\x00\x00", 4), 77},
    StoredDword{"ShortDwordIsIgnored", kDword, std::string("\x05\x00", 2), 77},
    StoredDword{"EmptyDwordIsIgnored", kDword, std::string(), 77}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegStore, MissingValueKeepsTheValueAndReportsNotFound)
{
    createKey(kSettings);
    CRegStore store(registry(), Mode::Read);
    store.SetSection("Settings");
    int32_t number = 9;
    std::string text = "kept";
    // A missing value is reported through the return code, while the variable keeps what the
    // caller put there as its default.
    EXPECT_EQ(store.ExchangeDword("Restore", number), platform::regerror::kNotFound);
    EXPECT_EQ(store.ExchangeString("ColumnSize", text), platform::regerror::kNotFound);
    EXPECT_EQ(number, 9);
    EXPECT_EQ(text, "kept");
}

struct StoredString {
    const char* name;
    uint32_t type;
    std::string data;
    std::string expected;
};

class RegStoreString : public test::RegistryTest, public testing::WithParamInterface<StoredString> {};

TEST_P(RegStoreString, TakesOnlyTextUpToItsFirstNul)
{
    const StoredString& c = GetParam();
    setValue(kSettings, "ColumnSize", c.type, c.data);
    CRegStore store(registry(), Mode::Read);
    store.SetSection("Settings");
    std::string text = "kept";
    // The result is 0 even in the rows where the type is wrong and the value is ignored, so the
    // return code does not tell a caller whether the text was taken.
    EXPECT_EQ(store.ExchangeString("ColumnSize", text), 0);
    EXPECT_EQ(text, c.expected);
}

// Lengths are given explicitly because the data holds NUL bytes. The non-ASCII row counts UTF-8
// bytes: 4 for "C:\F", 2 for the accented letter, 2 for "lm", 3 for the euro sign and 1 for the
// NUL, 12 in all. Text stored without a terminator is taken whole.
INSTANTIATE_TEST_SUITE_P(Values, RegStoreString, testing::Values(
    StoredString{"Text", kString, std::string("abc\0", 4), "abc"},
    StoredString{"TextWithoutTerminator", kString, "abc", "abc"},
    StoredString{"CutAtTheFirstNul", kString, std::string("abc\0def\0", 8), "abc"},
    StoredString{"NonAscii", kString, std::string("C:\\F\xC3\xBC\x6C\x6D\xE2\x82\xAC\0", 12), "C:\\F\xC3\xBClm\xE2\x82\xAC"},
    StoredString{"DwordIsReadButIgnored", kDword, std::string("\x01\x00\x00\x00", 4), "kept"},
    StoredString{"ExpandableTextIsIgnored", 2, std::string("abc\0", 4), "kept"}),
    [](const auto& info) { return std::string(info.param.name); });

struct StoredNumberText {
    const char* name;
    const char* text;
    int32_t expected;
};

class RegStoreLongText : public test::RegistryTest, public testing::WithParamInterface<StoredNumberText> {};

TEST_P(RegStoreLongText, ReadsTheLeadingDecimalNumber)
{
    const StoredNumberText& c = GetParam();
    setString(kSettings, "wpmPosTop", c.text);
    CRegStore store(registry(), Mode::Read);
    store.SetSection("Settings");
    int32_t number = 77;
    EXPECT_EQ(store.ExchangeLongText("wpmPosTop", number), 0);
    EXPECT_EQ(number, c.expected);
}

// An empty text and a text without digits differ: the first leaves 77 in place, the second gives
// 0. Numbers outside the 32-bit range stop at INT_MAX or INT_MIN instead of wrapping round.
INSTANTIATE_TEST_SUITE_P(Texts, RegStoreLongText, testing::Values(
    StoredNumberText{"Negative", "-120", -120},
    StoredNumberText{"PlusSign", "+5", 5},
    StoredNumberText{"LeadingBlanks", "  42", 42},
    StoredNumberText{"StopsAtTheFirstNonDigit", "12px", 12},
    StoredNumberText{"NoDigitsIsZero", "abc", 0},
    StoredNumberText{"EmptyKeepsTheValue", "", 77},
    StoredNumberText{"TooLargeStopsAtTheLimit", "99999999999", INT_MAX},
    StoredNumberText{"TooSmallStopsAtTheLimit", "-99999999999", INT_MIN}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegStore, DateIsWrittenInItsFixedFormOrAsInvalid)
{
    {
        CRegStore store(registry(), Mode::Write);
        store.SetSection("Settings");
        // The day and the month differ, so the expected "07/04/2023" shows that the month is
        // written first.
        OleDateTime date = *OleDateTime::fromParts(2023, 7, 4, 13, 5, 9);
        store.ExchangeDate(date);
    }
    EXPECT_EQ(string(kSettings, "LastUpdateCheck"), "07/04/2023 13:05:09");
    for (auto [status, text] : {std::pair{OleDateTime::Status::Invalid, "Invalid DateTime"},
                                std::pair{OleDateTime::Status::Null, ""}}) {
        {
            CRegStore store(registry(), Mode::Write);
            store.SetSection("Settings");
            // 45111.5 is itself a usable date, noon on 4 July 2023, so the text written must
            // depend on the status and not on the number.
            OleDateTime date{45111.5, status};
            store.ExchangeDate(date);
        }
        EXPECT_EQ(string(kSettings, "LastUpdateCheck"), text);
    }
}

TEST_F(RegStore, DateThatDoesNotParseBecomesInvalid)
{
    // The year comes first here, unlike the month-first form that ExchangeDate writes.
    setString(kSettings, "LastUpdateCheck", "2023-07-04 13:05:09");
    CRegStore store(registry(), Mode::Read);
    store.SetSection("Settings");
    // Starts from a valid date, so the Invalid status checked below can come only from the read.
    OleDateTime date = OleDateTime::now();
    // A text that cannot be parsed still counts as a successful read; the failure shows in the
    // date's status alone.
    EXPECT_EQ(store.ExchangeDate(date), 0);
    EXPECT_EQ(date.status, OleDateTime::Status::Invalid);
}

TEST_F(RegStore, PasswordBytesAreReadOnlyFromBinaryOfAnyLength)
{
    const std::string key = std::string(kProduct) + "\\Passwords\\Password1";
    CRegStore store(registry(), Mode::Read);
    for (const std::string& data : {std::string(), std::string("\x01\x02\x03", 3)}) {
        setValue(key, "Password", kBinary, data);
        // The same store is pointed at the section again in each round, and a section name may go
        // more than one level deep.
        store.SetSection("Passwords\\Password1");
        // The old content must go even when the stored value is empty: the vector then ends up
        // empty instead of keeping the 9.
        std::vector<uint8_t> bytes = {9};
        EXPECT_EQ(store.ReadPasswordBytes(bytes), 0);
        EXPECT_EQ(bytes, std::vector<uint8_t>(data.begin(), data.end()));
    }
    setString(key, "Password", "secret");
    std::vector<uint8_t> bytes = {9};
    // A value of the wrong type is an error here, unlike in ExchangeString, which returns 0 and
    // ignores it. The vector keeps its content either way.
    EXPECT_NE(store.ReadPasswordBytes(bytes), 0);
    EXPECT_EQ(bytes, std::vector<uint8_t>{9});
}

TEST_F(RegStore, SectionThatCannotBeMadeFallsBackToTheProductKey)
{
    // A volatile key takes no ordinary subkeys, so "Deeper" cannot be created below it and
    // SetSection has to fail.
    createVolatileKey(std::string(kProduct) + "\\Settings");
    {
        CRegStore store(registry(), Mode::Write);
        EXPECT_NE(store.SetSection("Settings\\Deeper"), 0);
        int32_t number = 3;
        // After the failed SetSection the store writes to the product key itself, and that is
        // where Restore is found below.
        EXPECT_EQ(store.ExchangeDword("Restore", number), 0);
    }
    EXPECT_EQ(dword(kProduct, "Restore"), 3u);
}

TEST_F(RegStore, WithoutAProductKeyEveryCallFailsQuietly)
{
    // With the parent key volatile, the product key cannot be created beneath it, so the store has
    // no key to work on in either mode.
    createVolatileKey("Software\\Veldmark");
    for (Mode mode : {Mode::Read, Mode::Write}) {
        CRegStore store(registry(), mode);
        EXPECT_NE(store.SetSection("Settings"), 0);
        int32_t number = 4;
        std::string text = "kept";
        int32_t edge = 5;
        OleDateTime date{45111.0, OleDateTime::Status::Valid};
        EXPECT_NE(store.ExchangeDword("Restore", number), 0);
        EXPECT_NE(store.ExchangeString("ColumnSize", text), 0);
        EXPECT_NE(store.ExchangeLongText("wpmPosLeft", edge), 0);
        EXPECT_NE(store.ExchangeDate(date), 0);
        EXPECT_NE(store.DeleteKey("History"), 0);
        // Neither mode may touch the caller's variables when there is no key, so defaults set
        // before the calls survive.
        EXPECT_EQ(number, 4);
        EXPECT_EQ(text, "kept");
        EXPECT_EQ(edge, 5);
        EXPECT_EQ(date.status, OleDateTime::Status::Valid);
    }
    EXPECT_FALSE(keyExists(kProduct));
}

TEST_F(RegStore, DeleteKeyLeavesAKeyThatHasSubkeys)
{
    createKey(std::string(kProduct) + "\\Passwords\\Password1");
    // DeleteKey takes a path relative to the product key and works without a SetSection call
    // before it.
    CRegStore store(registry(), Mode::Write);
    EXPECT_NE(store.DeleteKey("Passwords"), 0);
    EXPECT_TRUE(keyExists(std::string(kProduct) + "\\Passwords\\Password1"));
    // Deletion has to go from the innermost key outwards: once Password1 is gone, the same call
    // that failed for its parent succeeds.
    EXPECT_EQ(store.DeleteKey("Passwords\\Password1"), 0);
    EXPECT_EQ(store.DeleteKey("Passwords"), 0);
    EXPECT_FALSE(keyExists(std::string(kProduct) + "\\Passwords"));
}

}
}
