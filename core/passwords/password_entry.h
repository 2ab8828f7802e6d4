#pragma once

#include "settings/passwords.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// Position of a new entry for the entry editor.
inline constexpr int kNewPasswordEntry = -1;

// The entry editor's fields, for the one a refusal focuses and selects.
enum class EntryField { Label, Password, Retyped };

struct EntryRefusal {
    std::string message;
    EntryField focus;

    bool operator==(const EntryRefusal&) const = default;
};

// The editor's checks, in order, for label, password and retyped password
// of the entry at `position` (kNewPasswordEntry for a new one); nothing when
// the entry may be stored. A new entry may not repeat a label exactly; no
// two entries share a password.
std::optional<EntryRefusal> CheckPasswordEntry(const std::vector<settings::PWandLabel>& list, int position,
                                               std::string_view label, std::string_view password,
                                               std::string_view retyped);

// Stores a checked entry: in place for an edited one, at the end for a new one.
void StorePasswordEntry(std::vector<settings::PWandLabel>& list, int position, settings::PWandLabel entry);

}
