// The library's full header gives its cipher classes; on Windows it needs the
// Windows types first.
#include "core/rar/rar_header_cipher.h"

#include "platform/text.h"

#ifdef _WIN32
#include <windows.h>
#endif
#include <rar.hpp>

#include <algorithm>

namespace quillon::rar {

// Holds the library's types out of the header, so users of HeaderCipher need not include rar.hpp.
struct HeaderCipher::Library {
    SecPassword password;
    CryptData crypt;
};

// The header repeats these sizes as plain numbers; a library with other sizes stops the build
// here.
static_assert(HeaderCipher::kBlockBytes == CRYPT_BLOCK_SIZE);
static_assert(HeaderCipher::kSalt4Bytes == SIZE_SALT30);
static_assert(HeaderCipher::kInitVector5Bytes == SIZE_INITV);

HeaderCipher::HeaderCipher(std::string_view password, bool rar5, std::string_view salt, unsigned lg2Count)
    : library_(std::make_unique<Library>()), rar5_(rar5), salt5_(salt), lg2Count_(lg2Count)
{
    std::wstring wide = platform::toWide(password);
    library_->password.Set(wide.c_str());
    std::fill(wide.begin(), wide.end(), L'\0');
}

// Defined here because unique_ptr can delete a Library only where the type is complete.
HeaderCipher::~HeaderCipher() = default;

std::unique_ptr<HeaderCipher> HeaderCipher::ForRar4(std::string_view password)
{
    return std::unique_ptr<HeaderCipher>(new HeaderCipher(password, false, {}, 0));
}

std::unique_ptr<HeaderCipher> HeaderCipher::ForRar5(std::string_view password, std::string_view salt, unsigned lg2Count)
{
    // SetCryptKeys gets the salt as a bare pointer, so its length must be checked before.
    if (salt.size() != SIZE_SALT50 || lg2Count > CRYPT5_KDF_LG2_COUNT_MAX)
        return nullptr;
    return std::unique_ptr<HeaderCipher>(new HeaderCipher(password, true, salt, lg2Count));
}

// The length of start is not checked: it must hold 8 bytes for RAR 4 or 16 for RAR 5. Keys are set
// on every call, since start belongs to one header.
std::string HeaderCipher::decrypt(std::string_view start, std::string_view blocks)
{
    const auto* startBytes = reinterpret_cast<const byte*>(start.data());
    if (rar5_) {
        byte check[SIZE_PSWCHECK];
        library_->crypt.SetCryptKeys(false, CRYPT_RAR50, &library_->password,
            reinterpret_cast<const byte*>(salt5_.data()), startBytes, lg2Count_, nullptr, check);
    } else {
        library_->crypt.SetCryptKeys(false, CRYPT_RAR30, &library_->password, startBytes, nullptr, 0, nullptr,
            nullptr);
    }
    // Bytes after the last whole block are dropped: 37 bytes give 32, and fewer than 16 give an
    // empty text.
    std::string plain(blocks.substr(0, blocks.size() - blocks.size() % kBlockBytes));
    library_->crypt.DecryptBlock(reinterpret_cast<byte*>(plain.data()), plain.size());
    return plain;
}

}
