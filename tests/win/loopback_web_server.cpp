/*
 * Serves fixed HTTP answers on a loopback port that the system picks, so tests can run side by
 * side. The constructor binds, listens and starts one thread, which accepts connections and
 * answers them one after another until the destructor closes the listener. The request lines are
 * shared with the test's thread under a lock, while the list of held connections is touched by the
 * destructor only after the thread has ended.
 */
#include "loopback_web_server.h"

#include <ws2tcpip.h>

#include <stdexcept>

namespace quillon::test {

namespace {

constexpr DWORD kReadTimeoutMs = 5000;

struct WinsockStart {
    WinsockStart()
    {
        WSADATA data{};
        if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
            throw std::runtime_error("Winsock did not start");
    }
};

SOCKET BoundLoopbackSocket(int& port)
{
    // Runs on the first call only, before any socket is made; if it throws, the next call tries
    // again.
    static WinsockStart started;
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname reads back below.
    address.sin_port = 0;
    if (s == INVALID_SOCKET || bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
        throw std::runtime_error("no loopback port for the test's web server");
    int length = sizeof(address);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return s;
}

const char* Reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    default: return "Error";
    }
}

}

LoopbackWebServer::LoopbackWebServer(int status, std::string body, bool hang)
    : status_(status), body_(std::move(body)), hang_(hang)
{
    listener_ = BoundLoopbackSocket(port_);
    if (listen(listener_, 4) != 0)
        throw std::runtime_error("the test's web server cannot listen");
    // Started last, because serve() uses the listener at once.
    thread_ = std::thread([this] { serve(); });
}

LoopbackWebServer::~LoopbackWebServer()
{
    stopping_ = true;
    // Closing the listener ends the accept the thread waits in.
    closesocket(listener_);
    // The join comes before the loop over held_, which answer() fills without a lock.
    thread_.join();
    for (SOCKET connection : held_)
        closesocket(connection);
}

std::string LoopbackWebServer::site() const
{
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> LoopbackWebServer::requestLines() const
{
    std::lock_guard lock(linesLock_);
    return lines_;
}

std::string LoopbackWebServer::SiteWithoutListener()
{
    int port = 0;
    closesocket(BoundLoopbackSocket(port));
    return "http://127.0.0.1:" + std::to_string(port);
}

void LoopbackWebServer::serve()
{
    while (!stopping_) {
        SOCKET connection = accept(listener_, nullptr, nullptr);
        if (connection == INVALID_SOCKET)
            return;
        answer(connection);
    }
}

void LoopbackWebServer::answer(SOCKET connection)
{
    DWORD timeout = kReadTimeoutMs;
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof(timeout));
    std::string request;
    char buffer[1024];
    // Reads up to the blank line that ends the headers; a request body is not waited for.
    while (request.find("\r\n\r\n") == std::string::npos) {
        // Zero means the peer closed, a negative value an error or the time-out; what has arrived
        // by then is still recorded, even if empty.
        const int got = recv(connection, buffer, sizeof(buffer), 0);
        if (got <= 0)
            break;
        request.append(buffer, static_cast<std::size_t>(got));
    }
    {
        std::lock_guard lock(linesLock_);
        lines_.push_back(request.substr(0, request.find("\r\n")));
    }
    // Counted after the line is stored, so a test that sees the count also finds the line.
    ++requests_;
    if (hang_) {
        held_.push_back(connection);
        return;
    }
    const std::string reply = "HTTP/1.1 " + std::to_string(status_) + " " + Reason(status_) +
                              "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body_.size()) +
                              "\r\nConnection: close\r\n\r\n" + body_;
    send(connection, reply.data(), static_cast<int>(reply.size()), 0);
    shutdown(connection, SD_SEND);
    closesocket(connection);
}

}
