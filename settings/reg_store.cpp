/*
 * Reads or writes typed values below the application's registry key, with one set of exchange
 * calls for both directions. The constructor opens the key, `SetSection` or `OpenSection` picks
 * the subkey, and the exchange calls then go through `query` or `set`. The typed calls build on
 * each other: long text and dates travel as strings. Failures come back as result codes, and a
 * failed read mostly leaves the caller's value alone, which callers use for defaults.
 */
#include "settings/reg_store.h"

#include "protocol/registry_names.h"

#include <climits>

namespace quillon::settings {
namespace {

using platform::RegValue;
namespace regerror = platform::regerror;
namespace regtype = platform::regtype;

constexpr char kDateValue[] = "LastUpdateCheck";
constexpr char kPasswordValue[] = "Password";
constexpr char kInvalidDate[] = "Invalid DateTime";

// The leading decimal number of `text`, as the C library's atol reads it:
// blanks, a sign, then digits up to the first non-digit; 0 without digits.
// Out-of-range numbers stop at the nearest 32-bit limit.
int32_t leadingNumber(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    // Either sign is skipped, but only a minus is remembered.
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long number = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        number = number * 10 + (text[i] - '0');
        // Stops long before the 64-bit number could overflow. The bound is one above `INT32_MAX`
        // so that -2147483648 still reads exactly, while "99999999999" breaks off at 9999999999
        // and becomes 2147483647.
        if (number > static_cast<long long>(INT32_MAX) + 1)
            break;
    }
    if (negative)
        number = -number;
    if (number > INT32_MAX)
        return INT32_MAX;
    if (number < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(number);
}

}

CRegStore::CRegStore(platform::Registry& registry, Mode mode) : mode_(mode)
{
    // Opens the path one level at a time, creating the company and application keys but not the
    // software key. If an earlier step fails, `productKey_` stays empty and later calls return
    // `kInvalidHandle`.
    std::unique_ptr<platform::RegKey> root, software, company;
    if (registry.openCurrentUser(root) == regerror::kOk &&
        root->openSubkey(protocol::kSoftwareKey, false, software) == regerror::kOk &&
        software->openSubkey(protocol::kCompanyKey, true, company) == regerror::kOk)
        company->openSubkey(protocol::kApplicationKey, true, productKey_);
}

CRegStore::~CRegStore()
{
    // The section is closed before the product key is flushed, and a pass that only reads skips
    // the flush.
    sectionKey_.reset();
    if (written_ && productKey_)
        productKey_->flush();
}

long CRegStore::openSection(std::string_view path, bool create)
{
    // The old section is dropped first, so after a failed open no value can land in it.
    sectionKey_.reset();
    if (!productKey_)
        return regerror::kInvalidHandle;
    long result = productKey_->openSubkey(path, create, sectionKey_);
    if (result != regerror::kOk)
        sectionKey_.reset();
    return result;
}

// Creates the section when it is missing, unlike `OpenSection`.
long CRegStore::SetSection(std::string_view path) { return openSection(path, true); }

long CRegStore::OpenSection(std::string_view path) { return openSection(path, false); }

long CRegStore::DeleteKey(std::string_view path)
{
    return productKey_ ? productKey_->deleteSubkey(path) : regerror::kInvalidHandle;
}

long CRegStore::query(std::string_view name, RegValue& value) const
{
    platform::RegKey* key = section();
    return key ? key->queryValue(name, value) : regerror::kInvalidHandle;
}

long CRegStore::set(std::string_view name, uint32_t type, std::string_view data)
{
    // Set before the outcome is known, so even a failed write leads to a flush in the destructor.
    written_ = true;
    platform::RegKey* key = section();
    return key ? key->setValue(name, type, data) : regerror::kInvalidHandle;
}

long CRegStore::ExchangeDword(std::string_view name, int32_t& value)
{
    if (mode_ == Mode::Write) {
        // The bytes are laid out by hand, low byte first, whatever the machine's own order: 258
        // becomes 2, 1, 0, 0. The cast to unsigned keeps the bits of negative values.
        const auto number = static_cast<uint32_t>(value);
        const char bytes[4] = {static_cast<char>(number), static_cast<char>(number >> 8),
                               static_cast<char>(number >> 16), static_cast<char>(number >> 24)};
        return set(name, regtype::kDword, std::string_view(bytes, 4));
    }
    RegValue stored;
    // Every early return below leaves `value` as the caller set it.
    long result = query(name, stored);
    if (result != regerror::kOk)
        return result;
    if (stored.type != regtype::kDword || stored.data.size() != 4)
        return regerror::kInvalidData;
    uint32_t number = 0;
    for (int i = 3; i >= 0; --i)
        number = (number << 8) | static_cast<unsigned char>(stored.data[i]);
    value = static_cast<int32_t>(number);
    return regerror::kOk;
}

long CRegStore::ExchangeString(std::string_view name, std::string& value)
{
    // The terminating NUL is stored as part of the data, so an empty string is one byte long.
    if (mode_ == Mode::Write)
        return set(name, regtype::kString, std::string(value) + '\0');
    RegValue stored;
    long result = query(name, stored);
    // Cuts at the first NUL and takes everything if there is none. A value of another type leaves
    // `value` unchanged, yet the result is still success.
    if (result == regerror::kOk && stored.type == regtype::kString)
        value = stored.data.substr(0, stored.data.find('\0'));
    return result;
}

long CRegStore::ExchangeLongText(std::string_view name, int32_t& value)
{
    std::string text;
    if (mode_ == Mode::Write) {
        text = std::to_string(value);
        return ExchangeString(name, text);
    }
    long result = ExchangeString(name, text);
    // Empty text keeps the caller's value instead of turning it into 0. Text such as "12px" gives
    // 12.
    if (result == regerror::kOk && !text.empty())
        value = leadingNumber(text);
    return result;
}

long CRegStore::ExchangeDate(OleDateTime& date)
{
    std::string text;
    if (mode_ == Mode::Write) {
        // A `Null` date matches neither branch and is written as an empty string.
        if (date.status == OleDateTime::Status::Valid)
            text = date.format();
        else if (date.status == OleDateTime::Status::Invalid)
            text = kInvalidDate;
        return ExchangeString(kDateValue, text);
    }
    long result = ExchangeString(kDateValue, text);
    if (result != regerror::kOk)
        return result;
    // Text that does not parse, including `kInvalidDate` and the empty string, changes only the
    // status, and `date.value` keeps its old number. A missing value has already returned above
    // and changes nothing.
    if (std::optional<OleDateTime> parsed = OleDateTime::parse(text))
        date = *parsed;
    else
        date.status = OleDateTime::Status::Invalid;
    return result;
}

long CRegStore::ReadPasswordBytes(std::vector<uint8_t>& bytes)
{
    // Reading and writing are separate calls here, so each refuses the other mode.
    if (mode_ != Mode::Read)
        return regerror::kInvalidParameter;
    RegValue stored;
    long result = query(kPasswordValue, stored);
    if (result != regerror::kOk)
        return result;
    if (stored.type != regtype::kBinary)
        return regerror::kInvalidData;
    // Copies the data whole, since NUL bytes are ordinary content in binary data and must not end
    // it.
    bytes.assign(stored.data.begin(), stored.data.end());
    return regerror::kOk;
}

long CRegStore::WritePasswordBytes(std::span<const uint8_t> bytes)
{
    if (mode_ != Mode::Write)
        return regerror::kInvalidParameter;
    return set(kPasswordValue, regtype::kBinary,
               std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}
