// The web page screen: it loads its one address when that is http or https, and nothing else.
#include <gtest/gtest.h>

#include "Platform/TableFramework/Controllers/WebController.h"
#include "Platform/UIKit/UIWebView.h"
#include "TableFrameworkTestSupport.h"

namespace {

class WebControllerPages : public UIWebViewPageLoader {
public:
    std::vector<std::string> asked;
    void loadRequest(const UIWebViewRequest& request,
                     std::function<void(const Result<UIWebViewResponse>&)> done) override {
        asked.push_back(request.url);
        UIWebViewResponse page;
        const std::string html = "<html><body>page</body></html>";
        page.body.assign(html.begin(), html.end());
        done(page);
    }
};

TEST(WebControllerScreen, LoadsOnlyWebAddresses) {
    auto pages = std::make_shared<WebControllerPages>();
    UIWebView::setPageLoader(pages);
    const struct {
        const char* url;
        bool loads;
    } cases[] = {{"http://m.test/rule.htm", true}, {"HTTPS://m.test/a?b=1", true}, {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false}, {"bundle://page.html", false}, {"", false}, {"not a url", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        pages->asked.clear();
        auto screen = WebController::initWithURL(c.url);
        EXPECT_EQ(WebController::isLoadableURL(c.url), c.loads);
        ASSERT_TRUE(screen->view());
        ASSERT_TRUE(screen->webView());
        EXPECT_EQ(screen->webView()->frame(), screen->view()->bounds());
        EXPECT_EQ(pages->asked.size(), c.loads ? 1u : 0u);
    }
    Value args[] = {Value("http://m.test/x")};
    auto byName = NSObjectCreateByNameWithInitializer("WebController", "initWithURL:", args, UIViewController::staticClass());
    ASSERT_TRUE(std::dynamic_pointer_cast<WebController>(byName));
    EXPECT_EQ(std::static_pointer_cast<WebController>(byName)->url(), "http://m.test/x");
    UIWebView::setPageLoader(nullptr);
}

}  // namespace
