// The password list on the options sheet's Passwords page and its entry
// editor, in the real program: entries added, refused, edited and deleted,
// the stored list read back through the real decryption, and no password in
// what the program reports. Passwords are compared, never printed.
#include "dialog_state.h"
#include "quillon_session.h"
#include "stored_settings.h"

#include <gtest/gtest.h>

namespace quillon::test {
namespace {

constexpr int kOptionsButton = 1056;
constexpr int kTree = 1300;
constexpr int kPasswordsPage = 3;
constexpr int kNew = 1135, kEdit = 1136, kDelete = 1137, kList = 1138;
constexpr int kLabel = 1144, kPassword = 1145, kRetyped = 1146, kSave = IDOK;

// The three texts differ, so the duplicate and mismatch checks can be set off separately. The
// second holds blanks and must still reach the field whole, since the stored list is later
// compared with it.
const char* const kSecrets[] = {"Tr0ub4dor&3", "correct horse battery", "n3w-Secret!"};

// Members are built in declaration order: the lock is held before the settings are replaced, and
// the program starts last so that it reads them. Destruction runs in reverse, so the session goes
// first and the lock last.
class PasswordListTest : public testing::Test {
protected:
    StoredSettingsLock settingsOwner;
    StoredSettings stored{[](settings::SettingsRecord& s) {
        s.passwords = {{"Old archive set", "x-old-1"}};
        s.PasswordPrompt = 1;
        s.unreadablePasswords.clear();
    }};
    QuillonSession quillon;

    bool send(const std::string& command) { return quillon.send(command); }

    // Types an entry into the open editor and presses Save.
    void enter(const std::string& label, const std::string& password, const std::string& retyped)
    {
        // All three fields are filled again on each call, so a refusal cannot depend on text left
        // from the attempt before. A failed ASSERT leaves this helper, not the calling test, which
        // goes on to its own checks.
        ASSERT_TRUE(send("dlgtext " + std::to_string(kLabel) + " " + label));
        ASSERT_TRUE(send("dlgtext " + std::to_string(kPassword) + " " + password));
        ASSERT_TRUE(send("dlgtext " + std::to_string(kRetyped) + " " + retyped));
        ASSERT_TRUE(send("dlgclick " + std::to_string(kSave)));
    }

    HWND openEditor(int button)
    {
        // Posted where enter() clicks, because this press opens another dialog and the wait below
        // tells when it is there. EXPECT is used since ASSERT cannot leave a function that returns
        // a value; null means that no editor appeared.
        EXPECT_TRUE(send("dlgpost " + std::to_string(button)));
        return WaitForDialog(quillon, "Password");
    }

    std::vector<std::vector<std::string>> lines() { return DialogsOf(quillon.state()).listLines; }

