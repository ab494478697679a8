// The item web page, the cart web page and the description page.
#include "WebTestSupport.h"

#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDShell/Web/QDXCartH5ViewController.h"
#include "Libraries/QDShell/Web/QDXDetailH5BroswerViewController.h"
#include "Libraries/QDShell/Web/QDXDetailZoomWebViewController.h"
#include "Libraries/QDShell/Web/QDXH5ItemDetailViewController.h"
#include "Libraries/QDUI/Views/RemoteImageView+QDXDefaultImage.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailModel.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIImage.h"
#include "Support/Renderer/RenderedView.h"

using namespace web_test;

namespace {

class WebPagesTest : public WebTest {
protected:
    void SetUp() override {
        WebTest::SetUp();
        // Every path without its own route answers 200 with an HTML page titled by that path and
        // holding no links, so whatever substitute address a test stores (item or cart) loads and
        // is counted by requestsFor.
        server.setFallback([](const TestHTTPRequest& request) {
            return TestHTTPResponse::text(htmlPage(request.path), 200, "text/html; charset=utf-8");
        });
    }

    // Stores the app configuration with these web pages in place of the built-in ones.
    static void useSubstitutes(Value substitutes) {
        // Reads the stored configuration, replaces only its substitutes member and stores the
        // whole configuration back, so the rest of the built-in configuration stored by
        // WebTest::SetUp stays in force.
        Value configuration = QDPrefsHelper::appConfigurations().deepCopy();
        configuration.setObjectForKey(std::move(substitutes), QDPrefsHelper::kH5SubstituteURLsMember);
        QDPrefsHelper::setAppConfigurations(configuration);
    }

    // The id "42" is what the item page puts in place of "%@" in a "detail" substitute
    // ("/item/%@.htm" becomes "/item/42.htm"), and the first entry of pictures is the one the
    // screen shows.
    static std::shared_ptr<QDKapiItemDetailModel> itemModel(std::vector<std::string> pictures) {
        auto model = std::make_shared<QDKapiItemDetailModel>("42");
        model->item = std::make_shared<QDKapiItem>();
        model->item->picsPath = std::move(pictures);
        return model;
    }

    // Counts recorded requests with exactly this path, so a test can tell a page that was fetched
    // again (count 2) from one that was only shown again.
    size_t requestsFor(const std::string& path) const {
        size_t n = 0;
        for (const auto& request : server.requests()) n += request.path == path;
        return n;
    }
};

TEST_F(WebPagesTest, TheItemPageShowsTheItemsWebPageBesideItsPicture) {
    useSubstitutes(Value::dictionary({{"detail", Value(siteURL("a.m.quenda.test", "/item/%@.htm"))}}));
    NSHTTPCookieStorage::sharedHTTPCookieStorage()->setCookie(cookie("old", ".quenda.test"));
    auto screen = QDXH5ItemDetailViewController::initWithKapiItemDetail(
        itemModel({"https://img.quenda.test/bao/pic1.jpg", "https://img.quenda.test/bao/pic2.jpg"}));
    // The cookie was stored before the screen existed, so a count of 0 here shows that making the
    // item screen empties the shared cookie store.
    EXPECT_EQ(cookieCount(), 0u);  // deleted as the screen is made

    auto page = screen->h5BroswerViewController();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->customFontEnabled());
    // Native interception off means item links on this page load in the web view instead of going
    // to the navigator, as WebViewControllerTest checks for this page class.
    EXPECT_FALSE(page->nativeInterceptionEnabled());
    EXPECT_EQ(page->homeURL()->absoluteString(), siteURL("a.m.quenda.test", "/item/42.htm"));

