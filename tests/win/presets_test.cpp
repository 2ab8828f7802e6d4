// The preset manager and the preset editor in the real program, driven by
// messages posted to their controls: presets are created, refused, renamed,
// moved and deleted, and the registry is read back each time the manager
// has closed and saved them.
#include "dialog_state.h"
#include "quillon_session.h"

#include "platform/registry.h"
#include "settings/settings_store.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quillon::test {
namespace {

namespace fs = std::filesystem;
using settings::CPresets;

constexpr int kPresetsButton = 1054;
constexpr int kNew = 1096, kEdit = 1097, kDelete = 1098, kUp = 1099, kDown = 1100, kList = 1101;
constexpr int kName = 1091, kExtractTo = 1092, kSave = 1089, kCancel = 1090;
constexpr int kKeepFolder = 1082, kKeepSubtitles = 1083, kKeepCovers = 1084, kTest = 1085, kKeepNfo = 1086,
              kKeepSample = 1087, kCleanUp = 1088, kRun = 1093, kShowInExplorer = 1094, kRepair = 1171,
              kNested = 1191;
// The boxes that Test switches off and disables. kTest itself and kRepair are left out, because
// the release check stays usable during a test.
constexpr int kOtherBoxes[] = {kKeepFolder, kKeepSubtitles, kKeepCovers, kKeepNfo, kKeepSample,
                               kCleanUp,    kRun,           kShowInExplorer, kNested};
const wchar_t kManagerTitle[] = L"Create and manage presets";
// SaveAllSettings writes a window layout along with the record, so the tests hand it this fixed
// one.
const settings::MainWindowLayout kLayout{{230, 43, 65, 80, 70, 230}, 92};
const std::string kNoneSelected = "No preset selected";

// Flags are pointers to members, so {&CPresets::Subs, &CPresets::NFO} sets those two fields to 1.
// Fields not named keep their CPresets defaults; a test that expects Repair or Nested off has to
// clear them itself.
CPresets Preset(const std::string& name, const std::string& path, std::initializer_list<int32_t CPresets::*> flags = {})
{
    CPresets preset;
    preset.Name = name;
    preset.OutputPath = path;
    for (int32_t CPresets::*flag : flags)
        preset.*flag = 1;
    return preset;
}

// Stores the presets and the history a session starts with; the caller
// holds the settings and instance locks until its instance has ended.
void StoreSettings(const std::vector<CPresets>& presets, const std::vector<std::string>& history = {})
{
    settings::SettingsRecord settings;
    // The present settings are loaded first and a few fields replaced, so that saving the whole
    // record keeps the rest as it was.
    settings::LoadAllSettings(platform::userRegistry(), settings, [](const std::string&) { return false; });
    settings.PresetsStartAtonce = 0;
    settings.ShowTooltips = 1;
    settings.history = history;
    settings.presets = presets;
    settings::SaveAllSettings(platform::userRegistry(), settings, kLayout);
}

std::vector<CPresets> StoredPresets()
{
    // Reads the registry anew and not the program's state. Call it after closeManager() or
    // waitForExit() has returned, or it may still find the list from before the save.
    settings::SettingsRecord settings;
    settings::LoadAllSettings(platform::userRegistry(), settings, [](const std::string&) { return true; });
    return settings.presets;
}

// Keeps the order, so one comparison covers which presets exist and where they stand, and a
// failure prints readable names.
std::vector<std::string> NamesOf(const std::vector<CPresets>& presets)
{
    std::vector<std::string> names;
    for (const CPresets& preset : presets)
        names.push_back(preset.Name);
    return names;
}

HWND WaitForWindow(HANDLE process, const std::wstring& title)
{
    // Looks up to 200 times, 50 ms apart. The count covers the sleeps alone, so the real wait can
    // be somewhat longer than ten seconds. Null means the window did not appear.
    for (int waited = 0; waited < 10000; waited += 50) {
        if (HWND found = FindWindowOf(process, title))
            return found;
        Sleep(50);
    }
    return nullptr;
}

bool WaitUntilGone(HWND window)
{
    for (int waited = 0; waited < 10000; waited += 50) {
        // A hidden window counts as gone too, so the wait ends whether the dialog is destroyed or
        // just taken off the screen.
        if (!IsWindow(window) || !IsWindowVisible(window))
            return true;
        Sleep(50);
    }
    return false;
}

// Posts the command that a clicked button sends its parent: id in the low word, BN_CLICKED in the
// high word, the button's handle in lParam. It returns before the press is handled, so it cannot
// get stuck in a dialog that the press opens, and the caller must wait for the effect.
void Press(HWND dialog, int id)
{
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// A press that opens no window, sent: done when this returns, so a later
// command cannot overtake it.
void PressAndWait(HWND dialog, int id)
{
    DWORD_PTR result = 0;
    // The limit of 5000 ms keeps a program that does not answer from hanging the test. A timeout
    // is not reported here; it shows in the caller's next check on the state.
    SendMessageTimeoutW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)),
                        SMTO_BLOCK, 5000, &result);
}

