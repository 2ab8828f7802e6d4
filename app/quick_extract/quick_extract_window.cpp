/*
 * Drives a quick extraction as a cycle of posted messages between the dialog and a worker thread.
 * onInit() reads the list file and posts the start message; onStart() runs the worker, which posts
 * back either done or need-password as its last act. onNeedPassword() picks or asks for a password
 * and posts start again, while onDone() closes the window or starts the next nested archive.
 * Progress flows through counters in the shared extraction object, which the worker fills and the
 * timers read. The worker is joined before that object is destroyed.
 */
#include "app/quick_extract/quick_extract_window.h"

#include "app/password/password_prompts.h"
#include "app/res/resource.h"
#include "app/win/message_box.h"
#include "app/win/saved_placement.h"
#include "core/launch/launch_request.h"
#include "core/quick_extract/quick_extract_cleanup.h"
#include "core/quick_extract/quick_extract_display.h"
#include "core/quick_extract/quick_rar_worker.h"
#include "core/quick_extract/quick_zip_worker.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "settings/window_placement.h"

#include <cstdlib>
#include <ctime>
#include <tuple>
#include <utility>

namespace quillon::app {

namespace {

constexpr UINT_PTR kProgressTimer = 1;
constexpr UINT kProgressTimerMs = 5;
constexpr UINT_PTR kClockTimer = 2;
constexpr UINT kClockTimerMs = 1000;
constexpr wchar_t kZeroClock[] = L"00:00:00";
// Once the stored passwords are used up the window always asks, whatever
// PasswordPrompt says.
constexpr bool kAskWhenUsedUp = true;

// errors() and cleanupFailures() return references, so the empty answer needs an object that
// outlives the call.
const std::vector<ReportInfo> kNoEntries;

}

// The processing state, its labels shown by this window.
class CQuillonMiniDlg::Extraction : public QuickExtraction {
public:
    // Keeps a reference to the window, which owns this object and so outlives it.
    Extraction(CQuillonMiniDlg& window, const std::string& keyword, std::string archivePath, bool deleteToRecycleBin,
               bool nested)
        : QuickExtraction(keyword, std::move(archivePath), deleteToRecycleBin, nested), window_(window)
    {
    }

