/*
 * Enciphers and deciphers byte vectors in place with nettle's RC2 in cipher-block chaining.
 * deriveKey must come first: it hashes the passphrase with MD5 and keeps the expanded key in key_,
 * which encrypt and decrypt then share. Padding is added before enciphering, and checked and
 * removed after deciphering.
 */
#include "platform/password_cipher.h"

#include <nettle/arctwo.h>
#include <nettle/cbc.h>
#include <nettle/md5.h>

#include <algorithm>
#include <array>
#include <optional>

namespace quillon::platform {
namespace {

constexpr size_t kBlock = ARCTWO_BLOCK_SIZE;
constexpr unsigned kEffectiveKeyBits = 128;

class NettlePasswordCipher : public PasswordCipher {
public:
    bool deriveKey(std::string_view passphrase) override
    {
        key_.reset();
        md5_ctx hash;
        md5_init(&hash);
        md5_update(&hash, passphrase.size(), reinterpret_cast<const uint8_t*>(passphrase.data()));
        std::array<uint8_t, MD5_DIGEST_SIZE> digest;
        md5_digest(&hash, digest.size(), digest.data());
        arctwo_ctx key;
        arctwo_set_key_ekb(&key, digest.size(), digest.data(), kEffectiveKeyBits);
        key_ = key;
        return true;
    }

    bool encrypt(std::vector<uint8_t>& data) override
    {
        if (!key_)
            return false;
        // Gives 1 to 8 bytes, each holding the count: 13 bytes of data get three of value 3, and
        // 16 get eight of value 8.
        const size_t pad = kBlock - data.size() % kBlock;
        data.insert(data.end(), pad, static_cast<uint8_t>(pad));
        // nettle advances the vector as it works, so each call starts from a new one.
        std::array<uint8_t, kBlock> iv{};
        cbc_encrypt(&*key_, reinterpret_cast<nettle_cipher_func*>(arctwo_encrypt), kBlock, iv.data(), data.size(),
                    data.data(), data.data());
        return true;
    }

    bool decrypt(std::vector<uint8_t>& data) override
    {
        if (!key_ || data.empty() || data.size() % kBlock != 0)
            return false;
        std::array<uint8_t, kBlock> iv{};
        cbc_decrypt(&*key_, reinterpret_cast<nettle_cipher_func*>(arctwo_decrypt), kBlock, iv.data(), data.size(),
                    data.data(), data.data());
        const uint8_t pad = data.back();
        // The range is checked first, since end() - pad must stay inside the data. On a mismatch
        // data is left deciphered, padding and all.
        if (pad == 0 || pad > kBlock ||
            !std::all_of(data.end() - pad, data.end(), [pad](uint8_t b) { return b == pad; }))
            return false;
        data.resize(data.size() - pad);
        return true;
    }

private:
    std::optional<arctwo_ctx> key_;
};

}

std::unique_ptr<PasswordCipher> PasswordCipher::create()
{
    return std::make_unique<NettlePasswordCipher>();
}

}
