/*
 * Runs the main window: it builds the parts in onInit, pumps messages in run and routes each
 * message to the part it belongs to. Paths from the command line, another instance, a drop or the
 * pickers meet in addPaths. The driver and its worker report back through registered messages,
 * which onMessage hands to the driver on the window's thread. While a run is under way the editing
 * buttons are off, and closing waits for the driver to stop.
 */
#include "app/main_window/main_window.h"

#include "app/about/about_window.h"
#include "app/folder_options/folder_options_window.h"
#include "app/help/show_help.h"
#include "app/main_window/drop_target.h"
#include "app/main_window/item_picker.h"
#include "app/test_control/test_control.h"
#include "app/presets/preset_manager_dialog.h"
#include "app/options/options_sheet.h"
#include "app/res/resource.h"
#include "app/update/update_check.h"
#include "app/win/message_box.h"
#include "app/win/saved_placement.h"
#include "core/rows/add_items.h"
#include "core/job_list/list_commands.h"
#include "core/rows/path_names.h"
#include "core/run_list/file_manager.h"
#include "core/tray/tray_texts.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "protocol/commands.h"
#include "settings/settings_store.h"
#include "settings/window_placement.h"

#include <commctrl.h>

#include <ctime>

namespace quillon::app {

namespace {

// One button of the row. The position in kButtons is also its index in buttons_, as loadButtons
// pairs the two.
struct ButtonInfo {
    int id;
    int mouseIcon, normalIcon, disabledIcon;
    const char* tooltip;
};

// Left to right.
constexpr ButtonInfo kButtons[] = {
    {IDC_ADD_FILES, 460, 459, 515, "Add Zip/Rar files to ectract or test"},
    {IDC_ADD_FOLDERS, 458, 457, 516, "Add folders to extract or test"},
    {IDC_EXTRACT_TO, 456, 455, 514, "Set where to extract to"},
    {IDC_RESET, 529, 528, 530, "Reset selected rows"},
    {IDC_REMOVE, 285, 453, 513, "Remove selected rows"},
    {IDC_FOLDER_OPTIONS, 468, 467, 517, "Open the Folder Options dialog"},
    {IDC_PRESETS, 462, 461, 518, "Create and manage Presets"},
    {IDC_OPTIONS, 470, 469, 523, "Open the Options dialog"},
    {IDC_PAUSE, 475, 474, 526, "Paus list\r\nAllows any running process to finish first"},
    {IDC_ABORT, 464, 463, 525, kAbortButtonTip},
    {IDC_PROCESS, 472, 471, 524, kProcessButtonTip},
};

// Buttons that change the list or the settings: off while a run is under way.
constexpr int kEditingButtons[] = {IDC_EXTRACT_TO, IDC_ADD_FILES, IDC_ADD_FOLDERS, IDC_REMOVE,
                                   IDC_FOLDER_OPTIONS, IDC_PRESETS,  IDC_OPTIONS,     IDC_RESET};

// A full-screen program (a film, a game) keeps the front.
bool FullScreenInFront()
{
    HWND front = GetForegroundWindow();
    // The desktop and shell windows fill the screen too and would otherwise count as full-screen
    // programs.
    if (!front || front == GetDesktopWindow() || front == GetShellWindow())
        return false;
    RECT rect{};
    GetWindowRect(front, &rect);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(front, MONITOR_DEFAULTTONEAREST), &monitor);
    // Compared with the whole monitor, not its work area: 0,0,1920,1080 on a monitor of that size
    // is full screen, while a window that stops at the taskbar is not.
    return EqualRect(&rect, &monitor.rcMonitor) != FALSE;
}


}

MainWindow::MainWindow(StartCommand command)
    : rawArguments_(std::move(command.arguments)), presetStart_(command.presetStart)
{
    // Asked of the member, because the command's own arguments have been moved out.
    commandPending_ = !rawArguments_.empty();
    testControl_ = TestControl::FromEnvironment(*this);
}

// Defined here, where the types held by the unique_ptr members are complete.
MainWindow::~MainWindow() = default;