// Sent, so the text is in place when this returns.
void SetText(HWND dialog, int id, const std::string& text)
{
    // Each char is widened by itself, which holds for ASCII, and the names typed by these tests
    // are ASCII.
    const std::wstring wide(text.begin(), text.end());
    DWORD_PTR result = 0;
    SendMessageTimeoutW(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()), SMTO_BLOCK,
                        5000, &result);
}

std::string Text(HWND dialog, int id)
{
    // The buffer starts zeroed, so a timeout yields an empty string and wcslen() finds an end. Up
    // to 511 characters fit before the closing null; a longer text is cut.
    wchar_t text[512] = {};
    DWORD_PTR result = 0;
    // WM_GETTEXT is sent because GetWindowText() does not fetch the text of a control in another
    // process. The system carries the buffer across for this message.
    SendMessageTimeoutW(GetDlgItem(dialog, id), WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text),
                        SMTO_BLOCK, 5000, &result);
    return std::string(text, text + wcslen(text));
}

// A click on a check box, as the mouse makes it (sent: done on return).
void Click(HWND dialog, int id)
{
    DWORD_PTR result = 0;
    // BM_CLICK goes to the box itself, which changes its tick and then tells the dialog. The
    // WM_COMMAND that Press() posts would tell the dialog without changing the tick.
    SendMessageTimeoutW(GetDlgItem(dialog, id), BM_CLICK, 0, 0, SMTO_BLOCK, 5000, &result);
}

bool Checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// An id the dialog does not have reads as disabled, and in Checked() as unticked. The cascade test
// therefore also expects its boxes to be enabled at some point, which proves that they exist.
bool Enabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

// The window painted through, then its picture.
bool Picture(HWND window, const char* file)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return SaveWindowPicture(window, file);
}

