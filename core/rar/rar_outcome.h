#pragma once

#include "core/rar/rar_codes.h"

namespace quillon {

// What a RAR operation's exit code means for whoever ran it.
enum class RarOutcome {
    Success,       // read to its proven end, every entry whole
    Stopped,       // the user stopped it
    NeedPassword,  // no password, or a wrong one: ask or try the next
    Failed,        // anything else, warnings too: the entries say why
};

inline RarOutcome RarOutcomeOf(int exitCode)
{
    switch (exitCode) {
    case kRarSuccess:
        return RarOutcome::Success;
    case kRarUserBreak:
        return RarOutcome::Stopped;
    case kRarNoPassword:
    case kRarBadPassword:
        return RarOutcome::NeedPassword;
    default:
        return RarOutcome::Failed;
    }
}

}