int MainWindow::run()
{
    // create leads to onInit, so the window is filled and a start command taken up before the loop
    // begins.
    if (!create(nullptr, IDD_MAIN_WINDOW))
        return 1;
    MSG message;
    // GetMessageW gives 0 for WM_QUIT and -1 for an error; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (preTranslate(message))
            continue;
        if (reports_.dialogMessage(message))
            continue;
        // Handles Tab, Enter and Esc for the dialog; the last two arrive in onCommand as IDOK and
        // IDCANCEL. A message it used must not be dispatched again.
        if (hwnd_ && IsDialogMessageW(hwnd_, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

void MainWindow::holdReleaseCheckEnd(bool hold)
{
    // The flag changes before the kept message is posted, so that onMessage passes it to the
    // driver instead of holding it again. Just one message is kept; a later one replaces it.
    holdCheckEnd_ = hold;
    if (!hold && heldCheckEnd_) {
        postEngineMessage(*heldCheckEnd_);
        heldCheckEnd_.reset();
    }
}

void MainWindow::registerMessages()
{
    for (EngineMessageId id : {EngineMessageId::StartRow, EngineMessageId::Examined, EngineMessageId::RunItem,
                               EngineMessageId::ItemDone, EngineMessageId::RowDone, EngineMessageId::RowStatus,
                               EngineMessageId::ListDone, EngineMessageId::NeedPassword, EngineMessageId::Checked}) {
        // The system hands out these numbers at run time, so two maps are needed: number to id for
        // receiving, id to number for posting.
        const UINT number = RegisterWindowMessageW(platform::toWide(RegisteredName(id)).c_str());
        engineMessages_[number] = id;
        engineMessageNumbers_[id] = number;
    }
    linesChangedMessage_ = RegisterWindowMessageW(L"Quillon.InfoLinesChanged");
    addItemsMessage_ = RegisterWindowMessageW(L"Quillon.AddItemsMessage");
    passwordNoticeMessage_ = RegisterWindowMessageW(L"Quillon.PasswordListNotice");
}

bool MainWindow::onInit()
{
    // Comes first, since the steps below already use the numbers, for instance the password notice
    // and the info box.
    registerMessages();
    timers_.attach(hwnd_, [this] { return driver_.ProgressTick(); });
    // With FALSE this returns the window's own copy of the system menu, which may be changed.
    HMENU systemMenu = GetSystemMenu(hwnd_, FALSE);
    AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(systemMenu, MF_STRING, IDM_HELP, L"Help              (F1)");
    AppendMenuW(systemMenu, MF_STRING, IDM_ABOUT, L"About Quillon...");

    // Must precede the parts below, which take column widths, tray behaviour, tooltips and the
    // info box height from the settings.
    settings::LoadAllSettings(platform::userRegistry(), settings_, [](const std::string& path) { return IsFolder(path); });
    // Told once, after the window is up, so that a preset start is not held.
    if (!settings_.unreadablePasswords.empty())
        PostMessageW(hwnd_, passwordNoticeMessage_, 0, 0);

    SetWindowTextW(hwnd_, L"Quillon 2.0");
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    HINSTANCE instance = GetModuleHandleW(nullptr);
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_APPLICATION_ICON), IMAGE_ICON,
                                                     GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0)));
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_APPLICATION_ICON), IMAGE_ICON,
                                                     GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0)));

    // Attached before the tray and the menus' first use, as the tray borrows the list's status
    // images.
    jobList_.attach(item(IDC_JOB_LIST), list_, driver_.progressColours(), settings_);
    menus_.attach(hwnd_, item(IDC_JOB_LIST), [this] { infoBox_.clear(); },
                  [this](const RowsChanged& changed) { afterListEdit(changed); });
    reports_.create();
    menus_.attachReports(reports_);
    tray_.attach(hwnd_, jobList_.statusImages(),
                 {[this] { restoreFromTray(); }, [this] { exitRoutine(); }, [this](int id) { pressButton(id); }});
    tray_.icon().setMinimizeToTray(settings_.MinimizeToTray != 0);
    // Mode 2 starts in the tray, mode 1 minimised (see startMinimized). This is set before the
    // window is first shown.
    if (presetStart_ && settings_.PresetsStartAtonce && settings_.PresetsStartMode == 2)
        tray_.icon().setHiddenStart();
    // OLE keeps calling this object until RevokeDragDrop in WM_DESTROY, so it has to live that
    // long.
    dropTarget_ = std::make_unique<DropTarget>(*this, item(IDC_JOB_LIST));
    RegisterDragDrop(hwnd_, dropTarget_.get());
    updateCheck_ = std::make_unique<UpdateCheck>(hwnd_, settings_, [this] { return driver_.busy(); });
    updateCheck_->StartUpdateThread();

    loadButtons();
    jobList_.createColumns(ColumnWidths(settings_.ColumnSize));
    infoBox_.attach(item(IDC_INFO_BOX), linesChangedMessage_, [this] { return showRestrictedLines(); });
    createTooltips();
    std::vector<HWND> buttonWindows;
    for (const ButtonInfo& button : kButtons)
        buttonWindows.push_back(item(button.id));
    layout_.attach(hwnd_, item(IDC_JOB_LIST), item(IDC_INFO_BOX), buttonWindows, settings_.InfoBoxHeight);

    if (settings_.ShowWelcomeMessages && !presetStart_)
        driver_.AddInfoLine("Welcome to Quillon. Press F1 for help.", kInfoInformation);

    SetWindowLongPtrW(hwnd_, GWL_STYLE, GetWindowLongPtrW(hwnd_, GWL_STYLE) | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    // SetWindowPlacement can show the window itself, so ShowWindow follows only if it is still
    // invisible, for example when no placement was saved.
    restorePlacement();
    if (!IsWindowVisible(hwnd_))
        ShowWindow(hwnd_, startMinimized() ? SW_SHOWMINNOACTIVE : SW_SHOW);
    // Last, because adding rows writes to the list, the info box and the tray, which must all be
    // attached.
    takeUpCommand();
    return true;
}

