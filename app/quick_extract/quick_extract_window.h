#pragma once
// CQuillonMiniDlg, the quick-extract window (dialog 153), the small window
// of one quick extraction: the current file and archive with their bars, the
// processing time and the time left, a status line and Cancel. It reads the
// list file, runs the RAR or ZIP worker on a thread of its own, tries the
// stored passwords and then asks, and cleans up for the with-cleanup keyword.

#include "app/quick_extract/progress_cool.h"
#include "app/quick_extract/taskbar_progress.h"
#include "app/win/dialog.h"
#include "core/driver/message_queue.h"
#include "core/passwords/password_attempts.h"
#include "core/quick_extract/quick_extraction.h"
#include "settings/settings_store.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::app {

class CQuillonMiniDlg : public Dialog {
public:
    using StatusShown = std::function<void(const std::string& text)>;

    // `statusShown` hears every status line the window shows.
    CQuillonMiniDlg(std::string keyword, std::string listFile, StatusShown statusShown);
    ~CQuillonMiniDlg() override;

    // Modal; true when the extraction finished (OK), false for Cancel.
    bool run();

    // Read once the window has closed.
    const std::vector<ReportInfo>& errors() const;
    const std::vector<ReportInfo>& cleanupFailures() const;

    // Called by the worker thread; served by the window thread.
    void setArchiveLabel(std::string_view text);
    void setFileLabel(std::string_view text);

protected:
    bool onInit() override;
    bool onCommand(int id, int code, HWND control) override;
    std::optional<INT_PTR> onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    class Extraction;

    void setIcons();
    void makeStatusBold();
    void chooseColours();
    void setStatus(const std::string& text);
    void onStart();
    void onProgressTick();
    void onClockTick();
    void onNeedPassword();
    void onDone();
    void resetDisplay();
    void stopTimers();

    const std::string keyword_;
    const std::string listFile_;
    StatusShown statusShown_;
    settings::QuickExtractSettings settings_;
    PasswordAttempts passwordAttempts_;
    std::uint64_t elapsedSeconds_ = 0;

    UINT msgMiniStart_ = 0;
    UINT msgMiniDone_ = 0;
    UINT msgMiniNeedPassword_ = 0;

    CProgressCool fileBar_;
    CProgressCool archiveBar_;
    TaskbarProgress taskbar_;
    HFONT boldFont_ = nullptr;

    // The worker is joined before the state it writes goes.
    std::unique_ptr<Extraction> extraction_;
    WorkerThread worker_;
};

}