// The session is a local of each test and not a member, because StoreSettings() has to run before
// the program starts and reads the registry. As a local it also ends before the two locks held by
// the fixture are released.
class PresetsTest : public testing::Test {
protected:
    // The manager opened by the Presets button.
    HWND openManager(const QuillonSession& quillon)
    {
        PostMessageW(quillon.window(), WM_COMMAND, MAKEWPARAM(kPresetsButton, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(quillon.window(), kPresetsButton)));
        // Two waits: first for the program to report the manager as open, then for its window to
        // be found by title. Null comes back if either fails.
        if (!quillon.waitUntil([](const ProgramState& s) { return s.presetManagerOpen; }, 10000))
            return nullptr;
        return WaitForWindow(quillon.process(), kManagerTitle);
    }
    // Closes the manager and waits until the presets have been saved.
    static bool closeManager(const QuillonSession& quillon, HWND manager)
    {
        PostMessageW(manager, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return quillon.waitUntil([](const ProgramState& s) { return !s.presetManagerOpen; }, 10000);
    }
    static bool select(const QuillonSession& quillon, int line)
    {
        // Waits for the reported selection, since Edit, Delete and the move buttons work on the
        // selected line. A command that is not accepted returns false at once, without the wait.
        return quillon.send("presetselect " + std::to_string(line)) &&
               quillon.waitUntil([line](const ProgramState& s) { return s.presetSelected == line; }, 5000);
    }
    // The last message box's text, with its line breaks back: the state
    // file writes each of "\r" and "\n" as a blank.
    static std::string lastMessage(const QuillonSession& quillon)
    {
        const ProgramState state = quillon.state();
        std::string text = state.messages.empty() ? std::string() : state.messages.back().second;
        // Puts back the first pair of blanks only, which is enough because the texts compared here
        // have one line break at most. "Preset allready exists.  Please choose another name." gets
        // its "\r\n" between the two sentences.
        if (const std::size_t breakAt = text.find("  "); breakAt != std::string::npos)
            text.replace(breakAt, 2, "\r\n");
        return text;
    }
    // Messages pile up over a session. Taking the count before a press and waiting for it to grow
    // tells a new message from an older one with the same text.
    static std::size_t messageCount(const QuillonSession& quillon) { return quillon.state().messages.size(); }
    // Save, refused with `message`: the editor stays open.
    static void expectRefused(const QuillonSession& quillon, HWND editor, const std::string& name,
                              const std::string& message)
    {
        // Must be read before the press. Nine names in a row are refused with the same text, so
        // the last message alone could be that of the name before.
        const std::size_t before = messageCount(quillon);
        SetText(editor, kName, name);
        Press(editor, kSave);
        ASSERT_TRUE(quillon.waitUntil([before](const ProgramState& s) { return s.messages.size() > before; }, 10000))
            << "no message for \"" << name << "\"";
        EXPECT_EQ(lastMessage(quillon), message) << name;
        EXPECT_TRUE(IsWindowVisible(editor)) << "the editor stays open after refusing \"" << name << "\"";
    }

    StoredSettingsLock settingsOwner;
    MainInstanceLock noOtherInstance;
};

// One session runs through all the steps, and each step starts from the list the step before left
// behind, so they cannot be reordered. The manager is closed after each one because that is when
// the registry gets the list.
TEST_F(PresetsTest, CreatedRefusedRenamedMovedAndDeletedWithTheRegistryAfterEach)
{
    StoreSettings({Preset("Movies to NAS", "\\\\nas\\media\\Movies", {&CPresets::CleanUp, &CPresets::NFO}),
                   Preset("Series 720p", "D:\\Series", {&CPresets::MainFolder, &CPresets::Subs})});
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);

    // Created.
    HWND manager = openManager(quillon);
    ASSERT_NE(manager, nullptr) << "no preset manager";
    EXPECT_EQ(quillon.state().presetLines, (std::vector<std::string>{"Movies to NAS", "Series 720p"}));
    Press(manager, kNew);
    HWND editor = WaitForWindow(quillon.process(), L"New preset");
    ASSERT_NE(editor, nullptr) << "no editor for a new preset";
    EXPECT_EQ(Text(editor, kName), "");
    EXPECT_EQ(Text(editor, kExtractTo), "");
    // The program drops a stored name of 41 characters when it loads the presets, so a longer name
    // typed here would not last.
    EXPECT_EQ(SendMessageW(GetDlgItem(editor, kName), EM_GETLIMITTEXT, 0, 0), 40) << "a name has 40 characters at most";
    SetText(editor, kName, "Anime 1080p");
    Click(editor, kCleanUp);
    Press(editor, kSave);
    ASSERT_TRUE(WaitUntilGone(editor)) << "Save left the editor open";
    // The editor being gone does not by itself show that the manager has its new line, so that is
    // waited for separately.
    ASSERT_TRUE(quillon.waitUntil(
        [](const ProgramState& s) { return s.presetLines.size() == 3 && s.presetLines[2] == "Anime 1080p"; }, 5000));
    ASSERT_TRUE(closeManager(quillon, manager));
    std::vector<CPresets> stored = StoredPresets();
    ASSERT_EQ(NamesOf(stored), (std::vector<std::string>{"Movies to NAS", "Series 720p", "Anime 1080p"}));
    CPresets anime = Preset("Anime 1080p", "", {&CPresets::CleanUp, &CPresets::OutputToInput});
    EXPECT_EQ(stored[2], anime) << "no extract-to choice: the archive's own folder";

