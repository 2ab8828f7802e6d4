#include "platform/md5.h"

#include <windows.h>
#include <bcrypt.h>

#include <cstdio>
#include <cstdlib>

namespace quillon::platform {
namespace {

// Every Windows since Vista has MD5 in CNG; without it no release can be
// verified, and a made-up digest could pass a hostile set as whole.
[[noreturn]] void NoMd5(const char* call, NTSTATUS status)
{
    std::fprintf(stderr, "%s failed for MD5: status 0x%08lx\n", call, static_cast<unsigned long>(status));
    std::abort();
}

// Opened once: opening a provider costs far more than a hash.
BCRYPT_ALG_HANDLE Md5Provider()
{
    static const BCRYPT_ALG_HANDLE provider = [] {
        BCRYPT_ALG_HANDLE handle = nullptr;
        const NTSTATUS status = BCryptOpenAlgorithmProvider(&handle, BCRYPT_MD5_ALGORITHM, nullptr, 0);
        if (!BCRYPT_SUCCESS(status))
            NoMd5("BCryptOpenAlgorithmProvider", status);
        return handle;
    }();
    return provider;
}

}

struct Md5::State {
    BCRYPT_HASH_HANDLE hash = nullptr;
    ~State()
    {
        if (hash)
            BCryptDestroyHash(hash);
    }
};

// The hash object's memory is left to CNG (null buffer), as Windows 7 allows.
Md5::Md5() : state_(std::make_unique<State>())
{
    const NTSTATUS status = BCryptCreateHash(Md5Provider(), &state_->hash, nullptr, 0, nullptr, 0, 0);
    if (!BCRYPT_SUCCESS(status))
        NoMd5("BCryptCreateHash", status);
}
Md5::~Md5() = default;
Md5::Md5(Md5&&) noexcept = default;
Md5& Md5::operator=(Md5&&) noexcept = default;

void Md5::update(const void* data, std::size_t size)
{
    auto bytes = static_cast<PUCHAR>(const_cast<void*>(data));
    // CNG takes at most a ULONG per call.
    constexpr std::size_t kLargestPiece = 1u << 30;
    while (size > 0) {
        const std::size_t piece = size < kLargestPiece ? size : kLargestPiece;
        const NTSTATUS status = BCryptHashData(state_->hash, bytes, static_cast<ULONG>(piece), 0);
        if (!BCRYPT_SUCCESS(status))
            NoMd5("BCryptHashData", status);
        bytes += piece;
        size -= piece;
    }
}

Md5Digest Md5::finish()
{
    Md5Digest digest;
    const NTSTATUS status = BCryptFinishHash(state_->hash, digest.data(), static_cast<ULONG>(digest.size()), 0);
    if (!BCRYPT_SUCCESS(status))
        NoMd5("BCryptFinishHash", status);
    return digest;
}

Md5Digest Md5Of(const void* data, std::size_t size)
{
    Md5 md5;
    md5.update(data, size);
    return md5.finish();
}

}