    void setArchiveLabel(std::string_view text) override { window_.setArchiveLabel(text); }
    void setFileLabel(std::string_view text) override { window_.setFileLabel(text); }

private:
    CQuillonMiniDlg& window_;
};

CQuillonMiniDlg::CQuillonMiniDlg(std::string keyword, std::string listFile, StatusShown statusShown)
    : keyword_(std::move(keyword)), listFile_(std::move(listFile)), statusShown_(std::move(statusShown))
{
    // Registered names give message numbers that are unique in the session, so they cannot clash
    // with the dialog's own messages. They are known only at run time, which is why onMessage()
    // compares them with if and not in its switch.
    msgMiniStart_ = RegisterWindowMessageW(L"{21C856BC-1C11-4E08-B282-A15AA082761B}");
    msgMiniDone_ = RegisterWindowMessageW(L"{B953B25D-E00E-4492-814A-6F2065A94482}");
    msgMiniNeedPassword_ = RegisterWindowMessageW(L"{00DC9493-44F5-4722-BBCD-68936A0D8CF2}");
    TaskbarProgress::buttonCreatedMessage();
}

CQuillonMiniDlg::~CQuillonMiniDlg()
{
    // Comes first because the worker holds a bare pointer to extraction_.
    worker_.join();
    if (boldFont_)
        DeleteObject(boldFont_);
}

bool CQuillonMiniDlg::run()
{
    return runModal(nullptr, IDD_QUICK_EXTRACT) == IDOK;
}

const std::vector<ReportInfo>& CQuillonMiniDlg::errors() const
{
    // The extraction exists only from onInit() on; before that, or if the dialog could not be
    // created, the list is empty.
    return extraction_ ? extraction_->errors() : kNoEntries;
}

const std::vector<ReportInfo>& CQuillonMiniDlg::cleanupFailures() const
{
    return extraction_ ? extraction_->cleanupFailures() : kNoEntries;
}

void CQuillonMiniDlg::setArchiveLabel(std::string_view text)
{
    // Setting the text from the worker sends a message to the window thread and waits for it to be
    // handled. The window thread must therefore not wait for the worker while the worker may still
    // set a label.
    SetDlgItemTextW(hwnd_, IDC_QX_ARCHIVE, platform::toWide(text).c_str());
}

void CQuillonMiniDlg::setFileLabel(std::string_view text)
{
    SetDlgItemTextW(hwnd_, IDC_QX_FILE, platform::toWide(text).c_str());
}

bool CQuillonMiniDlg::onInit()
{
    setIcons();
    settings_ = settings::LoadQuickExtractSettings(platform::userRegistry());
    std::vector<std::string> paths;
    const bool read = ReadListFile(listFile_, false, [this](const std::string& text) {
        MessageBoxes::instance().show(hwnd_, text, "Quillon", MB_OK | MB_ICONERROR);
    }, paths);
    // Only the first path is extracted.
    std::string archive = read && !paths.empty() ? paths.front() : std::string();
    // Made even for an empty path, because onCommand(), onDone() and the result lists all use it.
    extraction_ = std::make_unique<Extraction>(*this, keyword_, archive, settings_.DeleteToRecycleBin != 0,
                                               settings_.Nested != 0);
    fileBar_.attach(item(IDC_QX_FILE_BAR));
    archiveBar_.attach(item(IDC_QX_ARCHIVE_BAR));
    if (archive.empty()) {
        // With nothing to extract the window takes the normal way out: onDone() sees the request
        // and closes with IDCANCEL, so run() returns false. Posting lets the dialog finish its
        // initialisation first.
        extraction_->requestCancel();
        PostMessageW(hwnd_, msgMiniDone_, 0, 0);
        return true;
    }
    // A RAR set's label names each volume as the worker opens it. The
    // caption beside the label already says "Archive".
    if (extraction_->mode() == QuickExtractMode::Zip)
        setArchiveLabel(archive);
    chooseColours();
    RestorePlacement(hwnd_, settings::windowpos::kQuickExtractWindow);
    makeStatusBold();
    // Posted so that the worker starts only after onInit() has returned and messages are being
    // handled.
    PostMessageW(hwnd_, msgMiniStart_, 0, 0);
    return true;
}

void CQuillonMiniDlg::setIcons()
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const auto& [which, width, height] : {std::tuple{ICON_BIG, SM_CXICON, SM_CYICON},
                                               std::tuple{ICON_SMALL, SM_CXSMICON, SM_CYSMICON}}) {
        // LR_SHARED leaves the icon to the system, so it must not be destroyed here.
        HANDLE icon = LoadImageW(instance, MAKEINTRESOURCEW(IDI_APPLICATION_ICON), IMAGE_ICON,
                                 GetSystemMetrics(width), GetSystemMetrics(height), LR_SHARED);
        SendMessageW(hwnd_, WM_SETICON, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(icon));
    }
}

void CQuillonMiniDlg::makeStatusBold()
{
    LOGFONTW font{};
    HFONT dialogFont = reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0));
    // Without a font to copy, the status line just keeps its normal weight.
    if (!dialogFont || !GetObjectW(dialogFont, sizeof(font), &font))
        return;
    font.lfWeight = FW_BOLD;
    boldFont_ = CreateFontIndirectW(&font);
    // The control does not take ownership of the font, so boldFont_ is kept until the destructor
    // deletes it.
    SendMessageW(item(IDC_QX_STATUS), WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_), FALSE);
}

void CQuillonMiniDlg::chooseColours()
{
    // Seeded with the time in seconds, so two windows opened within the same second start from the
    // same numbers.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    const QuickExtractColours colours =
        DrawQuickExtractColours([] { return std::rand(); }, settings_.RandomProgressColor != 0);
    fileBar_.setColours(colours.file.bar, colours.file.text);
    archiveBar_.setColours(colours.archive.bar, colours.archive.text);
}

