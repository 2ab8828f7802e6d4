// A small web server of a test's own on 127.0.0.1: it answers every request
// with one fixed answer, or accepts and never answers. Nothing of it reaches
// beyond the machine.
#pragma once

#include <winsock2.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quillon::test {

class LoopbackWebServer {
public:
    // An answer "HTTP/1.1 <status>" with the body; `hang`: accept, read the
    // request, never answer.
    LoopbackWebServer(int status, std::string body, bool hang = false);
    ~LoopbackWebServer();
    LoopbackWebServer(const LoopbackWebServer&) = delete;
    LoopbackWebServer& operator=(const LoopbackWebServer&) = delete;

    // "http://127.0.0.1:<port>"
    std::string site() const;
    int requests() const { return requests_; }
    // The request lines received ("GET /update/version.txt HTTP/1.1").
    std::vector<std::string> requestLines() const;

    // A site where nothing listens: a port taken and given back at once.
    static std::string SiteWithoutListener();

private:
    void serve();
    void answer(SOCKET connection);

    int status_;
    std::string body_;
    bool hang_;
    SOCKET listener_ = INVALID_SOCKET;
    int port_ = 0;
    std::atomic<int> requests_{0};
    std::atomic<bool> stopping_{false};
    mutable std::mutex linesLock_;
    std::vector<std::string> lines_;
    std::vector<SOCKET> held_;
    std::thread thread_;
};

}
