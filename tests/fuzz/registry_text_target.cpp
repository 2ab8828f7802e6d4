/*
 * Reads arbitrary text into a registry tree, writes it, and repeats both steps on the written
 * text; the two written forms must match, though the input may differ from them.
 */
#include "fuzz_targets.h"

#include "platform/posix/registry_file_format.h"
#include "platform/posix/registry_tree.h"

#include <string_view>

namespace quillon::fuzz {

bool RegistryText(const uint8_t* data, size_t size)
{
    using namespace platform::posix;
    auto first = RegistryTree::create();
    readRegistryText(std::string_view(reinterpret_cast<const char*>(data), size), *first);
    const std::string written = writeRegistryText(*first);
    auto second = RegistryTree::create();
    readRegistryText(written, *second);
    return writeRegistryText(*second) == written;
}

}
