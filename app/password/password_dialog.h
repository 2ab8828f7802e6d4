#pragma once

#include "app/win/dialog.h"
#include "core/driver/driver_host.h"

#include <optional>
#include <string>

namespace quillon::app {

// The password prompt for one protected archive (dialog 143): the file name
// shortened to its line, the reason for asking again, and the password typed.
class CPasswordDialog : public Dialog {
public:
    explicit CPasswordDialog(PasswordDialogRequest request) : request_(std::move(request)) {}

    // The password typed, or nothing for Cancel.
    std::optional<std::string> ask(HWND owner);

protected:
    bool onInit() override;
    bool onCommand(int id, int code, HWND control) override;

private:
    void showFileName();
    bool takePassword();

    PasswordDialogRequest request_;
    std::string password_;
};

}
