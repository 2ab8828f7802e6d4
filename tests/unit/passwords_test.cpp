// The stored password list: the exact enciphered bytes (vectors made with
// CryptoAPI under Wine), the plaintext block's length prefix, and entries
// that must be dropped without a word.
#include "platform/password_cipher.h"
#include "registry_under_test.h"
#include "settings/crypto.h"
#include "settings/password_block.h"
#include "settings/passwords.h"
#include "settings/settings_record.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillon::settings {
namespace {

using platform::regtype::kBinary;

const std::string kPasswords = "Software\\Veldmark\\Quillon\\Passwords";

// Takes two digits at a time, so "0141" gives the bytes 01 and 41. A last digit without a partner
// is left out, and a pair with no hex digit in it makes std::stoi throw.
std::vector<uint8_t> fromHex(std::string_view hex)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

// Repeats a to z up to the length asked for: index 25 is 'z' and index 26 is 'a' again. The text
// is the same on each run, which the fixed ciphertext of 300 characters depends on.
std::string alphabet(size_t length)
{
    std::string text;
    for (size_t i = 0; i < length; ++i)
        text += static_cast<char>('a' + i % 26);
    return text;
}

struct CipherVector {
    const char* name;
    std::string password;
    // Hex of the block's first bytes only, so a long password needs no full listing. In
    // "ff2c01616263", ff announces a 16-bit length, 2c01 is 300 with the low byte first, and
    // 616263 is "abc".
    const char* plaintextBlockStart;
    const char* ciphertext;
};

class PasswordCipherVector : public testing::TestWithParam<CipherVector> {};

TEST_P(PasswordCipherVector, MatchesCryptoApiByteForByte)
{
    const CipherVector& c = GetParam();
    std::vector<uint8_t> block = EncodePasswordBlock(c.password);
    std::vector<uint8_t> start = fromHex(c.plaintextBlockStart);
    // Must stop the test here: the next line forms an iterator start.size() bytes into the block,
    // which would be out of range for a shorter one.
    ASSERT_GE(block.size(), start.size());
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + static_cast<long>(start.size())), start);

    CCrypto crypto;
    ASSERT_TRUE(crypto.DeriveKey(kDefaultPasswordPassphrase));
    std::vector<uint8_t> ciphertext;
    ASSERT_TRUE(crypto.EncryptString(c.password, ciphertext));
    EXPECT_EQ(ciphertext, fromHex(c.ciphertext));
    std::string clear;
    // Deciphers the listed bytes rather than the result from above, so each direction is held to
    // the vector on its own and two matching mistakes cannot cancel out.
    ASSERT_TRUE(crypto.DecryptString(fromHex(c.ciphertext), clear));
    EXPECT_EQ(clear, c.password);
}

