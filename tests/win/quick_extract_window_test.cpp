// Quillon.exe started as the context menu starts a quick extraction: a
// keyword and a list file, one process per command. Under test control the
// process records how its window closed, the status lines it showed, the
// prompts it was asked, the entries and the compact report's lines.
#include "core/quick_extract/quick_extraction.h"
#include "platform/registry.h"
#include "platform/file_access.h"
#include "platform/text.h"
#include "settings/passwords.h"
#include "settings/settings_store.h"

#include "../unit/quick_extract_test_host.h"
#include "quillon_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <zip.h>

#include <fstream>
#include <optional>
#include <sstream>

namespace quillon::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;

using Fields = std::vector<std::string>;

// What a quick-extract process wrote to its outcome file.
struct Outcome {
    // Stays empty when the process wrote no close record, so a comparison with "OK" or "Cancel"
    // fails in that case.
    std::string close;
    std::vector<std::string> statuses;
    // Each entry is one record without its leading name: index 0 is the first field after the
    // name.
    std::vector<Fields> prompts, messages, errors, cleanup, report;
};

std::wstring Wide(const std::string& utf8)
{
    return platform::toWide(utf8);
}

// A list file as the context-menu extension writes it: every path followed by "*".
fs::path WriteListFile(const fs::path& folder, const std::string& name, const std::vector<std::string>& paths)
{
    const fs::path list = folder / name;
    std::ofstream out(list, std::ios::binary);
    // The star ends a path and does not merely separate two: the paths a and b give a*b*, with no
    // line end after the last star.
    for (const std::string& path : paths)
        out << path << '*';
    return list;
}

// One Quillon.exe running a quick extraction under test control.
class QuickExtractProcess {
public:
    QuickExtractProcess(const char* keyword, const fs::path& listFile, const fs::path& outcomeFile,
                        const std::optional<std::string>& password = std::nullopt)
        : outcomeFile_(outcomeFile)
    {
        std::wstring line = L"\"" + std::wstring(L"" QUILLON_PROGRAM) + L"\" \"" + Wide(keyword) + L"\" \"" +
                            listFile.wstring() + L"\"";
        // A child process gets a copy of its parent's environment when it is created, so the
        // variables are set in the test's own process just before the start.
        SetEnvironmentVariableW(L"QUILLON_TEST_CONTROL", outcomeFile.wstring().c_str());
        // A null value deletes the variable, so a process started without a password does not
        // inherit one left in the environment.
        SetEnvironmentVariableW(L"QUILLON_TEST_PASSWORD", password ? Wide(*password).c_str() : nullptr);
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        // The result is not checked here: after a failed start the process handle stays null,
        // wait() returns -1 and the destructor has nothing to close.
        CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_);
        // Cleared at once, since the child has its copy. Otherwise the next program started by
        // this test would write to the same outcome file and get the same password.
        SetEnvironmentVariableW(L"QUILLON_TEST_CONTROL", nullptr);
        SetEnvironmentVariableW(L"QUILLON_TEST_PASSWORD", nullptr);
    }
    ~QuickExtractProcess()
    {
        if (!process_.hProcess)
            return;
        // Reached with a live process when a test fails early or a wait timed out.
        // TerminateProcess merely begins the end, so the second wait gives the process up to five
        // seconds to go and release its files.
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process_.hProcess, 1);
            WaitForSingleObject(process_.hProcess, 5000);
        }
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    // The object owns two handles, and a copy would close them a second time. Deleting the copy
    // also leaves the class without a move, so containers hold it by pointer.
    QuickExtractProcess(const QuickExtractProcess&) = delete;
    QuickExtractProcess& operator=(const QuickExtractProcess&) = delete;

    HANDLE handle() const { return process_.hProcess; }

    // The exit code once the process has ended; -1 on time-out.
    int wait(DWORD timeoutMs = 60000) const
    {
        // A failed start and a time-out both give -1, which no test here expects as an exit code.
        // With a time-out of 0 the call just asks whether the process has already ended.
        if (!process_.hProcess || WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(process_.hProcess, &code);
        return static_cast<int>(code);
    }

    // Reads the file anew on each call, and a missing file gives an empty outcome. Call it after
    // the process has ended, or the last records may still be absent.
    Outcome outcome() const
    {
        Outcome outcome;
        std::ifstream file(outcomeFile_, std::ios::binary);
        std::string line;
        while (std::getline(file, line)) {
            Fields fields;
            std::istringstream in(line);
            std::string field;
            // Empty fields between tabs are kept, but one at the very end of the line is lost. A
            // cleanup line with path, text, nothing and 2 gives five fields, the fourth empty; a
            // line ending in a tab gives no field after it.
            while (std::getline(in, field, '\t'))
                fields.push_back(field);
            if (fields.empty())
                continue;
            const std::string record = fields.front();
            // With the name gone, a bare "close" or "status" line leaves no fields, hence the
            // checks before fields[0] is read below. Records with other names are dropped without
            // a failure.
            fields.erase(fields.begin());
            if (record == "close" && !fields.empty())
                outcome.close = fields[0];
            else if (record == "status" && !fields.empty())
                outcome.statuses.push_back(fields[0]);
            else if (record == "prompt")
                outcome.prompts.push_back(fields);
            else if (record == "message")
                outcome.messages.push_back(fields);
            else if (record == "error")
                outcome.errors.push_back(fields);
            else if (record == "cleanup")
                outcome.cleanup.push_back(fields);
            else if (record == "report")
                outcome.report.push_back(fields);
        }
        return outcome;
    }

private:
    fs::path outcomeFile_;
    PROCESS_INFORMATION process_{};
};

