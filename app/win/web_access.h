#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace quillon::app {

// The maker's web site as this run reaches it, and the one way the program
// opens a web address or an e-mail link: the shell's "open" verb. Under test
// control the site is the test's own (or none: nothing leaves the machine)
// and addresses are recorded instead of opened.
class WebAccess {
public:
    static WebAccess& instance();

    const std::string& site() const { return site_; }
    void open(HWND owner, const std::string& address);

    void forTests(std::string site)
    {
        site_ = std::move(site);
        recordOnly_ = true;
    }
    const std::vector<std::string>& opened() const { return opened_; }

private:
    WebAccess();

    std::string site_;
    bool recordOnly_ = false;
    std::vector<std::string> opened_;
};

}
