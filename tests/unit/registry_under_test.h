#pragma once

#include "platform/registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quillon::test {

// The registry a settings test runs against: natively a new in-memory tree
// per test, on Windows the real one, with the product key's company key
// removed before and after each test, one test at a time across programs. Paths of the helpers are relative to
// HKEY_CURRENT_USER.
class RegistryTest : public testing::Test {
protected:
    static constexpr char kProduct[] = "Software\\Veldmark\\Quillon";

    RegistryTest();
    ~RegistryTest() override;

    platform::Registry& registry() { return *registry_; }

    void setValue(std::string_view key, std::string_view name, uint32_t type, std::string_view data);
    void setDword(std::string_view key, std::string_view name, uint32_t value);
    // REG_SZ with its terminator, as the program writes it.
    void setString(std::string_view key, std::string_view name, std::string_view text);
    std::optional<platform::RegValue> value(std::string_view key, std::string_view name);
    std::optional<uint32_t> dword(std::string_view key, std::string_view name);
    // The text of a REG_SZ, without its terminator.
    std::optional<std::string> string(std::string_view key, std::string_view name);
    bool keyExists(std::string_view key);
    void createKey(std::string_view key);
    // A volatile key cannot have the non-volatile subkeys the store makes:
    // below it, every key the store opens fails.
    void createVolatileKey(std::string_view key);

private:
    std::unique_ptr<platform::RegKey> root();

    std::unique_ptr<platform::Registry> ownRegistry_;
    platform::Registry* registry_;
    void* lock_ = nullptr;  // Windows: the mutex that keeps registry tests apart
};

}