    // Refused for each name check, in the editor's order; nothing stored.
    manager = openManager(quillon);
    ASSERT_NE(manager, nullptr);
    Press(manager, kNew);
    editor = WaitForWindow(quillon.process(), L"New preset");
    ASSERT_NE(editor, nullptr);
    const std::string forbidden = "Name cannot contain any of the following characters:\r\n\\ / : * ? \" < > |";
    // Nine names for the nine characters in the message, with one kind of forbidden character in
    // each, so a check that misses one of them fails on its own name.
    for (const char* name : {"Series: 720p", "Movies\\HD", "a/b", "Best*", "Why?", "\"Quoted\"", "<x", "x>", "a|b"})
        expectRefused(quillon, editor, name, forbidden);
    // The stored name is "Series 720p": names are compared without regard to letter case.
    expectRefused(quillon, editor, "series 720P", "Preset allready exists.\r\nPlease choose another name.");
    expectRefused(quillon, editor, "", "You must set a name");
    Press(editor, kCancel);
    ASSERT_TRUE(WaitUntilGone(editor));
    ASSERT_TRUE(closeManager(quillon, manager));
    EXPECT_EQ(NamesOf(StoredPresets()), (std::vector<std::string>{"Movies to NAS", "Series 720p", "Anime 1080p"}));

    // Renamed: the first one, and the second only in letter case.
    manager = openManager(quillon);
    ASSERT_NE(manager, nullptr);
    // A manager just opened has no line selected, whatever was selected when it was last closed,
    // so Edit answers with a message and opens no editor.
    std::size_t before = messageCount(quillon);
    Press(manager, kEdit);
    ASSERT_TRUE(quillon.waitUntil([before](const ProgramState& s) { return s.messages.size() > before; }, 10000));
    EXPECT_EQ(lastMessage(quillon), kNoneSelected);
    ASSERT_TRUE(select(quillon, 0));
    Press(manager, kEdit);
    editor = WaitForWindow(quillon.process(), L"Edit preset");
    ASSERT_NE(editor, nullptr) << "no editor for the selected preset";
    EXPECT_EQ(Text(editor, kName), "Movies to NAS");
    EXPECT_EQ(Text(editor, kExtractTo), "\\\\nas\\media\\Movies");
    EXPECT_TRUE(Checked(editor, kCleanUp));
    EXPECT_TRUE(Checked(editor, kKeepNfo));
    EXPECT_FALSE(Checked(editor, kKeepFolder));
    SetText(editor, kName, "Movies to Server");
    Press(editor, kSave);
    ASSERT_TRUE(WaitUntilGone(editor));
    // A double click on a line edits the selected preset too.
    ASSERT_TRUE(select(quillon, 1));
    PostMessageW(GetDlgItem(manager, kList), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(40, 25));
    editor = WaitForWindow(quillon.process(), L"Edit preset");
    ASSERT_NE(editor, nullptr) << "no editor after a double click";
    EXPECT_EQ(Text(editor, kName), "Series 720p");
    // The same comparison that refused "series 720P" for a new preset must leave out the preset
    // being edited, or no preset could change just the case of its name.
    SetText(editor, kName, "SERIES 720p");
    Press(editor, kSave);
    ASSERT_TRUE(WaitUntilGone(editor)) << "its own name in another case is accepted";
    ASSERT_TRUE(closeManager(quillon, manager));
    stored = StoredPresets();
    ASSERT_EQ(NamesOf(stored), (std::vector<std::string>{"Movies to Server", "SERIES 720p", "Anime 1080p"}));
    CPresets server = Preset("Movies to Server", "\\\\nas\\media\\Movies", {&CPresets::CleanUp, &CPresets::NFO});
    EXPECT_EQ(stored[0], server) << "renaming keeps every other field";