    // Width 678 splits into a picture column of 172 and a page of 678 - 172 = 506; the picture is
    // 172 - 2 * 20 = 132 square inside 20-point margins.
    screen->view()->setFrame(CGRectMake(0, 0, 678, 728));
    screen->viewWillAppear(false);
    ASSERT_TRUE(runUntilLoaded(*page->webView()));
    EXPECT_EQ(requestsFor("/item/42.htm"), 1u);
    EXPECT_EQ(screen->itemImageBackgroundView()->frame(), CGRectMake(0, 0, 172, 728));
    EXPECT_EQ(screen->itemImageView()->frame(), CGRectMake(20, 20, 132, 132));
    // The shown address is the first picture's address with "_160x160.jpg" appended; the second
    // picture is not used here.
    EXPECT_EQ(screen->itemImageView()->urlPath(), "https://img.quenda.test/bao/pic1.jpg_160x160.jpg");
    ASSERT_TRUE(screen->itemImageView()->defaultImage());
    EXPECT_EQ(screen->itemImageView()->defaultImage()->size(), CGSizeMake(132, 132));
    EXPECT_EQ(page->view()->frame(), CGRectMake(172, 0, 506, 728));
    EXPECT_EQ(page->view()->superview(), screen->view());
    // The last script run on the page sets its viewport width to the page view's width, 506, so
    // the page lays out for the column it really has.
    EXPECT_EQ(page->webView()->evaluatedScripts().back(),
              "document.querySelector('meta[name=viewport]').setAttribute('content', 'width=506;', false); ");

    // A rotation lays the page out again at the new height.
    screen->view()->setFrame(CGRectMake(0, 0, 678, 984));
    // Only the height changed (728 to 984); the page keeps x 172 and width 506 and both views take
    // the new height.
    screen->sendWillAnimateRotation(UIInterfaceOrientationPortrait, 0.3);
    EXPECT_EQ(page->view()->frame(), CGRectMake(172, 0, 506, 984));
    EXPECT_EQ(screen->itemImageBackgroundView()->frame(), CGRectMake(0, 0, 172, 984));

    RenderedView shot(*screen->view());
    shot.save("WebPagesTest_itemPage");
    // Samples one point in each area: the grey column, the white ground at the picture's corner,
    // and the web page at the right.
    EXPECT_TRUE(pixelNear(shot.at(5, 400), {242, 242, 242, 255}));     // the column
    EXPECT_TRUE(pixelNear(shot.at(22, 22), {255, 255, 255, 255}));     // the picture's white ground
    // More than 50 non-white pixels inside the 132-point picture square show the placeholder image
    // was drawn, since no real picture loads.
    EXPECT_GT(shot.countDiffering(CGRectMake(20, 20, 132, 132), {255, 255, 255, 255}), 50);  // its placeholder
    EXPECT_TRUE(pixelNear(shot.at(400, 400), {255, 255, 255, 255}));   // the web page
}

TEST_F(WebPagesTest, WithoutASubstituteTheItemPageIsTheBuiltInOne) {
    // An empty substitutes dictionary makes the page fall back to kItemBaseURL with "/i<id>.htm".
    useSubstitutes(Value::dictionary());
    auto screen = QDXH5ItemDetailViewController::initWithKapiItemDetail(itemModel({}));
    EXPECT_EQ(screen->h5BroswerViewController()->homeURL()->absoluteString(), std::string(kItemBaseURL) + "/i42.htm");
    screen->view();
    // Touching the view builds it; with an empty picsPath no picture address is set and the
    // default image set at creation remains.
    EXPECT_EQ(screen->itemImageView()->urlPath(), "");  // no picture: the placeholder stays
}

