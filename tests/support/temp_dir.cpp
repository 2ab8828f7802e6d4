/*
 * Makes a new folder with a name of its own under the system's temporary directory, and removes it
 * with its contents when the object goes.
 */
#include "support/temp_dir.h"

#include <atomic>
#include <chrono>
#include <string>
#include <system_error>

namespace quillon::test {

TempDir::TempDir()
{
    static std::atomic<unsigned> counter{0};
    auto base = std::filesystem::temp_directory_path();
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (;;) {
        path_ = base / ("quillon-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
        // False means the name is taken, so the loop tries the next counter value.
        if (std::filesystem::create_directory(path_))
            return;
    }
}

TempDir::~TempDir()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}