void MainWindow::loadButtons()
{
    // buttons_ needs room for every entry of kButtons.
    for (std::size_t i = 0; i < std::size(kButtons); ++i)
        buttons_[i].attach(item(kButtons[i].id), kButtons[i].mouseIcon, kButtons[i].normalIcon, kButtons[i].disabledIcon);
}

void MainWindow::createTooltips()
{
    tooltips_.create(hwnd_, 400, 5000);
    for (const ButtonInfo& button : kButtons)
        tooltips_.add(item(button.id), button.tooltip);
    tooltips_.add(item(IDC_EXTRACT_TO), "Set where to extract to for selected rows");
    tooltips_.activate(settings_.ShowTooltips != 0);
}

void MainWindow::takeUpCommand()
{
    if (!commandPending_)
        return;
    // The second argument tells whether the driver is busy, as in onCopyData; at the start it is
    // not.
    launch_.Parse(rawArguments_, false, [this](const std::string& text) { showError(text); });
    if (!launch_.keyword.empty() && !launch_.paths.empty())
        addPaths(launch_.keyword, launch_.paths);
    // Cleared whatever Parse made of the arguments, so a bad command line is not tried again.
    commandPending_ = false;
}

void MainWindow::addPaths(const std::string& keyword, const std::vector<std::string>& paths)
{
    ItemBatch batch{keyword, paths};
    // Adding goes through addingHost_, which gives its lines to the driver's filter. The tray is
    // summed up afterwards, when the rows are in the list.
    AddItems(list_, batch, addingHost_);
    tray_.summarize();
}

bool MainWindow::onCopyData(const COPYDATASTRUCT& data)
{
    // Test control, where present, gets the data first; what it does not accept is a command line
    // from another instance.
    if (testControl_ && testControl_->accepts(data))
        return testControl_->handle(data);
    const auto* bytes = static_cast<const char*>(data.lpData);
    // Copied, because the sender's buffer is valid only during this message. The length stops at
    // the first null or at cbData: six bytes holding "ab" and a null give "ab", six without a null
    // give all six.
    std::string text = bytes ? std::string(bytes, strnlen(bytes, data.cbData)) : std::string();
    if (text.empty())
        return true;
    rawArguments_ = SplitAtStars(text);
    // Read once, so that parsing and the decision to come to the front rest on the same answer.
    const bool busy = driver_.busy();
    const bool parsed = launch_.Parse(rawArguments_, busy, [this](const std::string& text) { showError(text); });
    // The sender gets FALSE for a command that was not taken, but TRUE for an empty one.
    if (!parsed)
        return false;
    if (!launch_.keyword.empty() && !launch_.paths.empty()) {
        if (!busy)
            restoreAndBringToFront();
        addPaths(launch_.keyword, launch_.paths);
    }
    return true;
}

