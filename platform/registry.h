#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quillon::platform {

// Value types, numbered as the Windows registry numbers them.
namespace regtype {
constexpr uint32_t kString = 1;
constexpr uint32_t kBinary = 3;
constexpr uint32_t kDword = 4;
}

// Result codes: 0 for success, otherwise the Windows error number, so that
// every tree reports a failure the same way.
namespace regerror {
constexpr long kOk = 0;
constexpr long kNotFound = 2;
constexpr long kAccessDenied = 5;
constexpr long kInvalidHandle = 6;
constexpr long kInvalidData = 13;
constexpr long kInvalidParameter = 87;
constexpr long kBadPathname = 161;
constexpr long kKeyDeleted = 1018;
constexpr long kChildMustBeVolatile = 1021;
}

// One stored value. Text types (REG_SZ and its kin) carry UTF-8, converted at
// the boundary where the tree keeps UTF-16; the terminating NUL, when one was
// stored, is part of `data`. Other types carry the raw bytes.
struct RegValue {
    uint32_t type = 0;
    std::string data;
};

// An open key. Paths below it are "\" separated. Keys are non-volatile and
// opened for reading, creating subkeys and setting values.
class RegKey {
public:
    virtual ~RegKey() = default;

    // Opens the key at `path` below this one; with `create`, missing keys
    // on the way are created.
    virtual long openSubkey(std::string_view path, bool create, std::unique_ptr<RegKey>& out) = 0;
    virtual long queryValue(std::string_view name, RegValue& out) = 0;
    virtual long setValue(std::string_view name, uint32_t type, std::string_view data) = 0;
    // Deletes the key at `path` below this one; a key that has subkeys stays.
    virtual long deleteSubkey(std::string_view path) = 0;
    virtual long flush() = 0;
};

// A registry tree: its root is the current user's key (HKEY_CURRENT_USER).
class Registry {
public:
    virtual ~Registry() = default;
    virtual long openCurrentUser(std::unique_ptr<RegKey>& out) = 0;
};

// The registry the program keeps its settings in: the real one on Windows,
// a file under the user's configuration folder elsewhere.
Registry& userRegistry();

}