class QuickExtractWindow : public testing::Test {
protected:
    // Runs one quick extraction of the list's paths to its end.
    Outcome run(const char* keyword, const std::vector<std::string>& paths,
                const std::optional<std::string>& password = std::nullopt, int expectedExit = 0)
    {
        // The list must be complete before the process starts, and the outcome is read after the
        // wait, when the process writes no more.
        const fs::path list = WriteListFile(temp.path(), "list.txt", paths);
        QuickExtractProcess process(keyword, list, temp.path() / "outcome.txt", password);
        // A time-out arrives as -1 and fails here, yet the test goes on, so its later checks show
        // how far the process came.
        EXPECT_EQ(process.wait(), expectedExit);
        // The process has to delete the list file itself; nothing in the fixture does so before
        // this check.
        EXPECT_FALSE(fs::exists(list));
        return process.outcome();
    }

    // Archives, list, outcome file and extracted files share this folder, which is why outcome.txt
    // appears among the files the tests expect to find.
    TempDir temp;
};

TEST_F(QuickExtractWindow, ExtractToFromTheThirdVolumeMakesTheSetsFolder)
{
    const std::vector<std::string> volumes = CopySet(temp.path(), "rar5/newnaming", "Movie.2010");

    const Outcome outcome = run(kQuickExtractTo, {volumes[2]});

    EXPECT_EQ(outcome.close, "OK");
    EXPECT_THAT(outcome.errors, IsEmpty());
    EXPECT_THAT(outcome.report, IsEmpty());
    // Only the volume part of the name is dropped: the set keeps ".2010", which must not be taken
    // for an extension.
    EXPECT_TRUE(Exists(Utf8Path(temp.path() / "Movie.2010" / "movie.mkv")));
    EXPECT_TRUE(Exists(volumes[0]) && Exists(volumes[1]) && Exists(volumes[2]));
}

TEST_F(QuickExtractWindow, OnlyTheListsFirstArchiveIsExtractedAndAZipByItsCapitalExtension)
{
    const std::vector<std::string> archives =
        CopyFixtures(temp.path(), {{"zip/deflate.zip", "first.ZIP"}, {"rar5/single.rar", "second.rar"}});

    const Outcome outcome = run(kQuickExtractTo, archives);

    EXPECT_EQ(outcome.close, "OK");
    EXPECT_TRUE(Exists(Utf8Path(temp.path() / "first" / "sub" / "notes.txt")));
    EXPECT_FALSE(fs::exists(temp.path() / "second"));
}

