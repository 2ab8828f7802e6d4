/*
 * Tells whether a path is one character and a colon: "C:" qualifies, "C:\" does not.
 */
#include "platform/paths.h"

namespace quillon::platform {

bool IsBareDrive(std::string_view path)
{
    return path.size() == 2 && path[1] == ':';
}

}
