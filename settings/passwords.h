#pragma once

#include "platform/registry.h"
#include "settings/reg_store.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::settings {

// The passphrase built into the program; the setting `PasswordPassphrase`
// may replace it.
inline constexpr char kDefaultPasswordPassphrase[] = "{5B7E0D92-3A6C-4F18-B2D9-7C40E1A85F63}";

// One entry of the password list; the label is unique in the list.
struct PWandLabel {
    std::string label;
    std::string password;

    bool operator==(const PWandLabel&) const = default;
};

// A stored entry whose password could not be deciphered: kept as it was
// found, so that a save never loses it.
struct StoredPassword {
    std::string label;
    std::vector<uint8_t> ciphertext;

    bool operator==(const StoredPassword&) const = default;
};

// Section `Passwords` of a read pass: `Size`, then each `PasswordN` with its
// `Label` and enciphered `Password`. An entry with no label, or with no
// binary `Password`, is skipped. A password that does not decipher with
// `passphrase` is tried with the built-in one, so that a list stored before
// the passphrase was changed is still read (and enciphered anew at the next
// save); one that deciphers with neither goes to `unreadable`.
void LoadPasswords(CRegStore& store, std::string_view passphrase, std::vector<PWandLabel>& passwords,
                   std::vector<StoredPassword>& unreadable);
// The same for a reader that never saves.
void LoadPasswords(CRegStore& store, std::string_view passphrase, std::vector<PWandLabel>& passwords);

// Its own write pass: `passwords` enciphered with `passphrase`, then the
// `unreadable` entries exactly as they were stored. An entry whose
// encryption fails gets no values; keys of entries beyond the new `Size`,
// left from a longer list, are removed.
void SavePasswords(platform::Registry& registry, std::string_view passphrase,
                   const std::vector<PWandLabel>& passwords, const std::vector<StoredPassword>& unreadable = {});

// What the user is told, once, when stored passwords could not be read;
// empty when there are none.
std::string UnreadablePasswordsNotice(std::size_t count);

}
