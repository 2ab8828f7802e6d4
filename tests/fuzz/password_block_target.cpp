/*
 * Runs arbitrary bytes through the plaintext block decoder and through decryption; whatever either
 * yields must survive being written and read again, and input that neither can read passes.
 */
#include "fuzz_targets.h"

#include "settings/crypto.h"
#include "settings/password_block.h"
#include "settings/settings_record.h"

#include <span>

namespace quillon::fuzz {

bool PasswordBlock(const uint8_t* data, size_t size)
{
    using namespace settings;
    const std::span<const uint8_t> input(data, size);
    if (std::optional<std::string> text = DecodePasswordBlock(input))
        if (DecodePasswordBlock(EncodePasswordBlock(*text)) != text)
            return false;

    // Static, so the key is derived once per process and not again for every input.
    static CCrypto crypto = [] {
        CCrypto keyed;
        keyed.DeriveKey(kDefaultPasswordPassphrase);
        return keyed;
    }();
    std::string clear;
    if (!crypto.DecryptString(input, clear))
        return true;
    std::vector<uint8_t> ciphertext;
    std::string again;
    return crypto.EncryptString(clear, ciphertext) && crypto.DecryptString(ciphertext, again) && again == clear;
}

}