    // Moved: the first preset down, then the last one up.
    manager = openManager(quillon);
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(select(quillon, 0));
    PressAndWait(manager, kDown);
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return s.presetSelected == 1; }, 5000));
    PressAndWait(manager, kUp);
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return s.presetSelected == 0; }, 5000));
    // There is no change to wait for here. PressAndWait() makes sure the press is handled before
    // the next command, and a wrong move would show in the order compared at the end.
    PressAndWait(manager, kUp);
    ASSERT_TRUE(select(quillon, 2));
    PressAndWait(manager, kDown);
    ASSERT_TRUE(select(quillon, 2));
    PressAndWait(manager, kUp);
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return s.presetSelected == 1; }, 5000));
    EXPECT_EQ(quillon.state().presetLines,
              (std::vector<std::string>{"Movies to Server", "Anime 1080p", "SERIES 720p"}))
        << "moves past either end do nothing";
    ASSERT_TRUE(closeManager(quillon, manager));
    EXPECT_EQ(NamesOf(StoredPresets()), (std::vector<std::string>{"Movies to Server", "Anime 1080p", "SERIES 720p"}));

    // Deleted, without a question.
    manager = openManager(quillon);
    ASSERT_NE(manager, nullptr);
    before = messageCount(quillon);
    PressAndWait(manager, kDelete);
    ASSERT_TRUE(quillon.waitUntil([before](const ProgramState& s) { return s.messages.size() > before; }, 10000));
    EXPECT_EQ(lastMessage(quillon), kNoneSelected);
    ASSERT_TRUE(select(quillon, 0));
    PressAndWait(manager, kDelete);
    // No step answers a question in between: the line goes as soon as the press is handled.
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return s.presetLines.size() == 2; }, 5000));
    EXPECT_EQ(quillon.state().presetLines, (std::vector<std::string>{"Anime 1080p", "SERIES 720p"}));
    ASSERT_TRUE(closeManager(quillon, manager));
    EXPECT_EQ(NamesOf(StoredPresets()), (std::vector<std::string>{"Anime 1080p", "SERIES 720p"}));

    ASSERT_TRUE(quillon.send("close"));
    EXPECT_EQ(quillon.waitForExit(), 0);
}

TEST_F(PresetsTest, TwentyPresetsRefuseANewOneAndAnOverlongNameIsDropped)
{
    std::vector<CPresets> presets;
    for (int i = 1; i <= 20; ++i)
        presets.push_back(Preset("Release group " + std::to_string(i), "D:\\Releases\\" + std::to_string(i)));
    presets.insert(presets.begin() + 3, Preset(std::string(41, 'L'), "D:\\Long"));
    StoreSettings(presets);
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    HWND manager = openManager(quillon);
    ASSERT_NE(manager, nullptr);
    ProgramState state = quillon.state();
    ASSERT_EQ(state.presetLines.size(), 20u) << "the name of 41 characters is not listed";
    EXPECT_EQ(state.presetLines[3], "Release group 4");

    const std::size_t before = state.messages.size();
    Press(manager, kNew);
    ASSERT_TRUE(quillon.waitUntil([before](const ProgramState& s) { return s.messages.size() > before; }, 10000));
    EXPECT_EQ(lastMessage(quillon), "No more than 20 presets allowed.\r\nPlease edit or delete an existing preset.");
    // A single look and not WaitForWindow(), which would use up its ten seconds waiting for a
    // window that should not come. The message has arrived by now, so the press has been answered.
    EXPECT_EQ(FindWindowOf(quillon.process(), L"New preset"), nullptr) << "no editor opens";
    ASSERT_TRUE(closeManager(quillon, manager));
    const std::vector<CPresets> stored = StoredPresets();
    ASSERT_EQ(stored.size(), 20u) << "the preset with the long name is gone for good";
    EXPECT_EQ(stored[3].Name, "Release group 4");
    ASSERT_TRUE(quillon.send("close"));
    EXPECT_EQ(quillon.waitForExit(), 0);
}

