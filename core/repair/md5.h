#pragma once

#include "platform/md5.h"

namespace quillon::repair {

// PAR2 names files, blocks and packets by their MD5.
using platform::Md5;
using platform::Md5Digest;
using platform::Md5Of;

}
