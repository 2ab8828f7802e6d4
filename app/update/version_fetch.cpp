#include "app/update/version_fetch.h"

#include "platform/text.h"

#include <windows.h>
#include <wininet.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace quillon::app {

namespace {

constexpr DWORD kTimeoutMs = 10000;
// Beyond WinINet's own time-outs, which not every WinINet keeps for a
// server that accepts and then says nothing.
constexpr auto kLongestFetch = std::chrono::seconds(20);
constexpr std::size_t kMostRead = 4096;

// Closes a WinINet handle when it goes.
class InternetHandle {
public:
    explicit InternetHandle(HINTERNET handle) : handle_(handle) {}
    ~InternetHandle()
    {
        if (handle_)
            InternetCloseHandle(handle_);
    }
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
    HINTERNET get() const { return handle_; }

private:
    HINTERNET handle_;
};

void SetTimeouts(HINTERNET session)
{
    DWORD timeout = kTimeoutMs;
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT,
                         INTERNET_OPTION_DATA_SEND_TIMEOUT, INTERNET_OPTION_DATA_RECEIVE_TIMEOUT})
        InternetSetOptionW(session, option, &timeout, sizeof(timeout));
}

VersionAnswer FetchOnce(const std::string& url)
{
    VersionAnswer answer;
    DWORD state = 0;
    if (!InternetGetConnectedState(&state, 0)) {
        answer.outcome = VersionAnswer::Outcome::NotConnected;
        return answer;
    }
    InternetHandle session(InternetOpenW(L"Quillon/2.0", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session.get())
        return answer;
    SetTimeouts(session.get());
    InternetHandle file(InternetOpenUrlW(session.get(), platform::toWide(url).c_str(), nullptr, 0,
                                         INTERNET_FLAG_RELOAD | INTERNET_FLAG_TRANSFER_BINARY |
                                             INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_COOKIES,
                                         0));
    if (!file.get())
        return answer;
    DWORD status = 0;
    DWORD size = sizeof(status);
    if (!HttpQueryInfoW(file.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
        return answer;
    char buffer[512];
    while (answer.body.size() < kMostRead) {
        DWORD read = 0;
        if (!InternetReadFile(file.get(), buffer, sizeof(buffer), &read))
            return answer;
        if (read == 0)
            break;
        answer.body.append(buffer, read);
    }
    answer.httpStatus = static_cast<int>(status);
    answer.outcome = VersionAnswer::Outcome::Answered;
    return answer;
}

}

VersionAnswer FetchVersionFile(const std::string& url)
{
    // No web site (a test run that names none): nothing is asked of anyone.
    if (url.find("://") == std::string::npos)
        return VersionAnswer{};
    // The fetch runs on a thread of its own so that the wait is bounded; one
    // that is given up ends on its own later, holding nothing but its copies.
    auto promise = std::make_shared<std::promise<VersionAnswer>>();
    std::future<VersionAnswer> answer = promise->get_future();
    std::thread([promise, url, priority = GetThreadPriority(GetCurrentThread())] {
        SetThreadPriority(GetCurrentThread(), priority);
        promise->set_value(FetchOnce(url));
    }).detach();
    if (answer.wait_for(kLongestFetch) != std::future_status::ready)
        return VersionAnswer{};
    return answer.get();
}

}
