#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace quillon::app {

// The program's message boxes. Under test control they are not shown (a
// modal box would stop a headless run): the text is recorded and the box
// answers as told.
struct MessageRecord {
    std::string caption;
    std::string text;
};

class MessageBoxes {
public:
    static MessageBoxes& instance();

    // MB_* flags; returns IDOK, IDYES, IDNO…
    int show(HWND owner, const std::string& text, const std::string& caption, UINT flags);
    // With the "Do not show this message again" box; its state is returned through `dontShowAgain`.
    void showWithOptOut(HWND owner, const std::string& text, const std::string& caption, bool warning,
                        bool& dontShowAgain);

    void recordOnly(int answer)
    {
        recordOnly_ = true;
        answer_ = answer;
    }
    void setAnswer(int answer);
    // The next question waits, its messages running as under a real box,
    // until an answer is set: what happens while the user reads it.
    void holdNextQuestion() { holding_ = true; }
    const std::vector<MessageRecord>& recorded() const { return recorded_; }

private:
    bool recordOnly_ = false;
    int answer_ = IDNO;
    bool holding_ = false;
    bool answered_ = false;
    std::vector<MessageRecord> recorded_;
};

}
