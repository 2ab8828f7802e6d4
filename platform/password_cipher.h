#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace quillon::platform {

// The cipher of the stored password list, as Windows CryptoAPI's default
// full-RSA provider makes it: an RC2 key derived from the MD5 hash of a
// passphrase (128 bits, effective length 128), cipher-block chaining from an
// all-zero initialisation vector, and padding to whole 8-byte blocks that
// always adds at least one byte. Windows uses CryptoAPI itself; elsewhere
// nettle reproduces it byte for byte.
class PasswordCipher {
public:
    // Null when the cryptographic service cannot be acquired.
    static std::unique_ptr<PasswordCipher> create();

    virtual ~PasswordCipher() = default;
    // Derives a new key; the previous one is dropped even when this fails.
    virtual bool deriveKey(std::string_view passphrase) = 0;
    // Enciphers `data` in place as one final block; fails without a key.
    virtual bool encrypt(std::vector<uint8_t>& data) = 0;
    // Deciphers `data` in place and takes the padding off; fails without a
    // key, and for data that is not whole blocks or whose padding is wrong.
    virtual bool decrypt(std::vector<uint8_t>& data) = 0;
};

}
