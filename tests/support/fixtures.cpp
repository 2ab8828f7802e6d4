/*
 * Resolves fixture names against the folder named by an environment variable, and converts between
 * UTF-8 text and paths by way of char8_t strings, so the result does not hang on the locale.
 */
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace quillon::test {

namespace {

std::filesystem::path fromUtf8(std::string_view text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}

std::filesystem::path fixturePath(std::string_view relative)
{
    const char* root = std::getenv("QUILLON_FIXTURES");
    if (!root || !*root) {
        // ADD_FAILURE does not end the test: the caller runs on with an empty path.
        ADD_FAILURE() << "QUILLON_FIXTURES is not set: run the tests through ctest";
        return {};
    }
    std::filesystem::path path = fromUtf8(root) / fromUtf8(relative);
    if (!std::filesystem::exists(path))
        ADD_FAILURE() << "missing fixture " << utf8(path);
    return path;
}

std::string utf8(const std::filesystem::path& path)
{
    std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}
