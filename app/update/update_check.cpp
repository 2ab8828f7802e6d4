/*
 * Fetches the version file, judges the answer and offers the download page if it names a newer
 * version. The automatic check fetches on a worker and posts a flag back, which onMessage turns
 * into the offer; the manual check fetches on the window thread and reports every outcome. Both
 * write LastUpdateCheck before fetching, so a failed check counts as done. The busy callback keeps
 * questions away while rows are processed.
 */
#include "app/update/update_check.h"

#include "app/update/version_fetch.h"
#include "app/win/message_box.h"
#include "app/win/web_access.h"
#include "core/update/update_rules.h"
#include "core/update/web_site.h"

#include <string>
#include <thread>

namespace quillon::app {

namespace {

constexpr char kCaption[] = "Quillon";

// Meaningful only for an answer whose outcome is Answered; both callers test that first.
update::VersionVerdict Verdict(const VersionAnswer& answer)
{
    return update::JudgeAnswer(answer.httpStatus, answer.body, update::kOwnVersion);
}

}

// Registering the same text again yields the same number, and a failure yields 0, which onMessage
// guards against.
UpdateCheck::UpdateCheck(HWND window, settings::SettingsRecord& settings, std::function<bool()> busy)
    : window_(window),
      settings_(settings),
      busy_(std::move(busy)),
      foundMessage_(RegisterWindowMessageW(L"Quillon.UpdateCheckDone")),
      checkNowMessage_(RegisterWindowMessageW(L"Quillon.CheckForUpdateNow"))
{
}

void UpdateCheck::StartUpdateThread()
{
    const settings::OleDateTime now = settings::OleDateTime::now();
    if (!settings_.CheckUpdates || !update::UpdateCheckDue(settings_.LastUpdateCheck, now))
        return;
    // Set before the result is known: after a failed fetch the next attempt waits until a check is
    // due again.
    settings_.LastUpdateCheck = now;
    // Detached: it touches nothing but its own copies, and a post to a
    // window that is gone does nothing.
    std::thread([window = window_, message = foundMessage_,
                 url = update::VersionFileUrl(WebAccess::instance().site())] {
        // The address was worked out in the capture list, on the calling thread, so the worker
        // never touches WebAccess.
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
        const VersionAnswer answer = FetchVersionFile(url);
        // A failed fetch, an answer without a version and a version that is not newer all post 0,
        // so the automatic check stays silent about them.
        const bool newer = answer.outcome == VersionAnswer::Outcome::Answered &&
                           Verdict(answer) == update::VersionVerdict::Newer;
        PostMessageW(window, message, newer ? 1 : 0, 0);
    }).detach();
}

void UpdateCheck::postCheckNow() const
{
    PostMessageW(window_, checkNowMessage_, 0, 0);
}

// A request made while busy is dropped, not queued. The fetch blocks the window thread, hence the
// wait cursor.
void UpdateCheck::CheckForUpdateNow()
{
    if (busy_())
        return;
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    settings_.LastUpdateCheck = settings::OleDateTime::now();
    const VersionAnswer answer = FetchVersionFile(update::VersionFileUrl(WebAccess::instance().site()));
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    tellManualResult(answer);
    // Counted after the message box or the offer is closed, so a rise in the count means the whole
    // check is over.
    ++manualChecksDone_;
}

void UpdateCheck::tellManualResult(const VersionAnswer& answer)
{
    MessageBoxes& boxes = MessageBoxes::instance();
    if (answer.outcome == VersionAnswer::Outcome::NotConnected) {
        boxes.show(window_, "Unable to connect to the internet.", kCaption, MB_OK | MB_ICONERROR);
        return;
    }
    // A failed fetch and an answer that names no version are both the server's failure.
    const update::VersionVerdict verdict =
        answer.outcome == VersionAnswer::Outcome::Answered ? Verdict(answer) : update::VersionVerdict::NoVersion;
    if (verdict == update::VersionVerdict::Newer)
        OfferDownload();
    else if (verdict == update::VersionVerdict::NotNewer)
        boxes.show(window_, "No new version available.", kCaption, MB_OK | MB_ICONINFORMATION);
    else
        boxes.show(window_, "Unable to connect to update server.\r\nPlease try again later.", kCaption,
                   MB_OK | MB_ICONERROR);
}

void UpdateCheck::OfferDownload()
{
    // Asked here as well because rows may have started while the worker was fetching. A skipped
    // offer is not kept for later.
    if (busy_())
        return;
    if (MessageBoxes::instance().show(window_,
                                      "There is a new version available.\r\n Would you like to download the installer?",
                                      kCaption, MB_YESNO | MB_ICONQUESTION) == IDYES)
        WebAccess::instance().open(window_, update::DownloadPageUrl(WebAccess::instance().site()));
    // Written again after either answer, so the interval runs from the moment the question was
    // closed.
    settings_.LastUpdateCheck = settings::OleDateTime::now();
}

bool UpdateCheck::onMessage(UINT message, WPARAM wParam, LPARAM)
{
    // If registration failed the number is 0, which is also WM_NULL; without the second test such
    // a message would count as a finished check.
    if (message == foundMessage_ && message != 0) {
        ++automaticChecksDone_;
        if (wParam != 0)
            OfferDownload();
        return true;
    }
    if (message == checkNowMessage_ && message != 0) {
        CheckForUpdateNow();
        return true;
    }
    return false;
}

}
