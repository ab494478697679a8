/*
 * Tests NSHTTPCookieStorage: parsing Set-Cookie lines for a request host and path, then matching
 * stored cookies to later requests, expiry, replacement and deletion. The fixture injects a clock
 * that returns its member now, so tests move time by changing now. A separate test lets expiry
 * follow an installed VirtualClock instead.
 */
#include <gtest/gtest.h>

#include "Platform/RunLoop/VirtualClock.h"
#include "Platform/Storage/NSHTTPCookieStorage.h"

namespace {

class Cookies : public ::testing::Test {
protected:
    std::shared_ptr<NSHTTPCookieStorage> store = std::make_shared<NSHTTPCookieStorage>();
    double now = 1300000000;
    void SetUp() override {
        // The lambda captures this, so every expiry check reads the current value of now.
        store->setClock([this] { return now; });
    }
    // Keeps the store's order, so comparisons also check ordering.
    std::vector<std::string> names(const std::vector<std::shared_ptr<NSHTTPCookie>>& cs) {
        std::vector<std::string> out;
        for (auto& c : cs) out.push_back(c->name);
        return out;
    }
};

TEST_F(Cookies, SetCookieHeadersAndMatching) {
    // The host is given in mixed case, and the later lowercase lookups still match it, host-only
    // cookie included.
    store->setCookiesFromResponseHeaders(
        {
            "sid=abc; Path=/; Domain=.quenda.example; HttpOnly",
            "host_only=1",
            "deep=2; Path=/a/b",
            "secure=3; Secure",
            "other=4; Domain=evil.example",        // not the host's domain: refused
            "tld=5; Domain=.example",              // a bare top-level domain: refused
            "=novalue",                            // no name: refused
            "garbage",                             // no "=": refused
        },
        "M.Quenda.Example", "/index.htm");
    // Only four of the eight lines are kept, in the order they were given.
    EXPECT_EQ(names(store->cookies()), (std::vector<std::string>{"sid", "host_only", "deep", "secure"}));

    // deep comes first as the longest matching path. secure is left out because the last argument
    // is false.
    EXPECT_EQ(store->cookieHeaderForHost("m.quenda.example", "/a/b/c", false), "deep=2; sid=abc; host_only=1");
    // Host-only cookies stay with their host; domain cookies go to every host below.
    EXPECT_EQ(names(store->cookiesForHost("www.quenda.example", "/a/b/c", true)), (std::vector<std::string>{"sid"}));
    EXPECT_EQ(names(store->cookiesForHost("quenda.example", "/", false)), (std::vector<std::string>{"sid"}));
    EXPECT_TRUE(store->cookiesForHost("notquenda.example", "/", false).empty());
    // Paths match by segments (longer paths first, then in the order set); secure cookies need TLS.
    EXPECT_EQ(names(store->cookiesForHost("m.quenda.example", "/a/bc", false)), (std::vector<std::string>{"sid", "host_only"}));
    EXPECT_EQ(names(store->cookiesForHost("m.quenda.example", "/a/x", true)),
              (std::vector<std::string>{"sid", "host_only", "secure"}));
}

TEST_F(Cookies, ExpiryReplacementAndDeletion) {
    store->setCookiesFromResponseHeaders({"a=1; Max-Age=60", "b=2; Expires=Wed, 09 Jun 2021 10:18:14 GMT",
                                          "c=3; Domain=.quenda.example", "d=4"},
                                         "m.quenda.example", "/");
    EXPECT_EQ(names(store->cookies()), (std::vector<std::string>{"a", "b", "c", "d"}));
    auto a = store->cookies()[0];
    EXPECT_FALSE(a->isSessionOnly());
    // Max-Age is added to the clock's time when the header is parsed: 1300000000 + 60.
    EXPECT_EQ(a->expiresDate->timeIntervalSince1970, now + 60);
    // An Expires date becomes an absolute time since 1970, independent of now.
    EXPECT_EQ(store->cookies()[1]->expiresDate->timeIntervalSince1970, 1623233894);

    now += 61;  // "a" expires
    EXPECT_EQ(names(store->cookies()), (std::vector<std::string>{"b", "c", "d"}));
    // Same name, domain and path replaces; an expired one deletes.
    store->setCookiesFromResponseHeaders({"d=new", "b=gone; Max-Age=0"}, "m.quenda.example", "/");
    // d is replaced and b is removed by its zero Max-Age, leaving c and the new d.
    EXPECT_EQ(names(store->cookies()), (std::vector<std::string>{"c", "d"}));
    EXPECT_EQ(store->cookies()[1]->value, "new");

    store->deleteCookiesForDomain("quenda.example");  // not the same text as ".quenda.example"
    EXPECT_EQ(store->cookies().size(), 2u);
    store->deleteCookiesForDomain(".quenda.example");
    EXPECT_EQ(names(store->cookies()), (std::vector<std::string>{"d"}));
    // deleteCookie takes the stored cookie returned by cookies().
    store->deleteCookie(store->cookies()[0]);
    EXPECT_TRUE(store->cookies().empty());
    store->setCookiesFromResponseHeaders({"x=1", "y=2"}, "h.example", "/");
    store->deleteAllCookies();
    EXPECT_TRUE(store->cookies().empty());
}

TEST(CookieClock, ExpiryFollowsTheRunLoopClock) {
    // The store is made after install and gets no setClock, so its expiry follows this clock.
    // setCurrent(nullptr) at the end uninstalls it.
    auto clock = VirtualClock::install();
    auto store = std::make_shared<NSHTTPCookieStorage>();
    store->setCookiesFromResponseHeaders({"t=1; Max-Age=10"}, "h.example", "/");
    clock->advance(9);
    EXPECT_EQ(store->cookies().size(), 1u);
    // 9 + 2 = 11 seconds passes the 10-second Max-Age.
    clock->advance(2);
    EXPECT_TRUE(store->cookies().empty());
    Clock::setCurrent(nullptr);
}

TEST_F(Cookies, SharedStoreIsOne) {
    // Two calls must return the same shared_ptr.
    EXPECT_EQ(NSHTTPCookieStorage::sharedHTTPCookieStorage(), NSHTTPCookieStorage::sharedHTTPCookieStorage());
}

}  // namespace