TEST_F(QuickExtractWindow, HereWithCleanupDeletesTheVolumesAndKeepsTheFiles)
{
    const std::vector<std::string> volumes = CopySet(temp.path(), "rar5/newnaming", "Movie");

    const Outcome outcome = run(kQuickExtractHereWithCleanup, {volumes[1]});

    EXPECT_EQ(outcome.close, "OK");
    EXPECT_THAT(outcome.cleanup, IsEmpty());
    EXPECT_THAT(outcome.report, IsEmpty());
    // The names must match completely and in this order, so a single volume left behind would fail
    // the test. The list file is absent because run() has already required its deletion.
    EXPECT_THAT(FilesBelow(temp.path()), ElementsAre("movie.mkv", "outcome.txt"));
}

TEST_F(QuickExtractWindow, CrcErrorKeepsEveryVolumeAndShowsTheErrorReport)
{
    const std::vector<std::string> volumes = CopySet(temp.path(), "rar5/damaged-set", "Broken");

    const Outcome outcome = run(kQuickExtractHereWithCleanup, {volumes[0]});

    // A damaged entry still ends with OK, and so with the exit code 0 that run() expects by
    // default; the failure shows in the errors and the report.
    EXPECT_EQ(outcome.close, "OK");
    // Stops the test here because the lines below index the first error.
    ASSERT_EQ(outcome.errors.size(), 1u);
    EXPECT_THAT(outcome.errors[0][1], testing::HasSubstr("movie.mkv"));
    EXPECT_THAT(outcome.cleanup, IsEmpty());
    EXPECT_TRUE(Exists(volumes[0]) && Exists(volumes[1]) && Exists(volumes[2]));
    ASSERT_FALSE(outcome.report.empty());
    // The report repeats the text of the error record, set off by one leading space.
    EXPECT_EQ(outcome.report[0], (Fields{"errors", "0", " " + outcome.errors[0][1]}));
}

TEST_F(QuickExtractWindow, VolumeHeldOpenIsListedInTheCleanupReport)
{
    const std::vector<std::string> volumes = CopySet(temp.path(), "rar5/newnaming", "Movie");
    // Sharing for reading lets the extraction open the volume, while the absence of
    // FILE_SHARE_DELETE makes its deletion fail for as long as this handle is open.
    HANDLE held = CreateFileW(Wide(volumes[2]).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    const Outcome outcome = run(kQuickExtractHereWithCleanup, {volumes[0]});
    // Closed after the run and not earlier, or the cleanup could delete the volume after all.
    CloseHandle(held);

    // The system's text depends on the language of Windows, so the expected line is built from the
    // error code and not written out.
    const std::string line = volumes[2] + ": " + platform::SystemErrorText(ERROR_SHARING_VIOLATION);
    EXPECT_EQ(outcome.close, "OK");
    EXPECT_THAT(outcome.errors, IsEmpty());
    EXPECT_THAT(outcome.cleanup, ElementsAre(Fields{volumes[2], line, "", "2"}));
    EXPECT_THAT(outcome.report, ElementsAre(Fields{"cleanup", "0", line}));
    // Capital letters sort before small ones here, so the volume that stayed comes before
    // movie.mkv.
    EXPECT_THAT(FilesBelow(temp.path()), ElementsAre("Movie.part3.rar", "movie.mkv", "outcome.txt"));
}

TEST_F(QuickExtractWindow, MissingListFileClosesWithCancelAfterTheMessage)
{
    const fs::path missing = temp.path() / "gone.txt";
    // Started directly because run() would first write the list file that has to be missing here.
    QuickExtractProcess process(kQuickExtractHere, missing, temp.path() / "outcome.txt");

    EXPECT_EQ(process.wait(), 1);
    const Outcome outcome = process.outcome();
    EXPECT_EQ(outcome.close, "Cancel");
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_THAT(outcome.messages[0][1], testing::StartsWith("Unable to open needed temporary file: "));
    EXPECT_THAT(outcome.report, IsEmpty());
}

TEST_F(QuickExtractWindow, ThreeQuickExtractionsAtOnceRunAsThreeProcesses)
{
    // Held by pointer because the class can be neither copied nor moved when the vector grows.
    std::vector<std::unique_ptr<QuickExtractProcess>> processes;
    // Borrowed handles, laid side by side as WaitForMultipleObjects needs them; the process
    // objects close them.
    std::vector<HANDLE> handles;
    for (const char* name : {"One", "Two", "Three"}) {
        // A folder for each process keeps the volumes, the list and the outcome file of one from
        // being overwritten by another.
        const fs::path folder = temp.path() / name;
        fs::create_directory(folder);
        const std::vector<std::string> volumes = CopySet(folder, "rar5/newnaming", name);
        const fs::path list = WriteListFile(folder, "list.txt", {volumes[0]});
        processes.push_back(std::make_unique<QuickExtractProcess>(kQuickExtractTo, list, folder / "outcome.txt"));
        handles.push_back(processes.back()->handle());
    }

    // TRUE waits until all have ended, with 90 seconds for the three together. A null handle from
    // a failed start makes the wait fail, and the assertion with it.
    ASSERT_EQ(WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), TRUE, 90000),
              WAIT_OBJECT_0);
    // The name occurs twice in the path: the folder made above, then the one the extraction makes
    // for its set, as in One/One/movie.mkv.
    for (const char* name : {"One", "Two", "Three"})
        EXPECT_TRUE(fs::exists(temp.path() / name / name / "movie.mkv")) << name;
    for (const auto& process : processes) {
        // All have ended by now, so a wait of 0 merely fetches the exit code.
        EXPECT_EQ(process->wait(0), 0);
        EXPECT_EQ(process->outcome().close, "OK");
    }
}

