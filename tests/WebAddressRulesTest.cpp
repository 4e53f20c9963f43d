/*
 * Runs a table of addresses through the rules that decide which ones may be fetched, with plain
 * http closed and then with it opened to other hosts. The host that would really be contacted
 * decides, not how the text begins.
 */
#include "platform/WebAddressRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::WebAddressRules;

// Which hosts count as this machine for plain http: only what really is loopback, however
// the address is spelled; anything that merely looks like it goes out as a refusal.
TEST(WebAddressRulesTest, PlainHttpOnlyToThisMachine)
{
    struct Case {
        const char* url;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"https://content.example.org/cdn/html5-common/ourgames.json", true},
        {"http://127.0.0.1:8080/a", true},
        {"http://127.8.9.10/a", true},
        {"http://localhost/a", true},
        {"http://LOCALHOST./a", true},
        {"http://[::1]:9/a", true},
        {"http://[::ffff:127.0.0.1]/a", true},
        {"HTTP://127.0.0.1/a", true},
        {"http://127.0.0.1.example.org/a", false},
        {"http://127.0.0.1@example.org/a", false},
        {"http://localhost.example.org/a", false},
        {"http://[::2]/a", false},
        {"http://10.0.0.1/a", false},
        {"http://example.org/a", false},
        {"ftp://127.0.0.1/a", false},
        {"gopher://localhost/a", false},
        {"data:text/plain,hello", false},
        {"//example.org/a", false},
        {"not an address", false},
    };
    const WebAddressRules strict(false, "");
    const WebAddressRules open(true, "");
    for (const Case& c : cases) {
        const auto verdict = strict.Check(c.url, false);
        EXPECT_EQ(verdict.Ok(), c.allowed) << c.url << ": " << verdict.problem;
        if (verdict.Ok()) {
            // An accepted address must come back in the verdict, since an empty one could not be
            // fetched.
            EXPECT_FALSE(verdict.url.empty()) << c.url;
        }
    }
    EXPECT_TRUE(open.Check("http://example.org/a", false).Ok());
    EXPECT_FALSE(open.Check("ftp://example.org/a", false).Ok()) << "ALLOW_HTTP opens http only";
}

} // namespace