// Sizes follow from whole 8-byte blocks with padding. One character makes a 2-byte plaintext and 8
// bytes of ciphertext. Seven make exactly 8, and padding then adds a whole block, giving 16. Three
// hundred with a 3-byte prefix make 303, padded to 304.
INSTANTIATE_TEST_SUITE_P(Vectors, PasswordCipherVector, testing::Values(
    CipherVector{"OneCharacter", "A", "0141", "98bec52f58fbf55b"},
    CipherVector{"SevenCharactersPadAWholeBlock", "abcdefg", "0761626364656667", "30089d6062138d1342c7967488c1e07b"},
    CipherVector{"ThreeHundredCharactersThreeBytePrefix", alphabet(300), "ff2c01616263",
        "ac9fee1b59fa6a18283cfb1ddedec7bf39ce7d7e2faa99874e486f3123f4e9bd368a2661a1fc204b15e49b081f38477a"
        "d02d2fef5831e9eafba5f3fc9411482e786dada38d5da7443cbc51832d613354fb1ea183394a399faa15eddcf2178c70"
        "2ca019bf2cce81e031f97db11ed7325d5f8b2a3b13338564f6b9a5a8613a581c253a0126538b9509133efcede34d8b5a"
        "70430453ab4c66788e6d79c640ad7fedf9e473829b611612f9cca530dc382dea63b2a95f9703bcb3a26f7587e3b7747c"
        "929f5cd3fc3573f74718f1dde167bc833696e99cdba0a5a1cec2a107b312c078ba2e9e0b8a0f15eececf2a5a1a6d8e1a"
        "4f4ec36db43978028d92ad9ff05313fbef075a7c0a415df351c00e777f4cbbb42029101689778c56c197d113e25fbb4b"
        "4af7c913464a4ad57d51726ecd40a597"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PasswordCrypto, WithoutAKeyNothingIsEnciphered)
{
    // No DeriveKey call on this object, so both directions must report failure, even for a
    // ciphertext that deciphers with the default passphrase.
    CCrypto crypto;
    std::vector<uint8_t> ciphertext;
    std::string clear;
    EXPECT_FALSE(crypto.EncryptString("secret", ciphertext));
    EXPECT_FALSE(crypto.DecryptString(fromHex("98bec52f58fbf55b"), clear));
}

TEST(PasswordCrypto, AnotherPassphraseDoesNotDecipher)
{
    CCrypto crypto;
    crypto.DeriveKey("another passphrase");
    std::string clear;
    // These are the bytes of the seven-character vector, so only the passphrase differs from a
    // call that succeeds.
    EXPECT_FALSE(crypto.DecryptString(fromHex("30089d6062138d1342c7967488c1e07b"), clear));
}

struct PrefixCase {
    const char* name;
    size_t length;
    size_t prefixBytes;
};

class PasswordBlockPrefix : public testing::TestWithParam<PrefixCase> {};

TEST_P(PasswordBlockPrefix, TakesTheShortestFormAndReadsBack)
{
    const PrefixCase& c = GetParam();
    const std::string password = alphabet(c.length);
    std::vector<uint8_t> block = EncodePasswordBlock(password);
    // For 255 characters this is 3 + 255 = 258 bytes.
    EXPECT_EQ(block.size(), c.prefixBytes + c.length);
    EXPECT_EQ(DecodePasswordBlock(block), password);
}

// Lengths on both sides of each change of form. A single byte reaches 254 because ff announces the
// 16-bit form. That form ends at 0xFFFD: 0xFFFE in its place marks UTF-16 text, and 0xFFFF leads
// on to the 32-bit length, which makes 1 + 2 + 4 = 7 bytes.
INSTANTIATE_TEST_SUITE_P(Lengths, PasswordBlockPrefix, testing::Values(
    PrefixCase{"Empty", 0, 1},
    PrefixCase{"Longest1Byte", 254, 1},
    PrefixCase{"Shortest3Byte", 255, 3},
    PrefixCase{"Longest3Byte", 0xFFFD, 3},
    PrefixCase{"Shortest7Byte", 0xFFFE, 7}),
    [](const auto& info) { return std::string(info.param.name); });

struct BlockCase {
    const char* name;
    const char* hex;
    // No value means the block is refused, which differs from an empty text.
    std::optional<std::string> text;
};

class PasswordBlockRead : public testing::TestWithParam<BlockCase> {};

TEST_P(PasswordBlockRead, ReadsEveryPrefixFormAndRefusesShortData)
{
    const BlockCase& c = GetParam();
    EXPECT_EQ(DecodePasswordBlock(fromHex(c.hex)), c.text);
}

// Lengths have their low byte first. After fffeff the count is in 16-bit units, not bytes: 03
// takes six bytes, and the surrogate pair counts as 2 though it becomes one character of four
// UTF-8 bytes. "fffeff02610062" claims two units, or four bytes, but holds three and is refused.
// The huge lengths are followed by a single byte, so the comparison with the remaining size must
// hold up for values near the top of the range.
INSTANTIATE_TEST_SUITE_P(Blocks, PasswordBlockRead, testing::Values(
    BlockCase{"OneByteLength", "03616263", "abc"},
    BlockCase{"TrailingBytesIgnored", "0361626364", "abc"},
    BlockCase{"SixteenBitLengthForShortText", "ff030061626364", "abc"},
    BlockCase{"ThirtyTwoBitLength", "ffffff0300000061626364", "abc"},
    BlockCase{"SixtyFourBitLength", "ffffffffffffff0300000000000000616263", "abc"},
    BlockCase{"Utf16Text", "fffeff0361006200e900", "ab\xC3\xA9"},
    BlockCase{"Utf16SurrogatePair", "fffeff023dd800de", "\xF0\x9F\x98\x80"},
    BlockCase{"Utf16SixteenBitLength", "fffeffff0100610062", "a"},
    BlockCase{"Empty", "", std::nullopt},
    BlockCase{"PrefixClaimsMore", "0a616263", std::nullopt},
    BlockCase{"CutInsideThePrefix", "ff03", std::nullopt},
    BlockCase{"HugeThirtyTwoBitLength", "fffffffeffffff61", std::nullopt},
    BlockCase{"HugeSixtyFourBitLength", "ffffffffffffffffffffffffffffff61", std::nullopt},
    BlockCase{"Utf16OddByteCount", "fffeff02610062", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads the list back through a store of its own, so the tests see what reached the registry and
// not what was passed to SavePasswords. A dropped entry shows only by its absence from the result.
std::vector<PWandLabel> load(platform::Registry& registry)
{
    CRegStore store(registry, CRegStore::Mode::Read);
    store.SetSection("Passwords");
    std::vector<PWandLabel> passwords;
    LoadPasswords(store, kDefaultPasswordPassphrase, passwords);
    return passwords;
}

struct StoredLength {
    const char* name;
    size_t length;
    // Prefix plus text, padded to whole 8-byte blocks: seven characters give 1 + 7 = 8 and are
    // stored as 16.
    size_t ciphertextBytes;
};

class PasswordListLength : public test::RegistryTest, public testing::WithParamInterface<StoredLength> {};

TEST_P(PasswordListLength, IsStoredEncipheredAndReadsBack)
{
    const StoredLength& c = GetParam();
    const std::vector<PWandLabel> saved = {{"label", alphabet(c.length)}};
    SavePasswords(registry(), kDefaultPasswordPassphrase, saved);
    // Entry keys are numbered from 1, so the only entry is under Password1.
    std::optional<platform::RegValue> stored = value(kPasswords + "\\Password1", "Password");
    // The lines below dereference the value, so a missing one has to end the test.
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, kBinary);
    EXPECT_EQ(stored->data.size(), c.ciphertextBytes);
    EXPECT_EQ(string(kPasswords + "\\Password1", "Label"), "label");
    EXPECT_EQ(load(registry()), saved);
}

INSTANTIATE_TEST_SUITE_P(Lengths, PasswordListLength, testing::Values(
    StoredLength{"OneCharacter", 1, 8},
    StoredLength{"SevenCharacters", 7, 16},
    StoredLength{"ThreeHundredCharacters", 300, 304}),
    [](const auto& info) { return std::string(info.param.name); });

// A plaintext block enciphered as the program would, whatever it holds.
std::string encipheredBlock(std::vector<uint8_t> block)
{
    std::unique_ptr<platform::PasswordCipher> cipher = platform::PasswordCipher::create();
    // The chain stops at the first failure, so a null cipher is not used and nothing is enciphered
    // without a key. encrypt works in place: afterwards block holds the ciphertext. A fatal ASSERT
    // is not possible in a function that returns a value.
    EXPECT_TRUE(cipher && cipher->deriveKey(kDefaultPasswordPassphrase) && cipher->encrypt(block));
    return std::string(block.begin(), block.end());
}

struct Damage {
    const char* name;
    // Registry value type written with the data; the text case differs from kBinary here.
    uint32_t type;
    std::string data;
    bool encipher;  // `data` is a hex plaintext block to encipher first
};

class PasswordListDamaged : public test::RegistryTest, public testing::WithParamInterface<Damage> {};

TEST_P(PasswordListDamaged, EntryIsDroppedAndTheOthersLoad)
{
    const Damage& c = GetParam();
    // Damaging the middle one of three entries shows that loading goes on after it and keeps the
    // order of the rest.
    SavePasswords(registry(), kDefaultPasswordPassphrase, {{"one", "1"}, {"two", "2"}, {"three", "3"}});
    setValue(kPasswords + "\\Password2", "Password", c.type, c.encipher ? encipheredBlock(fromHex(c.data)) : c.data);
    EXPECT_EQ(load(registry()), (std::vector<PWandLabel>{{"one", "1"}, {"three", "3"}}));
}

// The raw values fail before or during deciphering: five bytes are no whole block, and the flipped
// one is the "A" vector with its last byte 5b changed to 5c. The enciphered values decipher
// properly, and it is the block inside that must be refused. Explicit lengths keep the string from
// ending at a zero byte.
INSTANTIATE_TEST_SUITE_P(Values, PasswordListDamaged, testing::Values(
    Damage{"ZeroBytes", kBinary, "", false},
    Damage{"OddLength", kBinary, std::string("\x98\xbe\xc5\x2f\x58", 5), false},
    Damage{"WholeBlocksOfNoise", kBinary, std::string(16, '\x5a'), false},
    Damage{"OneFlippedByte", kBinary, std::string("\x98\xbe\xc5\x2f\x58\xfb\xf5\x5c", 8), false},
    Damage{"StoredAsText", 1, std::string("1\0", 2), false},
    Damage{"PrefixClaimsMoreThanTheData", kBinary, "0a616263", true},
    Damage{"EmptyPlaintext", kBinary, "", true},
    Damage{"WidePrefixCutShort", kBinary, "fffeff", true}),
    [](const auto& info) { return std::string(info.param.name); });

class PasswordList : public test::RegistryTest {};

TEST_F(PasswordList, EntryWithAnEmptyLabelIsSkipped)
{
    SavePasswords(registry(), kDefaultPasswordPassphrase, {{"one", "1"}, {"two", "2"}});
    // The password of this entry is still good, so the empty label alone causes the skip.
    setString(kPasswords + "\\Password1", "Label", "");
    EXPECT_EQ(load(registry()), (std::vector<PWandLabel>{{"two", "2"}}));
}

TEST_F(PasswordList, OnlySizeEntriesLoad)
{
    SavePasswords(registry(), kDefaultPasswordPassphrase, {{"one", "1"}, {"two", "2"}, {"three", "3"}});
    // Password3 stays in the registry; only the count is lowered, so the count and not the keys
    // present sets where loading ends.
    setDword(kPasswords, "Size", 2);
    EXPECT_EQ(load(registry()), (std::vector<PWandLabel>{{"one", "1"}, {"two", "2"}}));
}

TEST_F(PasswordList, SavingFewerRemovesTheEntriesLeftBeyond)
{
    SavePasswords(registry(), kDefaultPasswordPassphrase, {{"one", "1"}, {"two", "2"}, {"three", "3"}});
    // The shorter save has to delete Password2 and Password3 as well as lower Size, or old
    // passwords would stay behind in the registry.
    SavePasswords(registry(), kDefaultPasswordPassphrase, {{"only", "x"}});
    EXPECT_EQ(dword(kPasswords, "Size"), 1u);
    EXPECT_FALSE(keyExists(kPasswords + "\\Password2"));
    EXPECT_FALSE(keyExists(kPasswords + "\\Password3"));
    EXPECT_EQ(load(registry()), (std::vector<PWandLabel>{{"only", "x"}}));
}

TEST_F(PasswordList, WideTextEntryReadsAsUtf8)
{
    // The entry is written by hand to get a UTF-16 plaintext block into it. Size has to be set
    // too, since it governs how many entries are read.
    setDword(kPasswords, "Size", 1);
    setString(kPasswords + "\\Password1", "Label", "wide");
    setValue(kPasswords + "\\Password1", "Password", kBinary, encipheredBlock(fromHex("fffeff0361006200e900")));
    EXPECT_EQ(load(registry()), (std::vector<PWandLabel>{{"wide", "ab\xC3\xA9"}}));
}

TEST_F(PasswordList, SizeAboveTwoToThe31LoadsNothing)
{
    SavePasswords(registry(), kDefaultPasswordPassphrase, {{"one", "1"}});
    // As a signed 32-bit number this is 4000000000 - 4294967296 = -294967296. Even the good
    // Password1 must then not load.
    setDword(kPasswords, "Size", 4000000000u);
    EXPECT_TRUE(load(registry()).empty());
}

}
}