// The process's quick-extract window, once it shows; nothing when the
// process ends first or shows none within a minute.
HWND FindQuickExtractWindow(HANDLE process)
{
    // Several quick extractions may show windows with the same title, so the process id decides
    // which one is meant.
    const DWORD id = GetProcessId(process);
    for (const ULONGLONG deadline = GetTickCount64() + 60000; GetTickCount64() < deadline;) {
        HWND window = nullptr;
        // Each call goes on behind the window found before it, so windows of other processes are
        // passed over; null ends this round.
        while ((window = FindWindowExW(nullptr, window, nullptr, L"Quillon")) != nullptr) {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == id && IsWindowVisible(window))
                return window;
        }
        // Serves as the pause between two rounds, and ends the search at once when the process
        // does. A failed wait also counts as an end.
        if (WaitForSingleObject(process, 10) != WAIT_TIMEOUT)
            return nullptr;
    }
    return nullptr;
}

std::string WindowText(HWND window)
{
    // Longer text is cut to 1023 characters, as the terminating null needs the last place.
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, static_cast<int>(std::size(text)));
    return platform::toUtf8(text);
}

// A ZIP of one entry of zeros, small on disk and slow enough to inflate to
// be met at work.
std::string MakeZeroZip(const fs::path& folder, std::size_t size)
{
    const std::string path = Utf8Path(folder / "zeros.zip");
    static const std::vector<char> zeros(size);
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // The closing 0 leaves the buffer in the caller's hands: libzip neither copies nor frees it,
    // so it must live until zip_close has read it.
    zip_source_t* source = zip_source_buffer(archive, zeros.data(), zeros.size(), 0);
    const zip_int64_t entry = zip_file_add(archive, "zeros.bin", source, ZIP_FL_ENC_UTF_8);
    // Deflate's fastest level keeps the making of the archive short.
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(entry), ZIP_CM_DEFLATE, 1);
    // The compression and the writing happen in this call; before it the entry is merely planned.
    zip_close(archive);
    return path;
}

