/*
 * Feeds a recording browser one list of addresses it should open and one it should refuse, then
 * compares what it recorded with the first list.
 */
#include "platform/RecordingBrowser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Browser, OpensOnlyHttpAndHttpsAddresses)
{
    const std::vector<std::string> allowed = {
        "http://example.com",
        "https://example.com/",
        "HTTPS://Example.COM/Path",
        "https://play.google.com/store/apps/details?id=org.tilehaven.game&hl=en",
        "https://www.tilehaven.org/TORVEX_policy/sp?lang=en",
        "https://example.com:8443/a%20b#top",
        "http://[::1]:8080/",
    };
    // Other schemes, missing hosts, blanks, quotes, control and non-ASCII bytes and overlong text
    // are covered here. The explicit length 26 (20 + 1 + 5) keeps the bytes after the NUL, where a
    // plain literal would end.
    const std::vector<std::string> refused = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "JavaScript://example.com/%0aalert(1)",
        "data:text/html,<script>alert(1)</script>",
        "intent://scan/#Intent;scheme=zxing;end",
        "ftp://example.com/file",
        "mailto:someone@example.com",
        "example.com",
        "//example.com",
        "http:example.com",
        "https://",
        "https:///etc/passwd",
        "https://user@/",
        "https://:80/",
        " https://example.com",
        "https://example.com/a b",
        "https://example.com/\n--new-window",
        "https://example.com/\"onload=",
        "https://example.com/`id`",
        std::string("https://example.com/\0.evil", 26),
        "https://example.com/\xc3\xa9",
        "https://example.com/" + std::string(9000, 'a'),
    };

    platform::RecordingBrowser browser;
    for (const std::string& url : allowed)
        EXPECT_TRUE(browser.Open(url)) << url;
    for (const std::string& url : refused)
        EXPECT_FALSE(browser.Open(url)) << url;
    // Equality shows that refused addresses leave no record and that opened ones are kept in order
    // and unaltered, capitals included.
    EXPECT_EQ(browser.Opened(), allowed);
}

} // namespace
