/*
 * Turns the text fields of a program state into dialog records that tests can query, and waits on
 * those records. DialogsOf does the parsing, and both waits run it afresh on each state they are
 * handed, so nothing is cached between checks. OverlappingControls and SaveDialogPicture work on a
 * live window handle instead and use no parsed state.
 */
#include "dialog_state.h"

namespace quillon::test {

HWND DialogsState::active(const std::string& caption) const
{
    for (const Dialog& dialog : dialogs) {
        // A matching caption is not enough: a dialog reported as disabled, as an owner is while
        // its modal child is open, is passed over.
        if (dialog.enabled && dialog.caption == caption)
            return dialog.window;
    }
    return nullptr;
}

// The pointer leads into `controls`, so it is good only while this object lives and that vector is
// unchanged. Null when no control has the number.
const DialogControl* DialogsState::control(int id) const
{
    for (const DialogControl& found : controls) {
        if (found.id == id)
            return &found;
    }
    return nullptr;
}

// An empty result means either that nothing is selected or that the selected item has no text.
std::string DialogsState::selectedTreeItem() const
{
    for (const auto& [selected, text] : treeItems) {
        if (selected)
            return text;
    }
    return {};
}

std::string DialogsState::clipped() const
{
    std::string names;
    for (const DialogControl& control : controls) {
        if (!control.fits)
            names += " " + std::to_string(control.id) + " \"" + control.text + "\"";
    }
    return names;
}

std::string OverlappingControls(HWND window)
{
    struct Placed {
        int id;
        RECT rect;
    };
    std::vector<Placed> placed;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        RECT rect{};
        GetWindowRect(child, &rect);
        // The rectangle comes in screen coordinates; its two corners are mapped as two points so
        // that it compares with the client area.
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
        placed.push_back({GetDlgCtrlID(child), rect});
    }
    RECT client{};
    GetClientRect(window, &client);
    std::string faults;
    for (size_t i = 0; i < placed.size(); ++i) {
        RECT inside{};
        IntersectRect(&inside, &placed[i].rect, &client);
        // A control wholly outside gives an empty intersection, which differs from its own
        // rectangle too, so partly and wholly outside are reported alike.
        if (!EqualRect(&inside, &placed[i].rect))
            faults += " " + std::to_string(placed[i].id) + "/outside";
        for (size_t j = i + 1; j < placed.size(); ++j) {
            RECT common{};
            // Right and bottom edges are exclusive: controls spanning 0 to 50 and 50 to 80 touch
            // but do not overlap.
            if (IntersectRect(&common, &placed[i].rect, &placed[j].rect))
                faults += " " + std::to_string(placed[i].id) + "/" + std::to_string(placed[j].id);
        }
    }
    return faults;
}

DialogsState DialogsOf(const ProgramState& state)
{
    DialogsState dialogs;
    for (const std::vector<std::string>& f : state.other) {
        // Each size check covers the highest index its branch reads; a shorter record is skipped,
        // while a number that does not parse throws.
        if (f[0] == "dialog" && f.size() > 3)
            dialogs.dialogs.push_back({reinterpret_cast<HWND>(std::stoull(f[1])), f[2] == "1", f[3]});
        else if (f[0] == "control" && f.size() > 6)
            dialogs.controls.push_back({std::stoi(f[1]), f[2], f[3] == "1", f[4] == "1", f[5] == "1", f[6] == "1",
                                        f.size() > 7 ? f[7] : std::string()});
        else if (f[0] == "listline" && f.size() > 2)
            dialogs.listLines.emplace_back(f.begin() + 2, f.end());
        else if (f[0] == "treeitem" && f.size() > 3)
            dialogs.treeItems.emplace_back(f[2] == "1", f[3]);
        else if (f[0] == "options" && f.size() > 2) {
            dialogs.rememberedPage = std::stoi(f[1]);
            dialogs.tooltipsActive = f[2] == "1";
            dialogs.helpTopic = f.size() > 3 ? f[3] : std::string();
        }
    }
    return dialogs;
}

std::string Shown(const std::string& text)
{
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The character after "&" is copied unchecked, so "A && &B" gives "A & B"; a trailing "&"
        // has no successor and stays.
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

HWND WaitForDialog(const QuillonSession& quillon, const std::string& caption, DWORD timeoutMs)
{
    HWND found = nullptr;
    // The assignment inside the condition keeps the handle from the last state checked, so a
    // time-out leaves null.
    quillon.waitUntil([&](const ProgramState& state) { return (found = DialogsOf(state).active(caption)) != nullptr; },
                      timeoutMs);
    return found;
}

bool WaitForNoDialog(const QuillonSession& quillon, DWORD timeoutMs)
{
    return quillon.waitUntil([](const ProgramState& state) { return DialogsOf(state).dialogs.empty(); }, timeoutMs);
}

bool SaveDialogPicture(HWND dialog, const std::string& file)
{
    SetForegroundWindow(dialog);
    // Painted before it returns: the window's thread is sent the paint messages.
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return SaveWindowPicture(dialog, file);
}

}
