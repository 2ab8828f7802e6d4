// The update check of the real program against a web server of the test's
// own on 127.0.0.1: the manual check's three messages and its offer, a
// server that never answers, no server at all, and the weekly automatic
// check decided by the stored time of the last one.
#include "loopback_web_server.h"
#include "quillon_session.h"

#include "platform/registry.h"
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <wininet.h>

#include <chrono>

namespace quillon::test {
namespace {

const settings::MainWindowLayout kLayout{{230, 43, 65, 80, 70, 230}, 92};
// The messages are compared letter for letter, so the runs of spaces inside them count.
constexpr char kNewVersion[] = "There is a new version available.   Would you like to download the installer?";
constexpr char kNoNewVersion[] = "No new version available.";
constexpr char kServerFailed[] = "Unable to connect to update server.  Please try again later.";
// Beyond WinINet's time-outs of the program, and what a blocked window
// thread holds up the state.
constexpr DWORD kCheckMs = 60000;

// The stored settings with the update check's two values set, put back
// when the test ends.
class StoredUpdateSettings {
public:
    // Without a time the last check counts as made just now, so it is recent whatever the other
    // value says.
    StoredUpdateSettings(int checkUpdates, std::optional<settings::OleDateTime> lastCheck)
    {
        settings::LoadAllSettings(platform::userRegistry(), original_, [](const std::string&) { return false; });
        settings::SettingsRecord changed = original_;
        changed.CheckUpdates = checkUpdates;
        changed.LastUpdateCheck = lastCheck.value_or(settings::OleDateTime::now());
        settings::SaveAllSettings(platform::userRegistry(), changed, kLayout);
    }
    ~StoredUpdateSettings() { settings::SaveAllSettings(platform::userRegistry(), original_, kLayout); }

private:
    // Declared before the record, so it is taken before the constructor reads the settings and
    // released only after the destructor has written them back.
    StoredSettingsLock lock_;
    settings::SettingsRecord original_;
};

// A Quillon whose web site is the given one.
class SessionAt {
public:
    explicit SessionAt(const std::string& site)
    {
        // The program inherits the environment as it is when it starts, so the variable is needed
        // only while the session is being made. The address is widened character by character,
        // which is right only for ASCII.
        SetEnvironmentVariableW(L"QUILLON_TEST_WEB_SITE", std::wstring(site.begin(), site.end()).c_str());
        session_.emplace();
        // Removed at once, so that a program started later does not inherit this address.
        SetEnvironmentVariableW(L"QUILLON_TEST_WEB_SITE", nullptr);
    }
    QuillonSession& operator*() { return *session_; }
    QuillonSession* operator->() { return &*session_; }

private:
    // Optional so that its construction can wait until the variable is set; a plain member would
    // be built before the constructor's body runs.
    std::optional<QuillonSession> session_;
};

// Gives an empty text when there was no message, so a comparison fails with readable output
// instead of reading past an empty list.
std::string LastMessage(const ProgramState& state)
{
    return state.messages.empty() ? std::string() : state.messages.back().second;
}

// The manual check run once; the messages it left.
ProgramState CheckNow(QuillonSession& session)
{
    EXPECT_TRUE(session.send("checkupdate"));
    ProgramState last;
    EXPECT_TRUE(session.waitUntil(
        [&](const ProgramState& state) {
            // Copied inside the condition, so the caller gets the very state that ended the wait,
            // or the last one seen if time ran out.
            last = state;
            return state.manualUpdateChecks == 1;
        },
        kCheckMs))
        << "the manual check did not end";
    return last;
}

// The value counts days with the time of day as a fraction: 6 + 23.0 / 24 is six days and 23 hours
// ago.
settings::OleDateTime DaysAgo(double days)
{
    settings::OleDateTime time = settings::OleDateTime::now();
    time.value -= days;
    return time;
}

// The cases show that a line end after the version does no harm, that an empty answer counts as no
// news, and that an error page is a failure and is not read as a version.
TEST(UpdateCheckWindow, ManualCheckTellsWhatTheServerAnswered)
{
    const struct {
        int status;
        const char* body;
        const char* message;
    } cases[] = {
        {200, "2.1\r\n", kNewVersion},
        {200, "2.0", kNoNewVersion},
        {200, "", kNoNewVersion},
        {404, "<!DOCTYPE html>\r\n<html><body>Not found</body></html>", kServerFailed},
    };
    // With the automatic check off, the one request counted below can only come from the manual
    // check.
    StoredUpdateSettings stored(0, std::nullopt);
    for (const auto& c : cases) {
        LoopbackWebServer server(c.status, c.body);
        SessionAt session(server.site());
        ASSERT_TRUE(session->window());
        const ProgramState state = CheckNow(*session);
        EXPECT_EQ(LastMessage(state), c.message) << c.status << ' ' << c.body;
        EXPECT_TRUE(state.opened.empty()) << "the offer was answered No";
        // Fatal, because the next line takes the first element.
        ASSERT_EQ(server.requestLines().size(), 1u) << c.body;
        EXPECT_EQ(server.requestLines()[0], "GET /update/version.txt HTTP/1.1");
    }
}

TEST(UpdateCheckWindow, YesOpensTheDownloadPage)
{
    StoredUpdateSettings stored(0, std::nullopt);
    // A third part is enough to make the version newer: the test above gets no offer for 2.0, this
    // one does for 2.0.1.
    LoopbackWebServer server(200, "2.0.1\r\n");
    SessionAt session(server.site());
    // The answer has to be in place before the check begins, as the offer appears in the middle of
    // it.
    ASSERT_TRUE(session->send("answer yes"));
    const ProgramState state = CheckNow(*session);
    EXPECT_EQ(LastMessage(state), kNewVersion);
    ASSERT_EQ(state.opened.size(), 1u);
    EXPECT_EQ(state.opened[0], server.site() + "/update_quillon.htm");
}

TEST(UpdateCheckWindow, ServerThatNeverAnswersEndsTheCheck)
{
    StoredUpdateSettings stored(0, std::nullopt);
    LoopbackWebServer server(200, "", true);
    SessionAt session(server.site());
    // Taken once the session exists, so the program's start does not count towards the limit.
    const auto start = std::chrono::steady_clock::now();
    const ProgramState state = CheckNow(*session);
    EXPECT_EQ(LastMessage(state), kServerFailed);
    // The limit is below the 60 seconds that CheckNow waits, so it is the program that must give
    // up in time. The single request shows that it did not try again.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(45));
    EXPECT_EQ(server.requests(), 1);
}

TEST(UpdateCheckWindow, NoServerListening)
{
    StoredUpdateSettings stored(0, std::nullopt);
    SessionAt session(LoopbackWebServer::SiteWithoutListener());
    EXPECT_EQ(LastMessage(CheckNow(*session)), kServerFailed);
}

TEST(UpdateCheckWindow, NoConnectionIsTold)
{
    DWORD connection = 0;
    // The message depends on what the system reports, which the test cannot change, so it runs
    // only where there is no connection.
    if (InternetGetConnectedState(&connection, 0))
        GTEST_SKIP() << "this system reports an internet connection (Wine always reports one), so the "
                        "no-connection message cannot be brought about";
    StoredUpdateSettings stored(0, std::nullopt);
    LoopbackWebServer server(200, "2.1");
    SessionAt session(server.site());
    EXPECT_EQ(LastMessage(CheckNow(*session)), "Unable to connect to the internet.");
    // The server would have offered a new version; no request shows that the program stopped
    // before asking it.
    EXPECT_EQ(server.requests(), 0);
}

// The cases stand on both sides of the limit: an hour short of seven days brings no check, seven
// days do. The last is long overdue but has the check switched off.
TEST(UpdateCheckWindow, WeeklyCheckWaitsForSevenDays)
{
    const struct {
        int checkUpdates;
        double daysAgo;
        bool checks;
    } cases[] = {
        {1, 6 + 23.0 / 24, false},
        {1, 7, true},
        {0, 30, false},
    };
    for (const auto& c : cases) {
        // Kept for the comparisons below, which tell by the formatted time whether the program has
        // stored a new one.
        const settings::OleDateTime last = DaysAgo(c.daysAgo);
        StoredUpdateSettings stored(c.checkUpdates, last);
        LoopbackWebServer server(200, "2.1\r\n");
        SessionAt session(server.site());
        ASSERT_TRUE(session->window());
        if (c.checks) {
            ProgramState seen;
            ASSERT_TRUE(session->waitUntil(
                [&](const ProgramState& state) {
                    seen = state;
                    return state.automaticUpdateChecks == 1;
                },
                kCheckMs))
                << c.daysAgo << " days: no automatic check";
            EXPECT_EQ(server.requests(), 1);
            EXPECT_EQ(LastMessage(seen), kNewVersion);
            EXPECT_NE(seen.lastUpdateCheck, last.format()) << "the check's time is kept";
        } else {
            // The decision is taken before the window shows: a check would
            // already have set the time of the last one.
            const ProgramState state = session->state();
            EXPECT_EQ(state.lastUpdateCheck, last.format()) << c.daysAgo << " days";
            // Gives a request that was wrongly started time to reach the server before the count
            // is read.
            Sleep(1000);
            EXPECT_EQ(server.requests(), 0) << c.daysAgo << " days";
            EXPECT_EQ(session->state().automaticUpdateChecks, 0);
        }
    }
}

}
}
