#pragma once

#include "app/update/version_fetch.h"
#include "settings/settings_record.h"

#include <windows.h>

#include <functional>

namespace quillon::app {

// Tells the user that a newer version exists: the weekly automatic check on
// a worker thread, the manual check of the options, and the offer to open
// the download page. The worker only fetches; what it found is handed to the
// window thread in a posted message, so every question and every change of
// the settings happens there, never beside the window's own message boxes.
class UpdateCheck {
public:
    // `busy`: a row is being processed.
    UpdateCheck(HWND window, settings::SettingsRecord& settings, std::function<bool()> busy);

    // With the main window, after the settings are loaded: one automatic
    // check when `CheckUpdates` is on and the last one is 7 days ago or more.
    void StartUpdateThread();
    // The "Check for update" button: on the window thread, with the wait
    // cursor, ending in a message or the offer.
    void CheckForUpdateNow();
    // Runs CheckForUpdateNow once the window's messages get to it.
    void postCheckNow() const;
    // The question, and the download page opened on Yes.
    void OfferDownload();

    // The worker's result and the posted manual check; false for any other message.
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Checks that have ended, for the test control.
    int automaticChecksDone() const { return automaticChecksDone_; }
    int manualChecksDone() const { return manualChecksDone_; }

private:
    void tellManualResult(const VersionAnswer& answer);

    HWND window_;
    settings::SettingsRecord& settings_;
    std::function<bool()> busy_;
    UINT foundMessage_;
    UINT checkNowMessage_;
    int automaticChecksDone_ = 0;
    int manualChecksDone_ = 0;
};

}
