// One libFuzzer program per target; QUILLON_FUZZ_TARGET names the body.
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!quillon::fuzz::QUILLON_FUZZ_TARGET(data, size))
        __builtin_trap();
    return 0;
}
