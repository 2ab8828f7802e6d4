/*
 * Walks the stored passwords by an index that moves on before each entry is returned, so the first
 * call gives entry 0 as position 1.
 */
#include "core/passwords/password_attempts.h"

namespace quillon {

void PasswordAttempts::restart()
{
    nextStored_ = 0;
    asked_ = false;
}

PasswordStep PasswordAttempts::next(const std::vector<settings::PWandLabel>& stored, bool askingAllowed)
{
    if (nextStored_ < stored.size()) {
        ++nextStored_;
        return {PasswordStep::Kind::Stored, stored[nextStored_ - 1].password, static_cast<int>(nextStored_)};
    }
    return {askingAllowed ? PasswordStep::Kind::Ask : PasswordStep::Kind::GiveUp, {}, 0};
}

}
