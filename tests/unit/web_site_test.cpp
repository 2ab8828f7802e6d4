// The addresses of the maker's web site, built from one setting.
#include "core/update/web_site.h"

#include <gtest/gtest.h>

namespace quillon::update {
namespace {

// Checks that every address is derived from the one site setting, and that a trailing slash on it
// changes nothing.
TEST(WebSite, AddressesOnTheSite)
{
    for (const char* site : {"https://www.veldmark.com", "https://www.veldmark.com/"}) {
        EXPECT_EQ(VersionFileUrl(site), "https://www.veldmark.com/update/version.txt");
        EXPECT_EQ(DownloadPageUrl(site), "https://www.veldmark.com/update_quillon.htm");
        EXPECT_EQ(HomePageUrl(site), "https://www.veldmark.com/");
        EXPECT_EQ(MailLink(site), "mailto:quillon@veldmark.com");
    }
    EXPECT_EQ(VersionFileUrl("http://127.0.0.1:8080"), "http://127.0.0.1:8080/update/version.txt");
    // A port has no place in a mail address, so it is dropped as well.
    EXPECT_EQ(MailLink("http://127.0.0.1:8080"), "mailto:quillon@127.0.0.1");
}

TEST(WebSite, ShippedSiteIsHttps)
{
    EXPECT_TRUE(ShippedWebSite().starts_with("https://")) << ShippedWebSite();
    // Kept without the slash, although the functions above accept either form.
    EXPECT_FALSE(ShippedWebSite().ends_with("/")) << ShippedWebSite();
}

}
}