// A preset start minimised; one that stays in the tray never shows at all.
bool MainWindow::startMinimized() const
{
    return presetStart_ && settings_.PresetsStartAtonce && settings_.PresetsStartMode == 1;
}

void MainWindow::restoreFromTray()
{
    // Once the window has really come back it counts as an ordinary start, and startMinimized
    // turns false.
    if (tray_.restoreWindow())
        presetStart_ = false;
}

void MainWindow::restoreAndBringToFront()
{
    restoreFromTray();
    if (!IsWindowVisible(hwnd_))
        ShowWindow(hwnd_, SW_SHOW);
    // Left before SW_RESTORE, so a minimised window stays minimised behind a full-screen program.
    if (GetForegroundWindow() == hwnd_ || FullScreenInFront())
        return;
    if (IsIconic(hwnd_))
        ShowWindow(hwnd_, SW_RESTORE);
    SetForegroundWindow(hwnd_);
}

void MainWindow::postEngineMessage(EngineMessage message)
{
    // Posting never waits for the window's thread, so workers may call this. onMessage casts both
    // values back to int, so -1 survives the trip. An id missing from registerMessages makes at()
    // throw.
    PostMessageW(hwnd_, engineMessageNumbers_.at(message.id), static_cast<WPARAM>(message.wParam),
                 static_cast<LPARAM>(message.lParam));
}

bool MainWindow::showRestrictedLines() const
{
    // Depends on the driver being busy, so the answer changes when a run ends; the info box asks
    // through the callback given in onInit.
    return settings_.InfoBoxShowLevel == kInfoLevelSmart && driver_.restricted() && driver_.busy();
}

void MainWindow::writeInfoLine(std::string_view file, std::string_view text, int kind)
{
    // The flag is fixed when the line is written and, unlike showRestrictedLines, does not ask
    // whether the driver is busy.
    infoBox_.add(file, text, kind, settings_.InfoBoxShowLevel == kInfoLevelSmart && driver_.restricted());
}

void MainWindow::setButtonsForRun(bool running)
{
    // Process is in neither group and keeps its state. Pause, switched off by its own click, comes
    // on again with the next run.
    for (int id : kEditingButtons)
        EnableWindow(item(id), running ? FALSE : TRUE);
    EnableWindow(item(IDC_ABORT), running ? TRUE : FALSE);
    EnableWindow(item(IDC_PAUSE), running ? TRUE : FALSE);
}

void MainWindow::beginRun()
{
    setButtonsForRun(true);
    jobList_.setRunning(true);
    // Marks left by the previous run are cleared before this one begins.
    for (int i = 0; i < list_.rowCount(); ++i)
        list_.rowAt(i)->inRun = false;
    InvalidateRect(jobList_.hwnd(), nullptr, FALSE);
}

void MainWindow::endRun()
{
    // A menu opened during the run is closed before buttons and list change to idle.
    menus_.end();
    setButtonsForRun(false);
    jobList_.setRunning(false);
    InvalidateRect(jobList_.hwnd(), nullptr, FALSE);
}

void MainWindow::showError(const std::string& text)
{
    MessageBoxes::instance().show(hwnd_, text, "Quillon", MB_OK | MB_ICONERROR);
}

void MainWindow::postAddItemsMessage(int which)
{
    // Posted, so that the box opens from the message loop and not inside the call that adds rows.
    PostMessageW(hwnd_, addItemsMessage_, static_cast<WPARAM>(which), 0);
}

// Shown only while the list is idle; dropped otherwise.
void MainWindow::showQueuedMessage(int which)
{
    if (driver_.busy())
        return;
    bool dontShowAgain = false;
    // The opt-out changes only the settings in memory; saveSettings writes them later.
    if (which == 1 && settings_.WrongTypesShowMessage) {
        MessageBoxes::instance().showWithOptOut(hwnd_, kWrongTypesMessage, "Error",
                                                false, dontShowAgain);
        if (dontShowAgain)
            settings_.WrongTypesShowMessage = 0;
    } else if (which == 2 && settings_.SameRarSetShowMessage) {
        MessageBoxes::instance().showWithOptOut(
            hwnd_, kSameSetMessage, "Information", true, dontShowAgain);
        if (dontShowAgain)
            settings_.SameRarSetShowMessage = 0;
    }
}

