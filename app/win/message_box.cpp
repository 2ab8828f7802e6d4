/*
 * Shows a box, or in record-only mode stores its text and returns the preset answer at once. A
 * held question instead pumps messages until setAnswer runs from one of them, on the same thread.
 */
#include "app/win/message_box.h"

#include "platform/text.h"

#include <commctrl.h>

namespace quillon::app {

MessageBoxes& MessageBoxes::instance()
{
    static MessageBoxes boxes;
    return boxes;
}

int MessageBoxes::show(HWND owner, const std::string& text, const std::string& caption, UINT flags)
{
    if (recordOnly_) {
        recorded_.push_back({caption, text});
        // A box with just OK asks nothing, so it neither waits nor uses up a pending hold.
        if ((flags & MB_TYPEMASK) == MB_OK)
            return IDOK;
        if (holding_) {
            // Cleared before the loop, so a second question raised by a dispatched message returns
            // at once instead of waiting inside this one.
            holding_ = false;
            answered_ = false;
            MSG message;
            while (!answered_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        return answer_;
    }
    return MessageBoxW(owner, platform::toWide(text).c_str(), platform::toWide(caption).c_str(), flags);
}

// The answer comes in a sent message, which does not end a wait for a posted
// one: a held question's loop is woken.
void MessageBoxes::setAnswer(int answer)
{
    answer_ = answer;
    answered_ = true;
    PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
}

void MessageBoxes::showWithOptOut(HWND owner, const std::string& text, const std::string& caption, bool warning,
                                  bool& dontShowAgain)
{
    dontShowAgain = false;
    if (recordOnly_) {
        recorded_.push_back({caption, text});
        return;
    }
    // The config keeps bare pointers into these strings, so they must live until the dialog
    // closes.
    const std::wstring wideText = platform::toWide(text);
    const std::wstring wideCaption = platform::toWide(caption);
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof(config);
    config.hwndParent = owner;
    // With OK as the sole button, Esc and the close box work only through this flag.
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
    config.dwCommonButtons = TDCBF_OK_BUTTON;
    config.pszWindowTitle = wideCaption.c_str();
    config.pszMainIcon = warning ? TD_WARNING_ICON : TD_ERROR_ICON;
    config.pszContent = wideText.c_str();
    config.pszVerificationText = L"Do not show this message again";
    BOOL ticked = FALSE;
    // The plain box has no tick box, so on that path dontShowAgain stays false.
    if (SUCCEEDED(TaskDialogIndirect(&config, nullptr, nullptr, &ticked)))
        dontShowAgain = ticked != FALSE;
    else
        MessageBoxW(owner, wideText.c_str(), wideCaption.c_str(), warning ? MB_ICONWARNING : MB_ICONERROR);
}

}
