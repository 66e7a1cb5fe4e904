#pragma once

#include <string>
#include <string_view>

namespace vx {

// The encoding of the site's query values: letters, digits and "-_.*@" stay,
// a blank is "%20", every other byte "%XX" in upper-case hex.
std::string UrlEncode(std::string_view text);

// The site's pages. site is the scheme and host ("https://vantrix.example"),
// with or without a closing "/"; every address is empty when no site is set.
std::string SitePage(std::string_view site, std::string_view path);
std::string InfoRequestAddress(std::string_view site, std::string_view installedVersion, bool silent);
std::string UsageReportAddress(std::string_view site, std::string_view userId, int lastViewedGame,
                               std::string_view version);
inline constexpr std::string_view kHomePage = "/";
inline constexpr std::string_view kForumPage = "/forum";
inline constexpr std::string_view kVersionHistoryPage = "/VersionHistory.php";
inline constexpr std::string_view kNewsPage = "/VX_news.php";
inline constexpr std::string_view kPollPage = "/VX_poll.php";

// The file name of an address: the text after the last "/", every "%20" a blank.
std::string UrlFileName(std::string_view address);

}  // namespace vx
