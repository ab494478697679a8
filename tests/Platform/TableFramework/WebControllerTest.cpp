// The web page screen: it loads its one address when that is http or https, and nothing else.
#include <gtest/gtest.h>

#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/TableFramework/Controllers/WebController.h"
#include "Platform/UIKit/UIWebView.h"
#include "TableFrameworkTestSupport.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"

namespace {

// Only http and https addresses, in any letter case, make a request. Other schemes, an empty
// string and plain text load nothing.
TEST(WebControllerScreen, LoadsOnlyWebAddresses) {
    TestHTTPServer server;
    server.route("/rule.htm", [](const TestHTTPRequest&) {
        return TestHTTPResponse::text("<html><body>page</body></html>", 200, "text/html");
    });
    server.route("/a", [](const TestHTTPRequest&) {
        return TestHTTPResponse::text("<html><body>page</body></html>", 200, "text/html");
    });
    std::string upper = server.url("/a?b=1");
    // Replaces the first four characters (the scheme) with HTTP, so the upper-case scheme is
    // covered too.
    upper.replace(0, 4, "HTTP");
    const struct {
        std::string url;
        bool loads;
    } cases[] = {{server.url("/rule.htm"), true}, {upper, true}, {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false}, {"bundle://page.html", false}, {"", false}, {"not a url", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // The request count before this case, so a loaded page shows as exactly one more request.
        const size_t before = server.requests().size();
        auto screen = WebController::initWithURL(c.url);
        EXPECT_EQ(WebController::isLoadableURL(c.url), c.loads);
        ASSERT_TRUE(screen->view());
        ASSERT_TRUE(screen->webView());
        // The web view fills the screen's view in every case, whether or not it loads.
        EXPECT_EQ(screen->webView()->frame(), screen->view()->bounds());
        if (c.loads) {
            // The engine keeps real time: the page has come once the view shows it.
            EXPECT_TRUE(NSRunLoop::mainRunLoop()->runUntil(
                [&] { return !screen->webView()->isLoading() && !screen->webView()->pageHTML().empty(); }, 30));
            // The page was fetched from the server exactly once.
            EXPECT_EQ(server.requests().size(), before + 1);
        } else {
            // A refused address leaves the web view with no request at all.
            EXPECT_FALSE(screen->webView()->request());
            EXPECT_FALSE(screen->webView()->isLoading());
        }
    }
    Value args[] = {Value("http://m.test/x")};
    // Builds the screen from the class name and the initialiser name, expecting a UIViewController
    // subclass. It then checks that the address reached url().
    auto byName = NSObjectCreateByNameWithInitializer("WebController", "initWithURL:", args, UIViewController::staticClass());
    ASSERT_TRUE(std::dynamic_pointer_cast<WebController>(byName));
    EXPECT_EQ(std::static_pointer_cast<WebController>(byName)->url(), "http://m.test/x");
}

}  // namespace
