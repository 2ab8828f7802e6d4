/*
 * Gives registry tests a clean registry to work on and short helpers to fill and inspect it. On
 * Windows the fixture uses the real current-user registry, guarded by a named mutex and cleared
 * before and after each test; elsewhere each test owns an in-memory tree. The helpers go through
 * the same key interface on both platforms, apart from createVolatileKey, and start from a newly
 * opened root each time. Writers create missing keys and raise test failures, while readers create
 * nothing and return an empty result.
 */
#include "registry_under_test.h"

#ifdef _WIN32
#include "platform/text.h"
#include "support/product_key_lock.h"

#include <windows.h>
#else
#include "platform/posix/memory_registry.h"
#endif

namespace quillon::test {
namespace {

#ifdef _WIN32
// The result is ignored because a key that does not exist is a normal state both before and after
// a test.
void removeCompanyKey() { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Veldmark"); }

// A test that uses the real product key holds this mutex from start to end.
HANDLE takeRegistryLock()
{
    // The name makes the mutex shared between processes. It is created unowned, and ownership
    // comes from the wait below.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, kProductKeyLockName);
    const DWORD waited = WaitForSingleObject(mutex, 60000);
    // WAIT_ABANDONED also grants ownership: the previous holder ended without releasing the mutex.
    // Keys it left behind are removed by the constructor next.
    EXPECT_TRUE(waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) << "registry lock not free after a minute";
    return mutex;
}
#endif

}

#ifdef _WIN32
// The lock is taken in the initialiser list, so it is held before the body deletes anything.
RegistryTest::RegistryTest() : registry_(&platform::userRegistry()), lock_(takeRegistryLock())
{
    removeCompanyKey();
}
RegistryTest::~RegistryTest()
{
    // Clearing must come before the release; afterwards it could delete keys that the next holder
    // of the mutex has just made.
    removeCompanyKey();
    ReleaseMutex(lock_);
    CloseHandle(lock_);
}
#else
RegistryTest::RegistryTest()
    : ownRegistry_(std::make_unique<platform::posix::MemoryRegistry>()), registry_(ownRegistry_.get()) {}
RegistryTest::~RegistryTest() = default;
#endif

std::unique_ptr<platform::RegKey> RegistryTest::root()
{
    std::unique_ptr<platform::RegKey> key;
    EXPECT_EQ(registry_->openCurrentUser(key), 0);
    return key;
}

void RegistryTest::setValue(std::string_view key, std::string_view name, uint32_t type, std::string_view data)
{
    std::unique_ptr<platform::RegKey> opened;
    ASSERT_EQ(root()->openSubkey(key, true, opened), 0) << key;
    // A failed ASSERT leaves this helper but not the test that called it, so the test goes on with
    // the failure recorded.
    ASSERT_EQ(opened->setValue(name, type, data), 0) << name;
}

void RegistryTest::setDword(std::string_view key, std::string_view name, uint32_t value)
{
    // Lowest byte first, as the registry stores a DWORD: 1 becomes 01 00 00 00.
    const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 24)};
    setValue(key, name, platform::regtype::kDword, std::string_view(bytes, 4));
}

void RegistryTest::setString(std::string_view key, std::string_view name, std::string_view text)
{
    setValue(key, name, platform::regtype::kString, std::string(text) + '\0');
}

std::optional<platform::RegValue> RegistryTest::value(std::string_view key, std::string_view name)
{
    std::unique_ptr<platform::RegKey> opened;
    platform::RegValue stored;
    // The order matters: queryValue runs only after the open has succeeded and filled the pointer.
    // A missing key and a missing value look the same to the caller.
    if (root()->openSubkey(key, false, opened) != 0 || opened->queryValue(name, stored) != 0)
        return std::nullopt;
    return stored;
}

std::optional<uint32_t> RegistryTest::dword(std::string_view key, std::string_view name)
{
    std::optional<platform::RegValue> stored = value(key, name);
    if (!stored || stored->type != platform::regtype::kDword || stored->data.size() != 4)
        return std::nullopt;
    uint32_t number = 0;
    // Goes from the highest byte down, so FE FF FF FF gives 0xFFFFFFFE. The cast to unsigned char
    // prevents sign extension, which would set all the higher bits for bytes from 0x80 up.
    for (int i = 3; i >= 0; --i)
        number = (number << 8) | static_cast<unsigned char>(stored->data[i]);
    return number;
}

std::optional<std::string> RegistryTest::string(std::string_view key, std::string_view name)
{
    std::optional<platform::RegValue> stored = value(key, name);
    if (!stored || stored->type != platform::regtype::kString)
        return std::nullopt;
    // Without a NUL, find returns npos and substr then gives the whole text.
    return stored->data.substr(0, stored->data.find('\0'));
}

bool RegistryTest::keyExists(std::string_view key)
{
    std::unique_ptr<platform::RegKey> opened;
    // Opens without the create flag, so that asking for a key does not make it.
    return root()->openSubkey(key, false, opened) == 0;
}

void RegistryTest::createKey(std::string_view key)
{
    std::unique_ptr<platform::RegKey> opened;
    ASSERT_EQ(root()->openSubkey(key, true, opened), 0) << key;
}

void RegistryTest::createVolatileKey(std::string_view key)
{
#ifdef _WIN32
    // The volatile option is given to the Windows API directly, since openSubkey has no parameter
    // for it.
    HKEY opened = nullptr;
    std::wstring path = platform::toWide(key);
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &opened, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(opened);
#else
    // The cast holds because in this build the constructor always points registry_ at the
    // MemoryRegistry it has made.
    ASSERT_EQ(static_cast<platform::posix::MemoryRegistry*>(registry_)->createVolatileKey(key), 0);
#endif
}

}
