// The password entry editor's Save checks, their order and texts, and where
// a stored entry lands.
#include "core/passwords/password_entry.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

using settings::PWandLabel;

// Positions in these tests are indexes into this list from 0, so 1 means "Friends". The three
// passwords differ, which lets a case tell an entry's own password from another entry's.
const std::vector<PWandLabel> kList{{"Scene", "alpha1"}, {"Friends", "bravo2"}, {"Old", "charlie3"}};

struct EntryCase {
    const char* name;
    // Index of the entry being edited, or kNewPasswordEntry when one is added.
    int position;
    const char* label;
    const char* password;
    const char* retyped;
    // No value means Save is accepted; otherwise both the text and the field at fault must match.
    std::optional<EntryRefusal> refusal;
};

TEST(PasswordEntry, SaveChecksInTheirOrder)
{
    // Rows with several faults pin the order of the checks. An empty label wins over a missing
    // retype, and a taken label wins over two empty passwords. An edit is compared with the other
    // entries only: "bravo2" is fine at position 1, where it already stands, but refused at
    // position 0.
    const EntryCase cases[] = {
        {"no label, however bad the rest", kNewPasswordEntry, "", "alpha1", "", EntryRefusal{"You must set a label", EntryField::Label}},
        {"label taken by a new entry", kNewPasswordEntry, "Scene", "", "", EntryRefusal{"This label is already in the list", EntryField::Label}},
        {"label in another case is new", kNewPasswordEntry, "scene", "delta4", "delta4", std::nullopt},
        {"an edit keeps any label", 2, "Scene", "charlie3", "charlie3", std::nullopt},
        {"both passwords empty", kNewPasswordEntry, "New", "", "", EntryRefusal{"You must type a password", EntryField::Password}},
        {"retyped missing", kNewPasswordEntry, "New", "delta4", "", EntryRefusal{"You must retype password for verification", EntryField::Retyped}},
        {"password missing", kNewPasswordEntry, "New", "", "delta4", EntryRefusal{"You must fill in both password fields", EntryField::Password}},
        {"passwords differ in case", kNewPasswordEntry, "New", "delta4", "Delta4", EntryRefusal{"Passwords does not match", EntryField::Password}},
        {"password of another entry", kNewPasswordEntry, "New", "bravo2", "bravo2", EntryRefusal{"This password is already in the list", EntryField::Password}},
        {"edit to another entry's password", 0, "Scene", "bravo2", "bravo2", EntryRefusal{"This password is already in the list", EntryField::Password}},
        {"edit unchanged", 1, "Friends", "bravo2", "bravo2", std::nullopt},
        {"password in another case is new", kNewPasswordEntry, "New", "ALPHA1", "ALPHA1", std::nullopt},
    };
    for (const EntryCase& c : cases)
        EXPECT_EQ(CheckPasswordEntry(kList, c.position, c.label, c.password, c.retyped), c.refusal) << c.name;
}

TEST(PasswordEntry, AnEditReplacesItsEntryAndANewOneGoesLast)
{
    // A copy, because kList is constant and shared with the checks above.
    std::vector<PWandLabel> list = kList;
    // Index 1 is "Friends". Its replacement repeats the label "Scene", which shows that storing
    // replaces by position and does not look for an equal label.
    StorePasswordEntry(list, 1, {"Scene", "echo5"});
    StorePasswordEntry(list, kNewPasswordEntry, {"Last", "foxtrot6"});
    const std::vector<PWandLabel> expected{{"Scene", "alpha1"}, {"Scene", "echo5"}, {"Old", "charlie3"}, {"Last", "foxtrot6"}};
    EXPECT_TRUE(list == expected) << "the stored list differs";
}

TEST(PasswordEntry, FirstEntryOfAnEmptyList)
{
    std::vector<PWandLabel> list;
    // With no entries there is nothing to collide with, so only the empty-field and retype rules
    // could refuse.
    EXPECT_EQ(CheckPasswordEntry(list, kNewPasswordEntry, "Only", "x", "x"), std::nullopt);
    StorePasswordEntry(list, kNewPasswordEntry, {"Only", "x"});
    EXPECT_EQ(list.size(), 1u);
}

}
}