TEST_F(WebPagesTest, TheCartReloadsWithFreshCookiesWhenTheUserComesBackToIt) {
    useSubstitutes(Value::dictionary({{"cart", Value(siteURL("cart.m.quenda.test", "/my_bag.htm"))}}));
    // The cart page is the reverse of the item page: native interception on, custom font off.
    auto cart = std::make_shared<QDXCartH5ViewController>();
    EXPECT_TRUE(cart->nativeInterceptionEnabled());
    EXPECT_FALSE(cart->customFontEnabled());
    cart->view()->setFrame(CGRectMake(0, 0, 1024, 718));
    EXPECT_TRUE(cart->viewAppearFirstTime());
    // Before any load the web view already draws white at its corner.
    EXPECT_TRUE(pixelNear(RenderedView(*cart->webView()).at(10, 10), {255, 255, 255, 255}));

    // The first appearance only loads the page the view opened.
    cart->viewWillAppear(false);
    ASSERT_TRUE(runUntilLoaded(*cart->webView()));
    // The flag clears after the first appearance, which is what makes the next appearance reload.
    EXPECT_FALSE(cart->viewAppearFirstTime());
    EXPECT_EQ(requestsFor("/my_bag.htm"), 1u);
    EXPECT_TRUE(WebTestStandIns::mainScreenCalls().empty());

    // Back on the cart: cookies deleted, the page asked again, the account counts refreshed.
    NSHTTPCookieStorage::sharedHTTPCookieStorage()->setCookie(cookie("cart", ".quenda.test"));
    cart->viewWillAppear(false);
    EXPECT_EQ(cookieCount(), 0u);
    EXPECT_EQ(WebTestStandIns::mainScreenCalls(), std::vector<std::string>{"refresh my account"});
    ASSERT_TRUE(runUntil([&] { return requestsFor("/my_bag.htm") == 2; }));
    ASSERT_TRUE(runUntilLoaded(*cart->webView()));
    EXPECT_EQ(server.requests().back().queryItem("udid"), kDeviceId);

    // After the user went on to another page inside it, nothing happens.
    cart->webView()->clickLink(siteURL("cart.m.quenda.test", "/order.htm"));
    ASSERT_TRUE(runUntilLoaded(*cart->webView()));
    NSHTTPCookieStorage::sharedHTTPCookieStorage()->setCookie(cookie("cart", ".quenda.test"));
    server.clearRequests();
    WebTestStandIns::mainScreenCalls().clear();
    cart->viewWillAppear(false);
    // Lets any work queued by viewWillAppear run before checking that none of it happened: the
    // cookie stays, no call, no request.
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_EQ(cookieCount(), 1u);
    EXPECT_TRUE(WebTestStandIns::mainScreenCalls().empty());
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(WebPagesTest, WithoutASubstituteTheCartIsTheBuiltInPage) {
    // An empty string under "cart" counts as no substitute, so the built-in cart address is used.
    useSubstitutes(Value::dictionary({{"cart", Value("")}}));
    EXPECT_EQ(std::make_shared<QDXCartH5ViewController>()->homeURL()->absoluteString(),
              std::string(kCartBaseURL) + "/my_bag.htm");
}

TEST_F(WebPagesTest, TheDescriptionPageOpensNativeScreensAndNoWebLinks) {
    // The description screen is made from HTML text, not an address, so it has no home URL; its
    // two links are an outside site and an item address.
    auto zoom = std::make_shared<QDXDetailZoomWebViewController>(
        htmlPage("描述", {"http://outside.example/x", "http://item.quenda.test/item.htm?id=7"}));
    EXPECT_TRUE(zoom->nativeInterceptionEnabled());
    zoom->view()->setFrame(CGRectMake(0, 0, 1024, 768));
    ASSERT_TRUE(runUntilLoaded(*zoom->webView()));
    EXPECT_EQ(zoom->webView()->stringByEvaluatingJavaScriptFromString("document.title"), "描述");
    EXPECT_EQ(zoom->homeURL(), nullptr);
    const auto links = zoom->webView()->links();
    ASSERT_EQ(links.size(), 2u);

    navigator->actions.clear();
    // The navigator is asked about the outside link and answers no, yet the page neither loads it
    // (title unchanged) nor sends any request to the server.
    zoom->webView()->clickLink(links[0]);
    runUntilLoaded(*zoom->webView());
    EXPECT_EQ(zoom->webView()->stringByEvaluatingJavaScriptFromString("document.title"), "描述");
    EXPECT_EQ(server.requestCount(), 0u);
    ASSERT_EQ(navigator->actions.size(), 1u);  // asked, but it has no screen for it

    // The item link goes to the navigator with target "_voz" and is not loaded either.
    zoom->webView()->clickLink(links[1]);
    runUntilLoaded(*zoom->webView());
    ASSERT_EQ(navigator->actions.size(), 2u);
    EXPECT_EQ(navigator->actions[1].target, std::optional<std::string>("_voz"));
    EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
