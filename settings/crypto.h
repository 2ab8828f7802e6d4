#pragma once

#include "platform/password_cipher.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::settings {

// Enciphers and deciphers one stored password; one object per job.
// The stored form is the whole ciphertext of the password's plaintext
// block (password_block.h), so its length is a multiple of 8 and larger
// than the block.
class CCrypto {
public:
    // Acquires the cryptographic service; never fails outright, a missing
    // service makes every later call fail.
    CCrypto() : cipher_(platform::PasswordCipher::create()) {}

    bool DeriveKey(std::string_view passphrase);
    bool EncryptString(std::string_view clear, std::vector<uint8_t>& ciphertext);
    // Fails for a wrong key, damaged data and a block that does not hold
    // the string its prefix announces.
    bool DecryptString(std::span<const uint8_t> ciphertext, std::string& clear);

private:
    bool EncryptMemoryFile(std::vector<uint8_t>& ciphertext);
    bool DecryptToMemoryFile(std::span<const uint8_t> ciphertext);

    std::unique_ptr<platform::PasswordCipher> cipher_;
    std::vector<uint8_t> memoryFile_;
};

}
