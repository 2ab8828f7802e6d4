#pragma once

#include "core/driver/driver_host.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace quillon::app {

// Where both windows ask for a password. Under test control (the
// environment names QUILLON_TEST_CONTROL's file) no prompt is shown: the
// request is recorded, the first one is answered with QUILLON_TEST_PASSWORD
// when that is set, and every other one is cancelled. Nothing of a password
// is recorded.
class PasswordPrompts {
public:
    static PasswordPrompts& instance();

    // Modal; nothing for Cancel.
    std::optional<std::string> ask(HWND owner, const PasswordDialogRequest& request);

    const std::vector<PasswordDialogRequest>& recorded() const { return recorded_; }

private:
    PasswordPrompts();

    bool testControl_ = false;
    std::optional<std::string> testAnswer_;
    std::vector<PasswordDialogRequest> recorded_;
};

}