void MainWindow::pressButton(int id)
{
    // Used by the tray, so a command whose button is off during a run does nothing there either.
    if (IsWindowEnabled(item(id)))
        onCommand(id, BN_CLICKED, item(id));
}

void MainWindow::addFromPicker(bool folders)
{
    const std::vector<std::string> paths = folders ? PickFolders(hwnd_) : PickArchives(hwnd_);
    if (!paths.empty())
        addPaths(kKeywordAddButtons, paths);
}

void MainWindow::showFolderOptions()
{
    // Made at first use and kept, so exitRoutine has to allow for null.
    if (!folderOptions_)
        folderOptions_ = std::make_unique<FolderOptionsWindow>(settings_, [this] {
            InvalidateRect(jobList_.hwnd(), nullptr, FALSE);
        });
    folderOptions_->show(hwnd_);
}

void MainWindow::showPresetManager()
{
    if (!presetManager_)
        presetManager_ = std::make_unique<CPresetsDlg>(settings_, list_);
    // Runs when the manager reports a change: presets are saved at once instead of waiting for the
    // program's end.
    presetManager_->show(hwnd_, jobList_.statusImages(), [this] {
        InvalidateRect(jobList_.hwnd(), nullptr, FALSE);
        settings::SavePresets(platform::userRegistry(), settings_.presets);
    });
}

// The list is redrawn however the sheet ends: its pages change the record in
// place, the password list even when the sheet is cancelled.
void MainWindow::showOptions()
{
    if (!list_.idle())
        return;
    OptionsSheet sheet({settings_, optionsPage_, [this] { applyOptions(); }, [this] { saveSettings(); },
                        [this](const std::string& topic) { showHelp(topic); }, [this] { updateCheck_->CheckForUpdateNow(); }});
    sheet.show(hwnd_);
    InvalidateRect(jobList_.hwnd(), nullptr, FALSE);
}

void MainWindow::applyOptions()
{
    // These parts hold their own copy of the switch, so a changed option has to be pushed to each
    // of them.
    tooltips_.activate(settings_.ShowTooltips != 0);
    jobList_.activateHeaderTips(settings_.ShowTooltips != 0);
    reports_.activateTooltips(settings_.ShowTooltips != 0);
    tray_.icon().setMinimizeToTray(settings_.MinimizeToTray != 0);
}

void MainWindow::showHelp(const std::string& topic)
{
    lastHelpTopic_ = topic;
    // The active window becomes the owner, since the request comes from the options sheet and not
    // from the main window beneath it.
    ShowHelp(GetActiveWindow(), topic);
}

bool MainWindow::onCommand(int id, int code, HWND)
{
    // Clicks and menu entries carry code 0, accelerator keys 1; other notifications of the
    // controls are left alone.
    if (code != BN_CLICKED && code != 0 && code != 1)
        return false;
    switch (id) {
    case IDC_ADD_FILES: addFromPicker(false); return true;
    case IDC_ADD_FOLDERS: addFromPicker(true); return true;
    case IDC_EXTRACT_TO:
        if (list_.idle())
            menus_.showExtractToMenu();
        return true;
    case IDC_RESET:
        if (list_.idle()) {
            afterListEdit(RunListCommand(ListCommand::ResetButton, list_));
            InvalidateRect(jobList_.hwnd(), nullptr, FALSE);
        }
        return true;
    case IDC_REMOVE:
        if (list_.idle())
            afterListEdit(RunListCommand(ListCommand::RemoveButton, list_));
        return true;
    case IDC_FOLDER_OPTIONS: showFolderOptions(); return true;
    case IDC_PRESETS: showPresetManager(); return true;
    case IDC_OPTIONS: showOptions(); return true;
    case IDC_PAUSE:
        // One press per run: the button stays off until setButtonsForRun switches it again.
        EnableWindow(item(IDC_PAUSE), FALSE);
        driver_.Pause();
        return true;
    case IDC_ABORT:
        driver_.Abort();
        return true;
    case IDC_PROCESS: driver_.Process(); return true;
    // Esc closes the program only while the list is idle; during a run it is swallowed, whereas
    // WM_CLOSE asks the user.
    case IDCANCEL:
        if (list_.idle())
            exitRoutine();
        return true;
    // Enter is swallowed, or it would reach the default handling.
    case IDOK: return true;
    default: return false;
    }
}

