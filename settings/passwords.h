#pragma once

#include "platform/registry.h"
#include "settings/reg_store.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillon::settings {

// One entry of the password list; the label is unique in the list.
struct PWandLabel {
    std::string label;
    std::string password;

    bool operator==(const PWandLabel&) const = default;
};

// Section `Passwords` of a read pass: `Size`, then each `PasswordN` with its
// `Label` and enciphered `Password`. An entry with no label, or whose
// password does not decipher with `passphrase`, is dropped silently.
void LoadPasswords(CRegStore& store, std::string_view passphrase, std::vector<PWandLabel>& passwords);

// Its own write pass. Entries whose encryption fails get no values; keys of
// entries beyond the new `Size`, left from a longer list, are removed.
void SavePasswords(platform::Registry& registry, std::string_view passphrase,
                   const std::vector<PWandLabel>& passwords);

}