TEST_F(PresetsTest, TestCascadeAndTheExtractToMenuInTheEditor)
{
    TempDir dir;
    fs::create_directories(dir.path() / "Films");
    fs::create_directories(dir.path() / "Series");
    const std::string films = Utf8(dir.path() / "Films"), series = Utf8(dir.path() / "Series");
    // The first preset has most boxes on, so that Test has something to switch off. The two
    // folders given as history are the ones the extract-to menu must list further down.
    StoreSettings({Preset("Movies to NAS", films,
                          {&CPresets::MainFolder, &CPresets::Subs, &CPresets::Covers, &CPresets::Sample,
                           &CPresets::NFO, &CPresets::CleanUp, &CPresets::ShowInExplorer}),
                   Preset("Series 720p", series, {&CPresets::Subs, &CPresets::CleanUp}),
                   Preset("Check only", "", {&CPresets::Test, &CPresets::OutputToInput}),
                   Preset("Anime 1080p", "", {&CPresets::OutputToInput, &CPresets::NFO, &CPresets::Run})},
                  {films, series});
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    HWND manager = openManager(quillon);
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(select(quillon, 1));
    EXPECT_TRUE(Picture(manager, "preset-manager.bmp"));

    ASSERT_TRUE(select(quillon, 0));
    Press(manager, kEdit);
    HWND editor = WaitForWindow(quillon.process(), L"Edit preset");
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(Picture(editor, "preset-editor.bmp"));
    const DialogsState shown = DialogsOf(quillon.state());
    EXPECT_EQ(shown.clipped(), "");
    EXPECT_EQ(OverlappingControls(editor), "");
    EXPECT_TRUE(Checked(editor, kRepair)) << "stored before the option existed, or new: on";
    EXPECT_TRUE(Checked(editor, kNested)) << "on unless turned off";
    EXPECT_TRUE(Enabled(editor, kNested));

    // Test on: every other box off and disabled, no extract-to target;
    // the release check stays, a test verifies too.
    Click(editor, kTest);
    EXPECT_TRUE(Checked(editor, kTest));
    // The box's id is printed with a failure, because the loop would otherwise not tell which one
    // failed.
    for (int box : kOtherBoxes) {
        EXPECT_FALSE(Checked(editor, box)) << box;
        EXPECT_FALSE(Enabled(editor, box)) << box;
    }
    EXPECT_TRUE(Checked(editor, kRepair));
    EXPECT_TRUE(Enabled(editor, kRepair));
    EXPECT_EQ(Text(editor, kExtractTo), "");
    EXPECT_FALSE(Enabled(editor, kExtractTo));
    // Test off: all enabled again, none restored.
    Click(editor, kTest);
    // The boxes come back enabled but empty, kNested among them although it is on by default. That
    // is why the preset expected at the end has Nested at 0.
    for (int box : kOtherBoxes) {
        EXPECT_FALSE(Checked(editor, box)) << box;
        EXPECT_TRUE(Enabled(editor, box)) << box;
    }
    EXPECT_TRUE(Enabled(editor, kExtractTo));

    // A right press in the editor opens the extract-to menu.
    Click(editor, kKeepSubtitles);
    // The pointer waits where "Extract to same folder" will be (the third
    // entry of a menu opened at the press), so no move of the real pointer
    // hovers another entry.
    POINT press{30, 8};
    ClientToScreen(editor, &press);
    // 45 pixels below the press: 3, then two entries of 17 that lie above the third, then 8 to
    // land inside it. This is an estimate made before the menu exists; once it is open, the
    // position it reports is used.
    SetCursorPos(press.x + 30, press.y + 3 + 2 * 17 + 8);
    PostMessageW(editor, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(30, 8));
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return s.menus.size() == 1; }, 10000))
        << "no menu opened";
    ProgramState state = quillon.state();
    std::vector<std::string> texts;
    for (const OpenMenu::Item& item : state.menus.front().items)
        texts.push_back(item.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Extract To:", "Browse...", "Extract to same folder", "", "History:",
                                                films, series, "Clear history"}));
    const OpenMenu::Item* same = state.menus.front().find("Extract to same folder");
    ASSERT_NE(same, nullptr);
    // One point, 8 pixels below the reported top of the entry, serves the move message, the button
    // message and, turned into screen coordinates, the real pointer, so the three agree on which
    // entry is meant.
    const LPARAM onSame = MAKELPARAM(30, same->top + 8);
    POINT pointer{30, same->top + 8};
    ClientToScreen(state.menus.front().window, &pointer);
    SetCursorPos(pointer.x, pointer.y);
    DWORD_PTR result = 0;
    // Sent, so the entry is highlighted before the picture is taken. The button release below is
    // posted instead, and the test then waits for the menu to close.
    SendMessageTimeoutW(state.menus.front().window, WM_MOUSEMOVE, 0, onSame, SMTO_BLOCK, 5000, &result);
    RedrawWindow(state.menus.front().window, nullptr, nullptr, RDW_UPDATENOW);
    EXPECT_TRUE(SaveWindowPicture(editor, "preset-editor-menu.bmp"));
    PostMessageW(state.menus.front().window, WM_LBUTTONUP, 0, onSame);
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return s.menus.empty(); }, 10000)) << "the menu stays";
    // The choice is shown as a text in the path field, leading blank included, and that same text
    // is saved as OutputPath, with OutputToInput set beside it.
    EXPECT_EQ(Text(editor, kExtractTo), " -- Extract to same folder --");
    EXPECT_FALSE(Enabled(editor, kKeepFolder));
    // The release check stayed on through the cascade, so this click turns it off and the saved
    // Repair is 0.
    Click(editor, kRepair);

    Press(editor, kSave);
    ASSERT_TRUE(WaitUntilGone(editor));
    ASSERT_TRUE(closeManager(quillon, manager));
    const std::vector<CPresets> stored = StoredPresets();
    ASSERT_EQ(stored.size(), 4u);
    // What the steps above leave: the menu choice set the path text and OutputToInput, and one
    // click set Subs. MainFolder, Covers, Sample, NFO, CleanUp and ShowInExplorer, all on at the
    // start, were switched off by Test.
    CPresets expected = Preset("Movies to NAS", " -- Extract to same folder --",
                               {&CPresets::OutputToInput, &CPresets::Subs});
    expected.Repair = 0;
    expected.Nested = 0;  // turned off by Test, not restored
    EXPECT_EQ(stored[0], expected);
    ASSERT_TRUE(quillon.send("close"));
    EXPECT_EQ(quillon.waitForExit(), 0);
}

