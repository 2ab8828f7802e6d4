/*
 * Enciphers a password and reads it back through the shared buffer `memoryFile_`. Encryption lays
 * out the plaintext block there, and decryption deciphers there before decoding the block. Callers
 * derive the key before either direction, and both fail when the constructor got no cipher.
 */
#include "settings/crypto.h"

#include "settings/password_block.h"

namespace quillon::settings {

bool CCrypto::DeriveKey(std::string_view passphrase)
{
    return cipher_ && cipher_->deriveKey(passphrase);
}

bool CCrypto::EncryptString(std::string_view clear, std::vector<uint8_t>& ciphertext)
{
    if (!cipher_)
        return false;
    memoryFile_ = EncodePasswordBlock(clear);
    return EncryptMemoryFile(ciphertext);
}

bool CCrypto::EncryptMemoryFile(std::vector<uint8_t>& ciphertext)
{
    // The cipher works in place, so a copy is enciphered and `ciphertext` is assigned only after
    // success.
    std::vector<uint8_t> data = memoryFile_;
    if (!cipher_->encrypt(data))
        return false;
    ciphertext = std::move(data);
    return true;
}

bool CCrypto::DecryptString(std::span<const uint8_t> ciphertext, std::string& clear)
{
    if (!cipher_ || !DecryptToMemoryFile(ciphertext))
        return false;
    std::optional<std::string> text = DecodePasswordBlock(memoryFile_);
    if (!text)
        return false;
    clear = std::move(*text);
    return true;
}

bool CCrypto::DecryptToMemoryFile(std::span<const uint8_t> ciphertext)
{
    memoryFile_.assign(ciphertext.begin(), ciphertext.end());
    return cipher_->decrypt(memoryFile_);
}

}
