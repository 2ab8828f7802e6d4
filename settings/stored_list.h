#pragma once

#include "settings/reg_store.h"

#include <algorithm>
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
    store.ExchangeDword("Size", size);
    return std::clamp<int32_t>(size, 0, kMaxStoredListEntries);
}

}
