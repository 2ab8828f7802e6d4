#pragma once

#include "platform/registry.h"
#include "settings/ole_date_time.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::settings {

// One read or write pass over the product key (protocol/registry_names.h) and the section keys below it. Every value
// operation returns 0 or the registry's error code; the callers ignore
// failures, so a missing or mistyped value simply leaves the caller's
// value as it was. Keys are created in both modes.
class CRegStore {
public:
    enum class Mode { Read, Write };

    // Opens "software" under the root and creates the company and
    // application keys below it, so the first run creates the whole path.
    CRegStore(platform::Registry& registry, Mode mode);
    // Flushes the product key when anything was written.
    ~CRegStore();
    CRegStore(const CRegStore&) = delete;
    CRegStore& operator=(const CRegStore&) = delete;

    // Opens or creates `path` below the product key; on failure the values
    // go to the product key itself.
    long SetSection(std::string_view path);
    // The same without creating the key: a key that is not there fails.
    long OpenSection(std::string_view path);
    // Deletes a key below the product key; one that has subkeys stays.
    long DeleteKey(std::string_view path);

    // REG_DWORD of 4 bytes; another type or size leaves `value` unchanged.
    long ExchangeDword(std::string_view name, int32_t& value);
    // REG_SZ, cut at its first NUL; a value of another type is read
    // successfully but leaves `value` unchanged.
    long ExchangeString(std::string_view name, std::string& value);
    // A number kept as decimal text (REG_SZ).
    long ExchangeLongText(std::string_view name, int32_t& value);
    // `LastUpdateCheck` as "%m/%d/%Y %H:%M:%S"; text that does not parse
    // marks the date invalid. An invalid date is written "Invalid DateTime",
    // a null one as an empty text.
    long ExchangeDate(OleDateTime& date);
    // `Password` as REG_BINARY of any length (read mode only).
    long ReadPasswordBytes(std::vector<uint8_t>& bytes);
    // `Password` as REG_BINARY (write mode only).
    long WritePasswordBytes(std::span<const uint8_t> bytes);

private:
    platform::RegKey* section() const { return sectionKey_ ? sectionKey_.get() : productKey_.get(); }
    long query(std::string_view name, platform::RegValue& value) const;
    long set(std::string_view name, uint32_t type, std::string_view data);
    long openSection(std::string_view path, bool create);

    Mode mode_;
    std::unique_ptr<platform::RegKey> productKey_;
    std::unique_ptr<platform::RegKey> sectionKey_;
    bool written_ = false;
};

}
