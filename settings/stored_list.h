#pragma once

#include "protocol/registry_names.h"
#include "settings/reg_store.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace quillon::settings {

// No stored list (history, passwords, presets) reads beyond this many
// entries: a damaged `Size` must not make a load create and read keys for
// hours.
constexpr int kMaxStoredListEntries = 10000;

// `Size` of the current section: missing, mistyped or negative means 0.
inline int StoredListSize(CRegStore& store)
{
    int32_t size = 0;
    store.ExchangeDword(protocol::kListSizeValue, size);
    return std::clamp<int32_t>(size, 0, kMaxStoredListEntries);
}

// Writes `Size` of the current section and returns it.
inline int WriteStoredListSize(CRegStore& store, std::size_t entries)
{
    int32_t size = static_cast<int32_t>(entries);
    store.ExchangeDword(protocol::kListSizeValue, size);
    return size;
}

}