    std::string lastMessage()
    {
        // Messages are kept as caption and text, and an earlier one stays last until another
        // arrives. A repeated text would therefore prove nothing, so the three refusals below each
        // expect a different one.
        const ProgramState state = quillon.state();
        return state.messages.empty() ? std::string() : state.messages.back().second;
    }
};

TEST_F(PasswordListTest, EntriesAddedRefusedEditedAndDeletedReachTheStoredList)
{
    ASSERT_NE(quillon.window(), nullptr);
    ASSERT_TRUE(send("post " + std::to_string(kOptionsButton)));
    HWND sheet = WaitForDialog(quillon, "Options");
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(send("dlgselect " + std::to_string(kTree) + " " + std::to_string(kPasswordsPage)));

    HWND editor = openEditor(kNew);
    ASSERT_NE(editor, nullptr) << "New opened no editor";
    enter("Scene releases", kSecrets[0], kSecrets[0]);
    ASSERT_NE(WaitForDialog(quillon, "Options"), nullptr) << "Save did not close the editor: " << lastMessage();

    ASSERT_NE(openEditor(kNew), nullptr);
    // Each refused entry breaks one rule. Here the label is new and the password is taken; next
    // the label is taken and the password new; then both are new but the retyped text differs. The
    // editor stays open throughout, so enter() can be called again without opening it.
    enter("Friends", kSecrets[0], kSecrets[0]);
    EXPECT_EQ(lastMessage(), "This password is already in the list");
    EXPECT_NE(DialogsOf(quillon.state()).active("Password"), nullptr) << "a refused entry closed the editor";
    enter("Scene releases", kSecrets[1], kSecrets[1]);
    EXPECT_EQ(lastMessage(), "This label is already in the list");
    enter("Friends", kSecrets[1], kSecrets[2]);
    EXPECT_EQ(lastMessage(), "Passwords does not match");
    const DialogControl* focused = nullptr;
    for (const DialogControl& control : DialogsOf(quillon.state()).controls)
        focused = control.focused ? &control : focused;
    EXPECT_TRUE(focused && focused->id == kPassword) << "the password field does not have the focus";
    enter("Friends", kSecrets[1], kSecrets[1]);
    ASSERT_NE(WaitForDialog(quillon, "Options"), nullptr);
    EXPECT_EQ(DialogsOf(quillon.state()).clipped(), "") << "texts cut off on the Passwords page";
    EXPECT_TRUE(SaveDialogPicture(sheet, "options-passwords-list.bmp"));
    // New entries go to the end in the order added. The mask has five stars for passwords of 7, 11
    // and 21 characters, so it does not give away their length.
    EXPECT_EQ(lines(), (std::vector<std::vector<std::string>>{
                           {"0", "Old archive set", "*****"}, {"0", "Scene releases", "*****"}, {"0", "Friends", "*****"}}));

    // Edit the first new entry: its fields come filled in.
    ASSERT_TRUE(send("dlgselect " + std::to_string(kList) + " 1"));
    editor = openEditor(kEdit);
    ASSERT_NE(editor, nullptr) << "Edit opened no editor";
    const DialogsState filled = DialogsOf(quillon.state());
    ASSERT_NE(filled.control(kLabel), nullptr);
    EXPECT_EQ(filled.control(kLabel)->text, "Scene releases");
    // enter() is not used here because the label must stay as it came. Saving then also shows that
    // an entry which keeps its own label is not refused as a duplicate of itself.
    ASSERT_TRUE(send("dlgtext " + std::to_string(kPassword) + " " + kSecrets[2]));
    ASSERT_TRUE(send("dlgtext " + std::to_string(kRetyped) + " " + kSecrets[2]));
    EXPECT_EQ(DialogsOf(quillon.state()).clipped(), "") << "texts cut off in the editor";
    EXPECT_TRUE(SaveDialogPicture(editor, "password-entry-editor.bmp"));
    ASSERT_TRUE(send("dlgclick " + std::to_string(kSave)));
    ASSERT_NE(WaitForDialog(quillon, "Options"), nullptr) << lastMessage();

    ASSERT_TRUE(send("dlgselect " + std::to_string(kList) + " 0"));
    ASSERT_TRUE(send("dlgclick " + std::to_string(kDelete)));
    EXPECT_EQ(lines().size(), 2u);
    ASSERT_TRUE(send("dlgclick " + std::to_string(IDOK)));
    ASSERT_TRUE(WaitForNoDialog(quillon));

    // The edited entry keeps its place and now has the third secret; "Friends" keeps the second.
    const std::vector<settings::PWandLabel> expected{{"Scene releases", kSecrets[2]}, {"Friends", kSecrets[1]}};
    const settings::SettingsRecord saved = LoadStoredSettings();
    // EXPECT_TRUE on the comparison, since EXPECT_EQ would print both lists, passwords included,
    // when it fails. The message gives just the number of entries.
    EXPECT_TRUE(saved.passwords == expected) << "the stored list, deciphered, is not the list edited ("
                                             << saved.passwords.size() << " entries)";

    // Nothing the program reports carries a password.
    const ProgramState state = quillon.state();
    // The line break after each field keeps two neighbouring fields from joining into a text that
    // neither of them holds.
    std::string reported;
    for (const std::vector<std::string>& line : state.other)
        for (const std::string& field : line)
            reported += field + "\n";
    for (const auto& [caption, text] : state.messages)
        reported += caption + "\n" + text + "\n";
    for (const char* secret : kSecrets)
        EXPECT_EQ(reported.find(secret), std::string::npos) << "a password reached the test control's state";
}

// Cancel and program exit are checked separately. After Cancel the stored list still has its
// entry, but the program's own list has lost it, and that list is what the settings hold after
// exit. The prompt box, changed on the same page, must not follow it.
TEST_F(PasswordListTest, ADeletedPasswordStaysDeletedWhenTheSheetIsCancelled)
{
    ASSERT_NE(quillon.window(), nullptr);
    ASSERT_TRUE(send("post " + std::to_string(kOptionsButton)));
    ASSERT_NE(WaitForDialog(quillon, "Options"), nullptr);
    ASSERT_TRUE(send("dlgselect " + std::to_string(kTree) + " " + std::to_string(kPasswordsPage)));
    ASSERT_TRUE(send("dlgclick 1133"));  // "Prompt for password", undone by Cancel
    ASSERT_TRUE(send("dlgselect " + std::to_string(kList) + " 0"));
    ASSERT_TRUE(send("dlgclick " + std::to_string(kDelete)));
    EXPECT_TRUE(lines().empty());
    ASSERT_TRUE(send("dlgclick " + std::to_string(IDCANCEL)));
    ASSERT_TRUE(WaitForNoDialog(quillon));
    EXPECT_EQ(LoadStoredSettings().passwords.size(), 1u) << "Cancel saved the list";

    ASSERT_TRUE(send("close"));
    // The exit must be complete before the settings are read again, or the list from before the
    // exit could be found.
    ASSERT_EQ(quillon.waitForExit(), 0);
    const settings::SettingsRecord atExit = LoadStoredSettings();
    EXPECT_TRUE(atExit.passwords.empty()) << "the deleted password came back";
    EXPECT_EQ(atExit.PasswordPrompt, 1) << "Cancel confirmed the Passwords page";
}

TEST_F(PasswordListTest, EditAndDeleteWithNoLineSelectedDoNothing)
{
    ASSERT_NE(quillon.window(), nullptr);
    ASSERT_TRUE(send("post " + std::to_string(kOptionsButton)));
    ASSERT_NE(WaitForDialog(quillon, "Options"), nullptr);
    ASSERT_TRUE(send("dlgselect " + std::to_string(kTree) + " " + std::to_string(kPasswordsPage)));
    // Index -1 clears the selection, so neither button has an entry to work on.
    ASSERT_TRUE(send("dlgselect " + std::to_string(kList) + " -1"));
    ASSERT_TRUE(send("dlgclick " + std::to_string(kDelete)));
    EXPECT_EQ(lines().size(), 1u) << "Delete with no line selected deleted one";
    // Posted clicks come in order: once the second has ticked its box, Edit has been handled.
    ASSERT_TRUE(send("dlgpost " + std::to_string(kEdit)));
    ASSERT_TRUE(send("dlgpost 1133"));
    // The box starts ticked, as PasswordPrompt is stored as 1, so the posted click shows as the
    // box becoming unticked. An open editor ends the wait as well, so a wrong opening is reported
    // by the check below and not by a timeout.
    ASSERT_TRUE(quillon.waitUntil(
        [](const ProgramState& s) {
            const DialogsState d = DialogsOf(s);
            return d.active("Password") || (d.control(1133) && !d.control(1133)->checked);
        },
        10000));
    EXPECT_EQ(DialogsOf(quillon.state()).active("Password"), nullptr) << "Edit with no line opened the editor";
    ASSERT_TRUE(send("dlgclick " + std::to_string(IDCANCEL)));
    ASSERT_TRUE(WaitForNoDialog(quillon));
    ASSERT_TRUE(send("close"));
    ASSERT_EQ(quillon.waitForExit(), 0);
    // Read after the exit, because a deletion in the program's own list would reach the stored one
    // by then, even though the sheet was cancelled.
    EXPECT_EQ(LoadStoredSettings().passwords.size(), 1u);
}

}
}