void CQuillonMiniDlg::setStatus(const std::string& text)
{
    SetDlgItemTextW(hwnd_, IDC_QX_STATUS, platform::toWide(text).c_str());
    // An empty text only clears the line and is not passed on; resetDisplay() and onDone() use it
    // that way.
    if (statusShown_ && !text.empty())
        statusShown_(text);
}

void CQuillonMiniDlg::onStart()
{
    SetTimer(hwnd_, kProgressTimer, kProgressTimerMs, nullptr);
    SetTimer(hwnd_, kClockTimer, kClockTimerMs, nullptr);
    // The lambda copies the pointer, the window handle and the message numbers, so the worker
    // thread reads no members of the dialog. It posts exactly one message per attempt, after its
    // work is over, and the next attempt starts only in answer to that message.
    worker_.start([extraction = extraction_.get(), window = hwnd_, done = msgMiniDone_,
                   needPassword = msgMiniNeedPassword_] {
        const QuickExtractEnd end = extraction->mode() == QuickExtractMode::Zip ? RunQuickZipWorker(*extraction)
                                                                                : RunQuickRarWorker(*extraction);
        // Nested archives are looked for only after a full success, and still on the worker
        // thread, so the window stays responsive.
        if (end == QuickExtractEnd::Done)
            extraction->findNested();
        PostMessageW(window, end == QuickExtractEnd::NeedPassword ? needPassword : done, 0, 0);
    });
}

void CQuillonMiniDlg::onProgressTick()
{
    const QuickExtractProgress& progress = std::as_const(*extraction_).progress();
    // No value leaves the bar as it is.
    if (const std::optional<int> file = BarPercent(progress.fileDone, progress.fileSize))
        fileBar_.setValue(*file);
    const std::optional<int> archive = BarPercent(progress.archiveDone, progress.archiveTotal);
    // setValue() would ignore an equal value by itself; this return also spares the taskbar button
    // a call every 5 ms.
    if (!archive || *archive == archiveBar_.value())
        return;
    archiveBar_.setValue(*archive);
    if (settings_.ProgressOnTaskbarButton)
        taskbar_.show(hwnd_, *archive);
}

void CQuillonMiniDlg::onClockTick()
{
    // Counts ticks and does not read a clock, so time is lost whenever the window thread is too
    // busy to get its timer message.
    ++elapsedSeconds_;
    SetDlgItemTextW(hwnd_, IDC_QX_ELAPSED, platform::toWide(ClockText(elapsedSeconds_)).c_str());
    const QuickExtractProgress& progress = std::as_const(*extraction_).progress();
    if (const std::optional<std::uint64_t> left = SecondsLeft(progress.archiveDone, progress.archiveTotal, elapsedSeconds_))
        SetDlgItemTextW(hwnd_, IDC_QX_LEFT, platform::toWide(ClockText(*left)).c_str());
}

void CQuillonMiniDlg::stopTimers()
{
    KillTimer(hwnd_, kProgressTimer);
    KillTimer(hwnd_, kClockTimer);
}

// Each attempt starts from nothing: timers off, clock, bars and counters at zero.
void CQuillonMiniDlg::resetDisplay()
{
    // Callers get here only after the worker has posted its last message, so the counters below
    // can be cleared without the worker writing to them. The timers go first, so that no tick
    // shows old values in between.
    stopTimers();
    SetDlgItemTextW(hwnd_, IDC_QX_ELAPSED, kZeroClock);
    SetDlgItemTextW(hwnd_, IDC_QX_LEFT, kZeroClock);
    setStatus("");
    fileBar_.setValue(0);
    archiveBar_.setValue(0);
    if (settings_.ProgressOnTaskbarButton)
        taskbar_.show(hwnd_, 0);
    QuickExtractProgress& progress = extraction_->progress();
    progress.fileDone = 0;
    progress.fileSize = 0;
    progress.archiveDone = 0;
    progress.archiveTotal = 0;
    elapsedSeconds_ = 0;
}