TEST_F(PresetsTest, ClosingTheProgramWithBothDialogsOpenEndsThemFirst)
{
    // The name of 45 characters is over the limit of 40 and is dropped from the manager's list.
    // Its absence from the registry afterwards shows that the list was saved although the manager
    // was not closed by its own button.
    StoreSettings({Preset("Movies to NAS", "D:\\Movies"), Preset(std::string(45, 'x'), "D:\\Long")});
    QuillonSession quillon;
    ASSERT_NE(quillon.window(), nullptr);
    HWND manager = openManager(quillon);
    ASSERT_NE(manager, nullptr);
    Press(manager, kNew);
    HWND editor = WaitForWindow(quillon.process(), L"New preset");
    ASSERT_NE(editor, nullptr);
    // A valid name, so that a save made while the editor is being ended would go through and show
    // up in the registry.
    SetText(editor, kName, "Never saved");

    ASSERT_TRUE(quillon.send("close"));
    EXPECT_EQ(quillon.waitForExit(), 0) << "the program ends by itself";
    EXPECT_EQ(NamesOf(StoredPresets()), (std::vector<std::string>{"Movies to NAS"}))
        << "the editor ends without saving; the list the manager pruned is saved";
}

// A list file as the context-menu extension writes it: every path followed by "*".
fs::path ListFile(const fs::path& folder, const std::string& name, const std::vector<fs::path>& paths)
{
    const fs::path list = folder / name;
    // Binary mode writes the bytes as they are. A Windows file name cannot contain "*", so it
    // marks the end of a path without doubt. The stream closes when the function returns, before
    // the program is started with the file.
    std::ofstream out(list, std::ios::binary);
    for (const fs::path& path : paths)
        out << Utf8(path) << '*';
    return list;
}

