/*
 * Builds the update, download, home page and mail addresses from one site text. The page addresses
 * first drop every final slash and then add their own path, so a site given with or without one
 * yields the same result.
 */
#include "core/update/web_site.h"

namespace quillon::update {

namespace {

std::string_view WithoutFinalSlash(std::string_view site)
{
    while (!site.empty() && site.back() == '/')
        site.remove_suffix(1);
    return site;
}

std::string_view HostOf(std::string_view site)
{
    // The scheme goes first, since its colon would otherwise end the host at the cut below.
    if (const std::size_t scheme = site.find("://"); scheme != std::string_view::npos)
        site.remove_prefix(scheme + 3);
    site = site.substr(0, site.find_first_of(":/"));
    if (site.starts_with("www."))
        site.remove_prefix(4);
    return site;
}

}

std::string_view ShippedWebSite()
{
    return QUILLON_WEB_SITE;
}

std::string VersionFileUrl(std::string_view site)
{
    return std::string(WithoutFinalSlash(site)) + "/update/version.txt";
}

std::string DownloadPageUrl(std::string_view site)
{
    return std::string(WithoutFinalSlash(site)) + "/update_quillon.htm";
}

std::string HomePageUrl(std::string_view site)
{
    return std::string(WithoutFinalSlash(site)) + "/";
}

std::string MailLink(std::string_view site)
{
    return "mailto:quillon@" + std::string(HostOf(site));
}

}