// The stored passwords in their order, then the user's answers until Cancel.
void CQuillonMiniDlg::onNeedPassword()
{
    // Comes before the step is chosen because it also clears the status line, which the
    // stored-password branch then sets.
    resetDisplay();
    const PasswordStep step = passwordAttempts_.next(settings_.passwords, kAskWhenUsedUp);
    if (step.kind == PasswordStep::Kind::Stored) {
        // Set before the start message is posted, as the next worker run reads it. If this
        // password fails too, the worker's message leads back here for the next step.
        extraction_->password = step.password;
        setStatus(TryingPasswordText(step.position));
        PostMessageW(hwnd_, msgMiniStart_, 0, 0);
        return;
    }
    // askedBefore() is read before asked() notes this question, so the request describes only
    // earlier ones.
    const PasswordDialogRequest request{extraction_->archivePath(), passwordAttempts_.askedBefore(),
                                        extraction_->mode() == QuickExtractMode::Zip};
    std::optional<std::string> typed = PasswordPrompts::instance().ask(hwnd_, request);
    passwordAttempts_.asked();
    if (!typed) {
        // Refusing to answer counts as Cancel and ends through onDone(), like the button.
        extraction_->requestCancel();
        PostMessageW(hwnd_, msgMiniDone_, 0, 0);
        return;
    }
    extraction_->password = std::move(*typed);
    PostMessageW(hwnd_, msgMiniStart_, 0, 0);
}

void CQuillonMiniDlg::onDone()
{
    stopTimers();
    // Tested first, so a cancelled run starts no nested archive and never reaches
    // FinishQuickExtraction().
    if (extraction_->cancelRequested()) {
        close(IDCANCEL);
        return;
    }
    // A nested archive goes through the same window and extraction object as a new attempt. Its
    // passwords start again from the beginning, since those used for the outer archive say nothing
    // about this one.
    if (extraction_->startNextNested()) {
        resetDisplay();
        passwordAttempts_.restart();
        // Has to follow resetDisplay(), which empties the status line.
        setStatus(nested::kExtractingText + extraction_->nestedArchive());
        if (extraction_->mode() == QuickExtractMode::Zip)
            setArchiveLabel(extraction_->archivePath());
        PostMessageW(hwnd_, msgMiniStart_, 0, 0);
        return;
    }
    setStatus("");
    SetDlgItemTextW(hwnd_, IDC_QX_LEFT, kZeroClock);
    // The timers are already off, so the last tick may have left the bars short of the end.
    fileBar_.setValue(100);
    archiveBar_.setValue(100);
    close(FinishQuickExtraction(*extraction_) == QuickExtractClose::Ok ? IDOK : IDCANCEL);
}

// Cancel only asks the worker to stop; its last message closes the window.
bool CQuillonMiniDlg::onCommand(int id, int, HWND)
{
    if (id != IDCANCEL)
        return false;
    // The window stays open until the worker reacts, so the extraction object is not pulled away
    // under it.
    extraction_->requestCancel();
    return true;
}

std::optional<INT_PTR> CQuillonMiniDlg::onMessage(UINT message, WPARAM wParam, LPARAM)
{
    if (message == msgMiniStart_) {
        onStart();
        return 0;
    }
    if (message == msgMiniDone_) {
        onDone();
        return 0;
    }
    if (message == msgMiniNeedPassword_) {
        onNeedPassword();
        return 0;
    }
    if (message == TaskbarProgress::buttonCreatedMessage()) {
        // Can happen more than once, as the taskbar announces its buttons again after it restarts.
        taskbar_.connect();
        return 0;
    }
    switch (message) {
    case WM_TIMER:
        if (wParam == kProgressTimer)
            onProgressTick();
        else if (wParam == kClockTimer)
            onClockTick();
        return 0;
    case WM_DESTROY:
        // Saved here because the window and its position still exist at this point.
        SavePlacement(hwnd_, settings::windowpos::kQuickExtractWindow);
        return std::nullopt;
    default: return std::nullopt;
    }
}

}
