/*
 * Encrypts and decrypts byte buffers in place with RC2 through CryptoAPI, using a key derived from
 * the MD5 hash of a passphrase. PasswordCipher::create acquires a provider context and hands it to
 * the cipher object, which owns it together with its hash and key. deriveKey has to succeed before
 * encrypt or decrypt can work; without a key both return false.
 */
#include "platform/password_cipher.h"

#include <windows.h>
#include <wincrypt.h>

#include <algorithm>

namespace quillon::platform {
namespace {

class CryptoApiPasswordCipher : public PasswordCipher {
public:
    explicit CryptoApiPasswordCipher(HCRYPTPROV provider) : provider_(provider)
    {
        // If this fails, hash_ stays 0 and each later deriveKey returns false.
        if (!CryptCreateHash(provider_, CALG_MD5, 0, 0, &hash_))
            hash_ = 0;
    }
    ~CryptoApiPasswordCipher() override
    {
        // Key and hash belong to the provider context, so they are destroyed before it is
        // released.
        if (key_)
            CryptDestroyKey(key_);
        if (hash_)
            CryptDestroyHash(hash_);
        CryptReleaseContext(provider_, 0);
    }
    CryptoApiPasswordCipher(const CryptoApiPasswordCipher&) = delete;
    CryptoApiPasswordCipher& operator=(const CryptoApiPasswordCipher&) = delete;

    bool deriveKey(std::string_view passphrase) override
    {
        if (!hash_)
            return false;
        // A hash that has served to derive a key takes no more data, so each derivation starts
        // with a fresh one.
        CryptDestroyHash(hash_);
        if (!CryptCreateHash(provider_, CALG_MD5, 0, 0, &hash_)) {
            hash_ = 0;
            return false;
        }
        // The old key goes before the new one is derived, so that a failure below does not leave
        // the previous passphrase in use.
        if (key_) {
            CryptDestroyKey(key_);
            key_ = 0;
        }
        // No explicit length: the provider's default RC2 key length.
        return CryptHashData(hash_, reinterpret_cast<const BYTE*>(passphrase.data()),
                             static_cast<DWORD>(passphrase.size()), 0) &&
               CryptDeriveKey(provider_, CALG_RC2, hash_, CRYPT_EXPORTABLE, &key_);
    }

    bool encrypt(std::vector<uint8_t>& data) override
    {
        if (!key_)
            return false;
        DWORD length = static_cast<DWORD>(data.size());
        // Padding fills the last 8-byte block and adds 1 to 8 bytes. For 3 bytes the buffer grows
        // to 11 and the result takes 8; for 16 bytes it grows to 32 and the result takes 24.
        data.resize(std::max(data.size() * 2, data.size() + 8));
        if (!CryptEncrypt(key_, 0, TRUE, 0, data.data(), &length, static_cast<DWORD>(data.size())))
            return false;
        data.resize(length);
        return true;
    }

    bool decrypt(std::vector<uint8_t>& data) override
    {
        if (!key_ || data.empty())
            return false;
        DWORD length = static_cast<DWORD>(data.size());
        // TRUE marks the final block, so the padding is removed and length shrinks to that of the
        // plain data.
        if (!CryptDecrypt(key_, 0, TRUE, 0, data.data(), &length))
            return false;
        data.resize(length);
        return true;
    }

private:
    HCRYPTPROV provider_;
    HCRYPTHASH hash_ = 0;
    HCRYPTKEY key_ = 0;
};

}

std::unique_ptr<PasswordCipher> PasswordCipher::create()
{
    HCRYPTPROV provider = 0;
    // CRYPT_VERIFYCONTEXT asks for a context without a stored key container, so none has to exist
    // for the user.
    if (!CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT))
        return nullptr;
    return std::make_unique<CryptoApiPasswordCipher>(provider);
}

}
