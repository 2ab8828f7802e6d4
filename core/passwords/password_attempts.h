#pragma once

#include "settings/passwords.h"

#include <string>
#include <vector>

namespace quillon {

// What to do when an archive refused the password in hand.
struct PasswordStep {
    enum class Kind {
        Stored,  // rerun with the next stored password
        Ask,     // the stored passwords are used up: ask the user
        GiveUp,  // used up, and asking is not allowed
    };
    Kind kind = Kind::GiveUp;
    std::string password;  // Stored: the list entry's password
    int position = 0;      // Stored: its place in the list, from 1
};

// The order of trial for one archive: the password in hand (kept by the
// caller, possibly left from an earlier archive), then each stored password
// in list order, then the user's answers for as long as the user gives them.
// Both the main window's driver and the quick-extract window follow it; each
// shows its own texts.
class PasswordAttempts {
public:
    // A new archive: the stored list from its start, the user not yet asked.
    void restart();

    // The next step after a refusal; a Stored step moves on in the list.
    PasswordStep next(const std::vector<settings::PWandLabel>& stored, bool askingAllowed);

    // The user has been asked for this archive: a further prompt says that
    // the password was wrong.
    void asked() { asked_ = true; }
    bool askedBefore() const { return asked_; }

private:
    std::size_t nextStored_ = 0;
    bool asked_ = false;
};

}
