/*
 * One WebAccess serves the whole process, built with the shipped site at the first instance()
 * call; once forTests has run, open only appends each address to a list.
 */
#include "app/win/web_access.h"

#include "core/update/web_site.h"
#include "platform/text.h"

#include <shellapi.h>

namespace quillon::app {

WebAccess& WebAccess::instance()
{
    static WebAccess access;
    return access;
}

WebAccess::WebAccess() : site_(update::ShippedWebSite()) {}

void WebAccess::open(HWND owner, const std::string& address)
{
    if (recordOnly_) {
        opened_.push_back(address);
        return;
    }
    ShellExecuteW(owner, L"open", platform::toWide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}
