/*
 * Decides between showing the real password dialog and answering from the environment. The choice
 * is made once, when the single instance is built, and holds for the rest of the run.
 */
#include "app/password/password_prompts.h"

#include "app/password/password_dialog.h"
#include "app/test_control/test_control_file.h"
#include "platform/text.h"

#include <utility>

namespace quillon::app {

namespace {

// The first call counts the terminator and the second does not: for "abc" they give 4 and 3, and
// the resize drops the extra place. An unset variable gives nothing, one set to an empty text an
// empty string.
std::optional<std::wstring> Environment(const wchar_t* name)
{
    const DWORD length = GetEnvironmentVariableW(name, nullptr, 0);
    if (length == 0)
        return std::nullopt;
    std::wstring value(length, L'\0');
    value.resize(GetEnvironmentVariableW(name, value.data(), length));
    return value;
}

}

PasswordPrompts& PasswordPrompts::instance()
{
    static PasswordPrompts prompts;
    return prompts;
}

PasswordPrompts::PasswordPrompts()
{
    const std::optional<std::string> control = TestControlFile();
    testControl_ = control && !control->empty();
    if (!testControl_)
        return;
    if (const std::optional<std::wstring> answer = Environment(L"QUILLON_TEST_PASSWORD"))
        testAnswer_ = platform::toUtf8(*answer);
}

std::optional<std::string> PasswordPrompts::ask(HWND owner, const PasswordDialogRequest& request)
{
    if (!testControl_)
        return CPasswordDialog(request).ask(owner);
    recorded_.push_back(request);
    // The exchange leaves testAnswer_ empty, so the answer is given once.
    return std::exchange(testAnswer_, std::nullopt);
}

}
