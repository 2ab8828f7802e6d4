/*
 * Merges the codes reported during one operation into a single exit code.
 */
#include "core/rar/rar_error_handler.h"

#include "core/rar/rar_codes.h"

namespace quillon {

void RarErrorHandler::SetExitCode(int code)
{
    ++errorCount_;
    switch (code) {
    case kRarWarning:
    case kRarUserBreak:
        if (exitCode_ == kRarSuccess)
            exitCode_ = code;
        break;
    case kRarFatal:
        // A fatal error does not replace a user break: after 255, code 2 leaves 255, but code 3
        // replaces it.
        if (exitCode_ == kRarSuccess || exitCode_ == kRarWarning)
            exitCode_ = code;
        break;
    default:
        exitCode_ = code;
        break;
    }
}

void RarErrorHandler::Reset()
{
    exitCode_ = kRarSuccess;
    errorCount_ = 0;
}

}
