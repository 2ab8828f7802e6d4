#pragma once

#include <string>

namespace quillon::app {

// One fetch of the version file over WinINet.
struct VersionAnswer {
    enum class Outcome {
        NotConnected,  // the computer has no internet connection
        Failed,        // no session, no connection, no answer in time, or a broken transfer
        Answered,
    };
    Outcome outcome = Outcome::Failed;
    int httpStatus = 0;
    std::string body;  // the start of the answer, enough for its first line
};

// Fetches from the server (never from a cache), each network step bounded
// by a time-out so that a server that never answers ends the check.
VersionAnswer FetchVersionFile(const std::string& url);

}