// Ends in one of three ways: preset dialogs are closed and the close is posted again, an idle
// window is destroyed at once, or a running one is left standing until the driver has stopped.
void MainWindow::exitRoutine()
{
    CloseAboutWindow();
    if (folderOptions_)
        folderOptions_->hide();
    // The modal loops of the preset dialogs run below this call: they end
    // first, and the close comes again once they have returned.
    if (presetManager_ && presetManager_->isOpen()) {
        presetManager_->end();
        PostMessageW(hwnd_, WM_CLOSE, 0, 0);
        return;
    }
    if (list_.idle()) {
        tray_.icon().removeAtExit();
        saveSettings();
        DestroyWindow(hwnd_);
        return;
    }
    if (MessageBoxes::instance().show(hwnd_, "The application is running.\r\n Are you sure you want to exit?", "Quillon",
                                      MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // From here the exit is decided. The window is not destroyed yet, because the worker still
    // posts to it; the driver is asked to close the program once it has stopped.
    tray_.icon().removeAtExit();
    saveSettings();
    driver_.Abort();
    driver_.CloseWhenStopped();
}

void MainWindow::saveSettings()
{
    settings::MainWindowLayout layout;
    for (int width : jobList_.columnWidths())
        layout.columnWidths.push_back(width);
    // The window's own position is not part of this; savePlacement stores it in WM_DESTROY.
    layout.infoBoxClientHeight = layout_.infoBoxHeight();
    settings::SaveAllSettings(platform::userRegistry(), settings_, layout);
}

void MainWindow::restorePlacement()
{
    const std::optional<settings::WindowPlacement> saved =
        settings::LoadWindowPlacement(platform::userRegistry(), settings::windowpos::kMainWindow);
    // The window then keeps the place its dialog template gives it.
    if (!saved)
        return;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    placement.showCmd = static_cast<UINT>(saved->showCmd);
    // A minimised preset start overrides the saved state; the normal rectangle is still set, so
    // restoring brings back the old size.
    if (startMinimized())
        placement.showCmd = SW_SHOWMINIMIZED;
    placement.rcNormalPosition = RECT{saved->left, saved->top, saved->right, saved->bottom};
    SetWindowPlacement(hwnd_, &placement);
}

void MainWindow::savePlacement()
{
    SavePlacement(hwnd_, settings::windowpos::kMainWindow);
}

// A finished row opens its folder; a failed or cleanup-failed one its report.
void MainWindow::onDoubleClick(int row)
{
    CListItem* item = list_.rowAt(row);
    // A double-click beside the rows carries no row, and nothing opens.
    if (!item)
        return;
    if (item->state == StateAllOk)
        OpenFolder(item->EffectiveExtractTo(), false);
    else if (item->state == StateFailed)
        menus_.showErrorReport(row);
    else if (item->state == StateCleanupFailed)
        menus_.showCleanupReport(row);
}

// Rows changed: the tray tip sums them up again, and the badge follows the
// rows actually removed or reset.
void MainWindow::afterListEdit(const RowsChanged& changed)
{
    if (changed.emptied)
        infoBox_.clear();
    host_.updateTraySummary();
    // No value means the edit gives no reason to change the badge, which then stays as it is.
    if (const std::optional<TaskbarOverlay> overlay = OverlayAfterEdit(changed, list_.idle()))
        host_.setTaskbarOverlay(*overlay);
}

// Offers a message to the tray first, then compares it with the registered numbers, and only then
// enters the switch: those numbers are known at run time and cannot be case labels. An empty
// result leaves the message to the default handling.
std::optional<INT_PTR> MainWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (const std::optional<INT_PTR> handled = tray_.onMessage(message, wParam, lParam))
        return handled;
    if (const auto engine = engineMessages_.find(message); engine != engineMessages_.end()) {
        const EngineMessage received{engine->second, static_cast<int>(wParam), static_cast<int>(lParam)};
        // Only the end of a check can be held; holdReleaseCheckEnd posts it again later.
        if (holdCheckEnd_ && received.id == EngineMessageId::Checked)
            heldCheckEnd_ = received;
        else
            driver_.handle(received);
        return 0;
    }
    if (reports_.onMessage(message))
        return 0;
    // Registration gives 0 on failure, and 0 is also WM_NULL; without the second test a failed
    // number would catch that message.
    if (message == linesChangedMessage_ && message != 0) {
        infoBox_.refresh();
        return 0;
    }
    if (message == addItemsMessage_ && message != 0) {
        showQueuedMessage(static_cast<int>(wParam));
        return 0;
    }
    // Messages arrive before onInit has made this object, hence the test for null.
    if (updateCheck_ && updateCheck_->onMessage(message, wParam, lParam))
        return 0;
    if (message == passwordNoticeMessage_ && message != 0) {
        MessageBoxes::instance().show(hwnd_, settings::UnreadablePasswordsNotice(settings_.unreadablePasswords.size()),
                                      "Quillon", MB_OK | MB_ICONWARNING);
        return 0;
    }
    switch (message) {
    case WM_COPYDATA: return onCopyData(*reinterpret_cast<const COPYDATASTRUCT*>(lParam)) ? TRUE : FALSE;
    case protocol::kRestoreMessage: restoreAndBringToFront(); return 0;
    case WM_TIMER: timers_.onTimer(wParam); return 0;
    case WM_SIZE: layout_.resize(); return std::nullopt;
    case WM_GETMINMAXINFO: layout_.limit(*reinterpret_cast<MINMAXINFO*>(lParam)); return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        // The layout takes mouse messages it has a use for; the rest go to the default handling.
        if (layout_.onMouse(message, lParam))
            return 0;
        return std::nullopt;
    case WM_SETCURSOR:
        // TRUE stops the default handling from putting its own cursor back.
        if (reinterpret_cast<HWND>(wParam) == hwnd_ && layout_.onSetCursor())
            return TRUE;
        return std::nullopt;
    case WM_ACTIVATEAPP: jobList_.setActive(wParam != FALSE); return std::nullopt;
    case WM_DRAWITEM: {
        const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        for (const PictureButton& button : buttons_) {
            // Owner-drawn buttons are found by window handle, since the message comes to the
            // parent.
            if (button.hwnd() == draw.hwndItem) {
                button.draw(draw);
                return TRUE;
            }
        }
        return std::nullopt;
    }
    case WM_NOTIFY: {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        if (infoBox_.onNotify(header))
            return 0;
        if (header.hwndFrom == jobList_.hwnd() && (header.code == NM_RCLICK || header.code == NM_RDBLCLK)) {
            // The high bit of GetKeyState means "held down" and makes the value negative.
            menus_.rightClick(reinterpret_cast<const NMITEMACTIVATE&>(header).ptAction, GetKeyState(VK_CONTROL) < 0);
            return TRUE;
        }
        if (header.hwndFrom == jobList_.hwnd() && header.code == NM_DBLCLK) {
            onDoubleClick(reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
            return 0;
        }
        if (const std::optional<LRESULT> result = jobList_.onNotify(header))
            return *result;
        return std::nullopt;
    }
    case WM_SYSCOMMAND:
        // Our own entries are not multiples of 16: their number is compared whole.
        if (wParam == IDM_ABOUT) {
            ShowAbout(hwnd_);
            return 0;
        }
        if (wParam == IDM_HELP) {
            ShowHelp(hwnd_, "");
            return 0;
        }
        return std::nullopt;
    case WM_CONTEXTMENU:
        // -1 stands for the keyboard (menu key or Shift+F10); right clicks with the mouse arrive
        // as NM_RCLICK above.
        if (reinterpret_cast<HWND>(wParam) == jobList_.hwnd() && lParam == -1) {
            menus_.menuKey();
            return 0;
        }
        return std::nullopt;
    case WM_CLOSE: exitRoutine(); return 0;
    // The window and its controls still exist at this point, so the placement can be read and the
    // drop target revoked with a valid handle.
    case WM_DESTROY:
        menus_.end();
        timers_.stopProgress();
        tray_.detach();
        CloseHelpWindows();
        savePlacement();
        RevokeDragDrop(hwnd_);
        return std::nullopt;
    default: return std::nullopt;
    }
}

void MainWindow::onDestroyed()
{
    // The worker is waited for before the loop is told to end, so it cannot use this object while
    // it is being destroyed.
    worker_.join();
    PostQuitMessage(0);
}

}