TEST_F(QuickExtractWindow, CancelDuringALargeEntryClosesWithoutReportOrPartialFile)
{
    // 256u << 20 is 268,435,456 bytes, or 256 MiB of zeros.
    const std::string archive = MakeZeroZip(temp.path(), 256u << 20);
    const fs::path list = WriteListFile(temp.path(), "list.txt", {archive});
    QuickExtractProcess process(kQuickExtractTo, list, temp.path() / "outcome.txt");
    HWND window = FindQuickExtractWindow(process.handle());
    ASSERT_NE(window, nullptr);
    HWND fileBar = GetDlgItem(window, 1150);
    // PBM_GETPOS carries no pointer, so it can be sent to a bar in another process. The loop also
    // stops when the process ends or a minute has passed, and the two assertions after it tell
    // these cases apart from a moving bar.
    LRESULT percent = 0;
    // Caught as soon as the bar moves: a busy machine must not let the entry finish first.
    for (const ULONGLONG deadline = GetTickCount64() + 60000;
         percent < 1 && WaitForSingleObject(process.handle(), 0) == WAIT_TIMEOUT && GetTickCount64() < deadline;)
        percent = SendMessageW(fileBar, PBM_GETPOS, 0, 0);
    ASSERT_GE(percent, 1) << "the bar did not move within a minute";
    ASSERT_LT(percent, 100) << "the extraction ended before it could be seen at work";
    // A picture of the window at work, for people to look at.
    EXPECT_TRUE(SaveWindowPicture(window, "quick-extract-window-at-work.bmp"));
    EXPECT_EQ(WindowText(GetDlgItem(window, 1162)), "Archive");
    EXPECT_EQ(WindowText(GetDlgItem(window, 1153)), archive) << "the word Archive is shown once";
    EXPECT_EQ(WindowText(GetDlgItem(window, 1155)), "zeros.bin");

    // The same message as a click on the button. It is posted, so the test does not wait inside
    // the window's handler while the extraction winds down.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);

    EXPECT_EQ(process.wait(), 1);
    const Outcome outcome = process.outcome();
    EXPECT_EQ(outcome.close, "Cancel");
    EXPECT_THAT(outcome.report, IsEmpty());
    // The folder comes from the archive's name, zeros.zip, and the file from its entry; a
    // half-written file must not stay behind.
    EXPECT_FALSE(fs::exists(temp.path() / "zeros" / "zeros.bin"));
    EXPECT_TRUE(Exists(archive));
}

// A protected archive: the stored passwords first, each announced, then the
// prompt, answered by the test's password once and cancelled after that.
struct PasswordCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    const char* fixture;
    // Saved in this order, which is also the order of the tries.
    std::vector<std::string> stored;
    // Without a value the first prompt is already cancelled.
    std::optional<std::string> answer;
    // Also decides the expected exit code: 0 for OK, otherwise 1.
    const char* close;
    std::vector<std::string> statuses;
    // The file field is left empty in the table, since the archive's path is not known before the
    // test has copied it.
    std::vector<Fields> prompts;  // file, wrong-password line, ZIP
};

// The stored password list is the Wine user's: one test at a time owns it.
class StoredPasswords : public QuickExtractWindow {
protected:
    void SetUp() override
    {
        // Taken before the settings are read or changed, and given back in TearDown after the list
        // has been emptied, so the next owner does not find this test's passwords.
        listOwner_.emplace();
        // SavePasswords needs the passphrase of the current settings, so it is read once here and
        // kept for every save of the test.
        passphrase_ = settings::LoadQuickExtractSettings(platform::userRegistry()).PasswordPassphrase;
    }
    void TearDown() override
    {
        storePasswords({});
        listOwner_.reset();
    }

    void storePasswords(const std::vector<std::string>& passwords)
    {
        // The label has to be there but plays no part in the checks. TearDown passes an empty list
        // to clear what a test stored.
        std::vector<settings::PWandLabel> entries;
        for (const std::string& password : passwords)
            entries.push_back({"label " + password, password});
        settings::SavePasswords(platform::userRegistry(), passphrase_, entries);
    }

private:
    // Optional, so that the lock is held from SetUp to TearDown and not for the whole life of the
    // fixture object.
    std::optional<StoredSettingsLock> listOwner_;
    std::string passphrase_;
};

class QuickExtractPassword : public StoredPasswords, public testing::WithParamInterface<PasswordCase> {};

