/*
 * Feeds data through nettle's MD5 context, held behind a pointer so that the header needs no
 * nettle types.
 */
#include "platform/md5.h"

#include <nettle/md5.h>

namespace quillon::platform {

struct Md5::State {
    md5_ctx context;
};

Md5::Md5() : state_(std::make_unique<State>()) { md5_init(&state_->context); }
Md5::~Md5() = default;
// A moved-from object has no state left, so update and finish must not be called on it.
Md5::Md5(Md5&&) noexcept = default;
Md5& Md5::operator=(Md5&&) noexcept = default;

void Md5::update(const void* data, std::size_t size)
{
    md5_update(&state_->context, size, static_cast<const std::uint8_t*>(data));
}

Md5Digest Md5::finish()
{
    Md5Digest digest;
    md5_digest(&state_->context, digest.size(), digest.data());
    return digest;
}

Md5Digest Md5Of(const void* data, std::size_t size)
{
    Md5 md5;
    md5.update(data, size);
    return md5.finish();
}

}
