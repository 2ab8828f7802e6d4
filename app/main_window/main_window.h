#pragma once

#include "app/info_box/info_box.h"
#include "app/job_list/job_list_control.h"
#include "app/main_window/engine_host.h"
#include "app/main_window/window_layout.h"
#include "app/main_window/window_timers.h"
#include "app/menus/list_menus.h"
#include "app/reports/report_windows.h"
#include "app/tray/tray_window.h"
#include "app/win/dialog.h"
#include "app/win/picture_button.h"
#include "app/win/tooltips.h"
#include "core/driver/driver.h"
#include "core/driver/message_queue.h"
#include "core/job_list/job_list.h"
#include "core/launch/launch_request.h"
#include "settings/settings_record.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillon::app {

class DropTarget;
class CPresetsDlg;
class FolderOptionsWindow;
class TestControl;
class UpdateCheck;

// What start-up hands the main window: the raw arguments of a command.
struct StartCommand {
    std::vector<std::string> arguments;
    bool presetStart = false;
};

// The main window: picture buttons, the job list, the process information
// window, and the driver that works through the list.
class MainWindow : public Dialog {
public:
    explicit MainWindow(StartCommand command);
    ~MainWindow() override;

    // Shows the window and runs its messages until it is closed.
    int run();

    // The engine's view of the window (EngineHost calls these).
    void postEngineMessage(EngineMessage message);
    void startWorker(std::function<void()> job) { worker_.start(std::move(job)); }
    void writeInfoLine(std::string_view file, std::string_view text, int kind);
    void beginRun();
    void endRun();
    void focusJobList() { SetFocus(jobList_.hwnd()); }
    // Ends an open extract-to or row menu without a choice.
    void endOpenMenu() { menus_.end(); }
    void showAllInfoLines() { infoBox_.showAll(); }
    void clearInfoLines() { infoBox_.clear(); }
    void startProgressTimer() { timers_.startProgress(); }
    void stopProgressTimer() { timers_.stopProgress(); }
    void restoreAndBringToFront();
    // Out of the tray, when the window is there.
    void restoreFromTray();
    TrayWindow& tray() { return tray_; }
    void closeProgram() { DestroyWindow(hwnd_); }
    void showError(const std::string& text);
    void postAddItemsMessage(int which);
    bool presetLaunchPending() const { return presetStart_; }
    void clearPresetLaunch() { presetStart_ = false; }
    void startProcessing() { driver_.Process(); }

    // What the test control reads and drives.
    JobList& jobList() { return list_; }
    JobListControl& jobListControl() { return jobList_; }
    // A key of the window's key table (main_window_keys.cpp); false when
    // the dialog handles it.
    bool onKey(int virtualKey, bool control);
    InfoBox& infoBox() { return infoBox_; }
    Driver& driver() { return driver_; }
    const ListMenus& menus() const { return menus_; }
    CReportWindows& reports() { return reports_; }
    // Null until the preset manager has been opened once.
    CPresetsDlg* presetManager() { return presetManager_.get(); }
    void addPaths(const std::string& keyword, const std::vector<std::string>& paths);
    void pressButton(int id);
    // The update check, also for the options' "Check for update" button.
    UpdateCheck& updateCheck() { return *updateCheck_; }
    int rememberedOptionsPage() const { return optionsPage_; }
    const std::string& lastHelpTopic() const { return lastHelpTopic_; }
    bool tooltipsActive() const { return tooltips_.active(); }
    // While held, the end of a release check waits: the row keeps showing
    // its check, for a picture. Letting go hands it to the engine.
    void holdReleaseCheckEnd(bool hold);

protected:
    bool onInit() override;
    bool onCommand(int id, int code, HWND control) override;
    std::optional<INT_PTR> onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void onDestroyed() override;

private:
    void registerMessages();
    void loadButtons();
    void createTooltips();
    void takeUpCommand();
    bool onCopyData(const COPYDATASTRUCT& data);
    bool preTranslate(MSG& message);
    void afterListEdit(const RowsChanged& changed);
    void exitRoutine();
    void saveSettings();
    void restorePlacement();
    void savePlacement();
    void setButtonsForRun(bool running);
    void addFromPicker(bool folders);
    void onDoubleClick(int row);
    void showFolderOptions();
    void showPresetManager();
    void showOptions();
    void applyOptions();
    void showHelp(const std::string& topic);
    void showQueuedMessage(int which);
    bool showRestrictedLines() const;
    bool startMinimized() const;

    settings::SettingsRecord settings_;
    JobListControl jobList_;
    JobList list_{settings_, jobList_};
    TrayWindow tray_{list_, settings_};
    InfoBox infoBox_;
    EngineHost host_{*this};
    AddingHost addingHost_{*this};
    Driver driver_{list_, host_};
    WorkerThread worker_;
    WindowLayout layout_;
    WindowTimers timers_;
    Tooltips tooltips_;
    std::array<PictureButton, 11> buttons_;
    std::unique_ptr<DropTarget> dropTarget_;
    std::unique_ptr<FolderOptionsWindow> folderOptions_;
    std::unique_ptr<CPresetsDlg> presetManager_;
    std::unique_ptr<TestControl> testControl_;
    std::unique_ptr<UpdateCheck> updateCheck_;
    ListMenus menus_{list_, settings_};
    CReportWindows reports_{*this};

    std::map<UINT, EngineMessageId> engineMessages_;
    std::map<EngineMessageId, UINT> engineMessageNumbers_;
    bool holdCheckEnd_ = false;
    std::optional<EngineMessage> heldCheckEnd_;
    UINT linesChangedMessage_ = 0;
    UINT addItemsMessage_ = 0;
    UINT passwordNoticeMessage_ = 0;

    std::vector<std::string> rawArguments_;
    LaunchRequest launch_;
    bool commandPending_ = false;
    bool presetStart_ = false;
    int optionsPage_ = 0;
    std::string lastHelpTopic_;
};

}