TEST_F(PresetsTest, DeletingAPresetDetachesOnlyTheRowsThatUseIt)
{
    TempDir dir;
    std::vector<fs::path> releases;
    for (const char* name : {"Movie.2010.720p-GRP", "Old.Show.S01E01-GRP", "Docu.2021.1080p-GRP"}) {
        releases.push_back(dir.path() / name);
        fs::create_directories(releases.back());
    }
    StoreSettings({Preset("Movies to NAS", "D:\\Movies"), Preset("Series 720p", "D:\\Series"),
                   Preset("Docs", "D:\\Docs")});
    // The argument counts presets from 1 and the rows count from 0, so "?Preset2?" gives both
    // releases index 1, "Series 720p".
    QuillonSession quillon({L"?Preset2?", ListFile(dir.path(), "first.txt", {releases[0], releases[1]}).wstring()});
    ASSERT_NE(quillon.window(), nullptr);
    // A second start while the first instance is running: it ends by itself with 0, and its
    // release turns up as the third row of the first instance.
    ASSERT_EQ(RunQuillonToEnd({L"?Preset3?", ListFile(dir.path(), "second.txt", {releases[2]}).wstring()}), 0);
    ASSERT_TRUE(quillon.waitUntil([](const ProgramState& s) { return s.rows.size() == 3; }, 10000))
        << quillon.state().describe();
    const auto presetsOfRows = [&quillon] {
        std::vector<std::string> indexes;
        // A fresh state is read on each call, so the same lambda serves before and after the
        // deletion. Field 4 of a row holds the preset's index as text.
        for (const std::vector<std::string>& row : quillon.state().rows)
            indexes.push_back(row[4]);
        return indexes;
    };
    ASSERT_EQ(presetsOfRows(), (std::vector<std::string>{"1", "1", "2"}));

    HWND manager = openManager(quillon);
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(select(quillon, 1));
    // The press has been handled when this returns, so the rows can be read without a wait. The
    // two rows with index 1 lose their preset and get -1. "Docs" moves from position 2 to 1 in the
    // preset list, while the row that used it still says 2.
    PressAndWait(manager, kDelete);
    EXPECT_EQ(presetsOfRows(), (std::vector<std::string>{"-1", "-1", "2"}))
        << "the third row keeps its position, which now names no preset";
    ASSERT_TRUE(closeManager(quillon, manager));
    EXPECT_EQ(NamesOf(StoredPresets()), (std::vector<std::string>{"Movies to NAS", "Docs"}));
}

}
}