TEST_P(QuickExtractPassword, TriesTheStoredPasswordsThenAsks)
{
    const PasswordCase& c = GetParam();
    // The extension is kept so that the program sees the same kind of archive: zip/aes256.zip
    // becomes locked.zip and is extracted to the folder "locked".
    const std::string extension = fs::path(c.fixture).extension().string();
    const std::string archive = CopyFixtures(temp.path(), {{c.fixture, "locked" + extension}})[0];
    // Must come before run(), so that the process finds the list when it starts.
    storePasswords(c.stored);

    std::vector<Fields> prompts;
    // Taken by value because the test's parameter is constant and the path has to be filled in.
    for (Fields prompt : c.prompts) {
        prompt[0] = archive;
        prompts.push_back(prompt);
    }
    const bool ok = std::string(c.close) == "OK";
    const Outcome outcome = run(kQuickExtractTo, {archive}, c.answer, ok ? 0 : 1);

    EXPECT_EQ(outcome.close, c.close);
    // Compared as a whole, so a missing, extra or reordered announcement fails, as does any
    // announcement when nothing is stored.
    EXPECT_EQ(outcome.statuses, c.statuses);
    EXPECT_EQ(outcome.prompts, prompts);
    EXPECT_THAT(outcome.errors, IsEmpty());
    EXPECT_THAT(outcome.report, IsEmpty());
    if (ok) {
        EXPECT_FALSE(FilesBelow(temp.path() / "locked").empty());
    }
}

const std::vector<std::string> kTwoWrong{"wrong1", "wrong2"};
// One line for each try. Both also appear when the second password is the right one, as it is
// announced before it is tried.
const std::vector<std::string> kTrying{"Trying 1st password in the list", "Trying 2nd password in the list"};

// In the ZIP case the first prompt has no wrong-password line, "wrong" is given, and the second
// prompt shows the line and is cancelled. Two wrong stored passwords do not set that line: the
// first prompt after them still carries 0.
INSTANTIATE_TEST_SUITE_P(Archives, QuickExtractPassword, testing::Values(
    PasswordCase{"RarAnsweredAtThePrompt", "rar5/encrypted-data.rar", {}, "secret", "OK", {}, {{"", "0", "0"}}},
    PasswordCase{"RarPromptCancelled", "rar5/encrypted-headers.rar", {}, std::nullopt, "Cancel", {},
                 {{"", "0", "0"}}},
    PasswordCase{"RarTwoStoredWrongThenAnswered", "rar5/encrypted-data.rar", kTwoWrong, "secret", "OK", kTrying,
                 {{"", "0", "0"}}},
    PasswordCase{"RarSecondStoredRight", "rar4/encrypted-data.rar", {"wrong1", "secret"}, std::nullopt, "OK",
                 kTrying, {}},
    PasswordCase{"ZipWrongAnswerAsksAgainWithTheReason", "zip/aes256.zip", {}, "wrong", "Cancel", {},
                 {{"", "0", "1"}, {"", "1", "1"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The main window asks through the same prompt: the test's answer opens the
// archive and the row ends All OK.
TEST_F(StoredPasswords, MainWindowRowIsOpenedByThePromptsAnswer)
{
    // The window's other settings are those the main window tests keep.
    storePasswords({});
    const std::string archive = CopyFixtures(temp.path(), {{"rar5/encrypted-data.rar", "locked.rar"}})[0];
    // The session starts the program in its constructor, so the variable is needed for that one
    // line and is removed right after it.
    SetEnvironmentVariableW(L"QUILLON_TEST_PASSWORD", L"secret");
    QuillonSession quillon({Wide(archive)});
    SetEnvironmentVariableW(L"QUILLON_TEST_PASSWORD", nullptr);
    ASSERT_NE(quillon.window(), nullptr);

    ASSERT_TRUE(quillon.send("press 1060"));
    ASSERT_TRUE(quillon.waitUntilIdle());

    const ProgramState state = quillon.state();
    // The checks below index the first row, so the test must stop if there is none.
    ASSERT_EQ(state.rows.size(), 1u);
    EXPECT_EQ(state.rows[0][0], "456") << state.rows[0][1];
    EXPECT_TRUE(state.hasInfo(212, "Requesting password from user"));
    // The archive itself is one file, so more than one means that something was extracted.
    EXPECT_GT(FilesBelow(temp.path()).size(), 1u);
}

}
}
