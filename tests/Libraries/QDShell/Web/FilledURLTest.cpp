// The device and session parameters that the web pages add to the site's addresses.
#include <map>

#include "WebTestSupport.h"

#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Platform/Foundation/NSString.h"

using namespace web_test;

namespace {

// The address without its query, and the query's pairs (UTF-8).
struct FilledAddress {
    std::string base;
    std::map<std::string, std::string> parameters;
};

FilledAddress splitFilledAddress(const NSURL& url) {
    FilledAddress out;
    const std::string& text = url.absoluteString();
    out.base = text.substr(0, text.find('?'));
    if (url.query()) {
        const Dictionary parsed = NSURL::parseQuery(*url.query(), NSUTF8StringEncoding);
        for (const auto& [name, values] : parsed)
            out.parameters[name] = values[0].stringValue();
    }
    return out;
}

class FilledURLTest : public WebTest {};

TEST_F(FilledURLTest, SiteAddressesGetTheDeviceAndTheSessionOnlyOverTLS) {
    struct Row {
        const char* address;
        bool loggedIn;
        const char* base;
        std::map<std::string, std::string> extra;  // besides udid and ttid
    };
    const std::map<std::string, std::string> none;
    const Row rows[] = {
        {"https://www.quenda.test/p.htm?x=1", false, "https://www.quenda.test/p.htm", {{"x", "1"}}},
        {"https://www.quenda.test/p.htm?x=1", true, "https://www.quenda.test/p.htm", {{"x", "1"}, {"sid", "web-test-sid"}}},
        // A stale session of a logged-out user goes.
        {"https://www.quenda.test/p.htm?sid=old&y=2", false, "https://www.quenda.test/p.htm", {{"y", "2"}}},
        // A logged-in user's session is written over the page's.
        {"https://www.quenda.test/p.htm?sid=old", true, "https://www.quenda.test/p.htm", {{"sid", "web-test-sid"}}},
        // Plain http never carries the session.
        {"http://www.quenda.test/p.htm?sid=old&z=3", true, "http://www.quenda.test/p.htm", {{"z", "3"}}},
        {"http://m.quenda.test/", true, "http://m.quenda.test/", none},
        // The mall's domain is the site's too; a host of the site in capitals as well.
        {"https://detail.quendamall.test/item.htm?id=7", true, "https://detail.quendamall.test/item.htm",
         {{"id", "7"}, {"sid", "web-test-sid"}}},
        {"https://WWW.Quenda.TEST/a", false, "https://WWW.Quenda.TEST/a", none},
        // Port 80 goes, any other stays.
        {"https://www.quenda.test:80/p", false, "https://www.quenda.test/p", none},
        {"https://www.quenda.test:8443/p", false, "https://www.quenda.test:8443/p", none},
        // The fragment is dropped.
        {"https://www.quenda.test/p?k=v#top", false, "https://www.quenda.test/p", {{"k", "v"}}},
        // A query written in GB 18030 comes back as UTF-8 with the same parameters.
        {"https://www.quenda.test/s?q=%D6%D0%CE%C4&n=1", false, "https://www.quenda.test/s", {{"q", "中文"}, {"n", "1"}}},
        {"https://www.quenda.test/s?q=%E4%B8%AD%E6%96%87&n=1", false, "https://www.quenda.test/s",
         {{"q", "中文"}, {"n", "1"}}},
        // Reserved characters in values stay inside their value.
        {"https://www.quenda.test/s?r=a%26b%3Dc", false, "https://www.quenda.test/s", {{"r", "a&b=c"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.address) + (row.loggedIn ? " (logged in)" : ""));
        VOX::clearSession();
        if (row.loggedIn) logIn();
        auto filled = QDWebViewController::filledURLWithURL(NSURL::URLWithString(row.address));
        ASSERT_TRUE(filled);
        FilledAddress got = splitFilledAddress(*filled);
        EXPECT_EQ(got.base, row.base);
        std::map<std::string, std::string> expected = row.extra;
        expected["udid"] = kDeviceId;
        expected["ttid"] = kTTID;
        EXPECT_EQ(got.parameters, expected);
    }
}

TEST_F(FilledURLTest, AddressesOutsideTheSiteStayByteForByte) {
    logIn();
    for (const char* address : {"http://outside.example/p?b=%D6%D0&a=1&a=2&sid=x#frag",
                                "https://quenda.test.outside.example/p?x=%2F",
                                "https://notquenda.test/p?q=1",
                                "https://www.quenda.test.evil.example:80/p?q=1"}) {
        auto url = NSURL::URLWithString(address);
        ASSERT_TRUE(url) << address;
        auto filled = QDWebViewController::filledURLWithURL(url);
        ASSERT_TRUE(filled);
        EXPECT_EQ(filled->absoluteString(), address);
    }
    EXPECT_EQ(QDWebViewController::filledURLWithURL(nullptr), nullptr);
}

TEST_F(FilledURLTest, WithoutAStoredConfigurationNoAddressIsTheSites) {
    QDPrefsHelper::setAppConfigurations(Value::dictionary());
    const char* address = "https://www.quenda.test/p?sid=old";
    EXPECT_EQ(QDWebViewController::filledURLWithURL(NSURL::URLWithString(address))->absoluteString(), address);
}

}  // namespace
