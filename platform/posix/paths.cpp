/*
 * Gives the constant answer of a system without drives, whatever the path.
 */
#include "platform/paths.h"

namespace quillon::platform {

bool IsBareDrive(std::string_view)
{
    return false;
}

}
