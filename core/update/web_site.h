#pragma once

#include <string>
#include <string_view>

namespace quillon::update {

// The maker's web site, scheme and host without a final "/"
// ("https://www.veldmark.com"): the build setting QUILLON_WEB_SITE.
std::string_view ShippedWebSite();

// The addresses on a site (given as ShippedWebSite gives it; a final "/" is
// ignored).
std::string VersionFileUrl(std::string_view site);
std::string DownloadPageUrl(std::string_view site);
std::string HomePageUrl(std::string_view site);
// A new e-mail to the maker: "mailto:quillon@" and the site's host without
// its "www." and port.
std::string MailLink(std::string_view site);

}
