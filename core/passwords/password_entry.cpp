/*
 * Checks an edited or new password entry against the list, then stores it. Both steps use the same
 * position test, so a position outside the list, such as -1, is checked and stored as a new entry.
 */
#include "core/passwords/password_entry.h"

#include <algorithm>

namespace quillon {

namespace {

bool Edited(const std::vector<settings::PWandLabel>& list, int position)
{
    return position >= 0 && static_cast<std::size_t>(position) < list.size();
}

}

std::optional<EntryRefusal> CheckPasswordEntry(const std::vector<settings::PWandLabel>& list, int position,
                                               std::string_view label, std::string_view password,
                                               std::string_view retyped)
{
    if (label.empty())
        return EntryRefusal{"You must set a label", EntryField::Label};
    const bool isNew = !Edited(list, position);
    // Only a new entry needs an unused label; an edited one may take a label that another entry
    // has.
    if (isNew && std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry.label == label; }))
        return EntryRefusal{"This label is already in the list", EntryField::Label};
    // Two empty fields are tested first, or the retype message below would appear for them.
    if (password.empty() && retyped.empty())
        return EntryRefusal{"You must type a password", EntryField::Password};
    if (retyped.empty())
        return EntryRefusal{"You must retype password for verification", EntryField::Retyped};
    if (password.empty())
        return EntryRefusal{"You must fill in both password fields", EntryField::Password};
    if (password != retyped)
        return EntryRefusal{"Passwords does not match", EntryField::Password};
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The edited entry is skipped so that it can keep its password; -1 matches no index, so a
        // new entry is compared with the whole list.
        if (static_cast<int>(i) != position && list[i].password == password)
            return EntryRefusal{"This password is already in the list", EntryField::Password};
    }
    return std::nullopt;
}

void StorePasswordEntry(std::vector<settings::PWandLabel>& list, int position, settings::PWandLabel entry)
{
    if (Edited(list, position))
        list[static_cast<std::size_t>(position)] = std::move(entry);
    else
        list.push_back(std::move(entry));
}

}
