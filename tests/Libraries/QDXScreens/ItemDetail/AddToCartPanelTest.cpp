// The add-to-cart panel pushed 500 wide on step panels in a window, against the
// loopback gateway: the rows, the check before sending, the add through the login gate
// with its badge and closing, the re-login alert, the price line of a single price and
// an item without SKUs. Taps go through UITouchInjector, time is virtual.
#include "ItemPageTestSupport.h"

#include "Libraries/QDUI/Controllers/QDStepNavigationContentInfo.h"
#include "Libraries/QDUI/Views/QDUserPromptView.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiSkuSelectionControl.h"
#include "Libraries/QDXScreens/ItemDetail/QDSkuPropSelectControl.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemAddToCartSkuViewController.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

using namespace item_page_test;

namespace {

class AddToCartPanel : public ItemPageTest {
protected:
    // Set by each openPanel call, which replaces it. Every test reads the panel it opened last.
    std::shared_ptr<QDXItemAddToCartSkuViewController> panel;

    // The model is filled as if its detail request had succeeded. With an empty sku the JSON is
    // only the item, with itemNumId 42, price 1000 and quantity 9. Otherwise the item also gets
    // "sku":"true", and the given text is added as a top-level "sku" value.
    static std::shared_ptr<QDKapiItemDetailModel> cartPanelItem(const std::string& sku) {
        auto model = std::make_shared<QDKapiItemDetailModel>("42");
        model->itemDetailRequestDidSucceed(
            json(R"({"item":{"itemNumId":"42","title":"T恤","price":"1000","quantity":"9")" +
                 std::string(sku.empty() ? "" : R"(,"sku":"true")") + "}" + (sku.empty() ? "" : R"(,"sku":)" + sku) +
                 "}"));
        return model;
    }
    // The panel pushed 500 wide over a plain first panel.
    void openPanel(const std::shared_ptr<QDKapiItemDetailModel>& model) {
        auto first = std::make_shared<UIViewController>();
        // openPanel replaces steps each time, so a test that opens a second panel starts again
        // from a stack holding only the root.
        steps = QDStepNavigationController::initWithRootViewController(first);
        show(steps);
        panel = QDXItemAddToCartSkuViewController::initWithKapiItemDetail(model);
        auto info = QDStepNavigationContentInfo::defaultContentInfo();
        info->setWidthForLandscape(500);
        info->setWidthForPortrait(500);
        steps->pushViewControllerWithContentInfoAnimated(panel, info, false);
        // The virtual second lets the push finish. The two layout passes after it settle the
        // window and table frames that the tests read.
        advance(1);
        window->layoutIfNeeded();
        panel->tableView()->layoutIfNeeded();
    }
    // row picks a property's segment and value picks a button within it. at() throws on a bad
    // index, which fails the test instead of tapping nothing.
    void tapValue(size_t row, size_t value) {
        ASSERT_TRUE(UITouchInjector::tap(panel->skuSelectionControl()->propertyValueSegments().at(row)->buttons().at(value)));
    }
    void confirm() {
        ASSERT_TRUE(UITouchInjector::tap(panel->confirmButton()));
        // Running the main loop until idle lets work queued by the confirm handler finish before
        // the checks.
        main->runUntilIdle();
    }
    std::string prompt() { return panel->checkErrorView()->label()->text(); }
    std::string price() { return panel->pricePart2Label()->text(); }
};

TEST_F(AddToCartPanel, ShowsTheChoiceAndChecksItBeforeSending) {
    openPanel(cartPanelItem(buy_panel_test::kColourSizeSku));
    auto table = panel->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 3);
    // Row 0 is 20 taller than the selection control, and the control sits at y 10. That leaves 10
    // of space above it and 10 below.
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath(0, 0)).size.height,
              panel->skuSelectionControl()->frame().size.height + 20);
    EXPECT_EQ(panel->skuSelectionControl()->frame().origin, CGPointMake(20, 10));
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath(0, 2)).size.height, 91);
    EXPECT_EQ(panel->confirmButton()->frame(), CGRectMake(108, 20, 264, 48));
    EXPECT_EQ(panel->pricePart1Label()->text(), "价格");
    EXPECT_EQ(price(), panel->itemDetailModel()->itemPriceRange().value_or("?"));
    EXPECT_NE(price().find("10.00~20.00"), std::string::npos) << price();

    tapValue(0, 0);  // 红, no size
    confirm();
    EXPECT_EQ(prompt(), "请选择 尺码");
    // No pending login-gate completion means the check stopped the confirm before anything was
    // sent.
    EXPECT_TRUE(buy_panel_test::loginGateCompletions().empty()) << "nothing sent, no login asked";
    RenderedView shot(*panel->view());
    shot.save("AddToCartPanel_unchosen");
    // Counts the pixels in the confirm button's area, taken in the panel view's coordinates, that
    // differ from opaque white.
    EXPECT_GT(shot.countDiffering(panel->confirmButton()->convertRectToView(panel->confirmButton()->bounds(), panel->view().get()),
                                  {255, 255, 255, 255}),
              200)
        << "the orange button is drawn";

    // Choosing the size takes the prompt away at once, before confirm is tapped again.
    tapValue(1, 0);  // S: SKU 101
    // Tapping a value clears the prompt by itself. The next confirm has not run yet.
    EXPECT_EQ(prompt(), "");
    EXPECT_TRUE(panel->checkErrorView()->imageView()->isHidden());
    confirm();
    EXPECT_EQ(prompt(), "");
    // Exactly one add waits at the login gate, which this test never passes.
    EXPECT_EQ(buy_panel_test::loginGateCompletions().size(), 1u);
}

TEST_F(AddToCartPanel, SuccessPostsTheBadgeByWhatTheCartKnowsAndCloses) {
    struct Case {
        bool known;
        std::string badge;
    } cases[] = {{false, ItemPageTest::badge("-1", "1", "1", "1")}, {true, ItemPageTest::badge("-1", "1", "0", "0")}};
    // The gateway's request history is not cleared between cases, so answered is given the running
    // count of adds.
    size_t sent = 0;
    for (const auto& c : cases) {
        auto helper = QDCartHelper::initWithCartModel(std::make_shared<QDCartModel>());
        if (c.known) helper->addSku("101");
        setCartHelper(helper);
        // Cleared for each case so the check below sees only this case's badge post.
        cartBadges.clear();
        serveInTurn(kAddCartMethod, {gatewayAnswer("{}")});
        openPanel(cartPanelItem(buy_panel_test::kColourSizeSku));
        tapValue(0, 0);
        tapValue(1, 0);
        confirm();
        passLoginGate();
        EXPECT_EQ(hudText(), "正在加入购物车");
        ASSERT_TRUE(answered(kAddCartMethod, ++sent, hudReads("加入购物车成功")));
        // The body carries the SKU chosen by red and S, along with the session id.
        EXPECT_EQ(sentTextsTo(kAddCartMethod).back(), text(json(R"({"itemNumId":"42","quantity":"1","from":"wap_iphone","skuId":"101","sid":"sid-77"})")));
        EXPECT_EQ(cartBadges, std::vector<std::string>{c.badge}) << c.known;
        EXPECT_TRUE(helper->hasSKU("101"));
        EXPECT_EQ(hudText(), "加入购物车成功");
        // The virtual second lets the panel pop back to the root.
        advance(1);
        EXPECT_EQ(steps->viewControllers().size(), 1u) << "the panel pops itself";
    }
}

TEST_F(AddToCartPanel, ARefusedSessionOffersANewLoginAndCancelOnlyClosesTheAlert) {
    // The first add is refused as an invalid session.
    serveInTurn(kAddCartMethod, {gatewayAnswer("{}", "ERR_SID_INVALID::会话失效"), gatewayAnswer("{}")});
    openPanel(cartPanelItem(buy_panel_test::kColourSizeSku));
    tapValue(0, 1);
    tapValue(1, 1);
    confirm();
    passLoginGate();
    ASSERT_TRUE(answered(kAddCartMethod, 1, alertShown()));
    ASSERT_EQ(UIAlertView::shownAlerts().size(), 1u);
    auto alert = UIAlertView::shownAlerts()[0];
    EXPECT_EQ(alert->title(), "出错");
    EXPECT_EQ(alert->message(), "对不起，您的登录信息已经过期") << "the error's msg";
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "重新登录"}));
    // Index 0 is the cancel button.
    alert->pressButtonAtIndex(0);
    advance(1);
    // Cancel leaves the login as it is. It asks for no new login and sends nothing more.
    EXPECT_TRUE(VOX::isLoggedIn());
    EXPECT_TRUE(buy_panel_test::loginGateCompletions().empty());
    EXPECT_EQ(gatewayRequests(kAddCartMethod).size(), 1u);
    EXPECT_EQ(steps->viewControllers().size(), 2u) << "the panel stays with its choice";
    EXPECT_TRUE(panel->skuSelectionControl()->selectedSku());

    // Another failure only tells: more than is left of the SKU in the item page's words, any
    // other as a failure; the prompt line keeps it.
    const struct {
        const char* answer;
        const char* told;
    } failures[] = {{"FAIL_BIZ::CART_ITEM_QUANTITY_LACK", "库存不足,添加到购物车失败"},
                    {"FAIL_BIZ::别的", "添加到购物车失败"}};
    // Starts at 1 to count the refused add.
    size_t sent = 1;
    for (const auto& f : failures) {
        SCOPED_TRACE(f.answer);
        serveInTurn(kAddCartMethod, {gatewayAnswer("{}", f.answer)});
        confirm();
        passLoginGate();
        ASSERT_TRUE(answered(kAddCartMethod, ++sent, hudReads(f.told)));
        EXPECT_EQ(prompt(), f.told);
        // No further alert appears; the count is still the refused session's one.
        EXPECT_EQ(UIAlertView::shownAlerts().size(), 1u);
        EXPECT_TRUE(cartBadges.empty());
        // Lets the notice pass before the next failure is served.
        advance(2);
    }
}

// An add answered with a redirect (to itself: a loop) or whose connection is closed without
// an answer is sent once and tells that it failed: the passing notice, and the panel's prompt
// line, which keeps it after the notice has gone until the next confirm; the panel stays
// with its choice.
TEST_F(AddToCartPanel, ALostAddIsSentOnceAndToldAsFailedWhereThePanelIs) {
    const struct {
        const char* name;
        std::function<TestHTTPResponse(const TestHTTPRequest&)> lost;
    } cases[] = {
        {"redirected", [](const TestHTTPRequest& r) { return TestHTTPResponse::redirect(r.target); }},
        {"connection closed", [](const TestHTTPRequest&) { return TestHTTPResponse::closeConnection(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the requests for each case makes the add counts below start from 1.
        server.clearRequests();
        // Only add-cart requests get the lost response; every other api is served normally. The
        // route is replaced on each pass, so capturing c by reference does not outlive its case.
        server.route("/rest/api3.do", [this, &c](const TestHTTPRequest& r) {
            if (r.queryItem("api") == kAddCartMethod) return c.lost(r);
            return serve(r.queryItem("api"));
        });
        openPanel(cartPanelItem(buy_panel_test::kColourSizeSku));
        tapValue(0, 0);
        tapValue(1, 0);
        confirm();
        passLoginGate();
        ASSERT_TRUE(answered(kAddCartMethod, 1, hudReads("添加到购物车失败")));
        EXPECT_EQ(gatewayRequests(kAddCartMethod).size(), 1u) << "sent once";
        EXPECT_TRUE(cartBadges.empty());
        advance(2);
        EXPECT_EQ(prompt(), "添加到购物车失败") << "told after the notice has gone";
        EXPECT_FALSE(panel->checkErrorView()->imageView()->isHidden());
        EXPECT_EQ(steps->viewControllers().size(), 2u) << "the panel stays with its choice";
        EXPECT_TRUE(panel->skuSelectionControl()->selectedSku());
        // The next confirm starts afresh.
        confirm();
        // The prompt clears as soon as confirm is tapped, before the login gate is passed.
        EXPECT_EQ(prompt(), "");
        passLoginGate();
        // This is the second add within this case, because the request history was cleared at the
        // start of the case.
        ASSERT_TRUE(answered(kAddCartMethod, 2, hudReads("添加到购物车失败")));
        advance(2);
    }
}

TEST_F(AddToCartPanel, ASinglePriceNeverChangesAndAnItemWithoutSkusHasAnEmptyFirstRow) {
    // One colour with a single SKU priced like the item, so the price line shows one price with no
    // range.
    openPanel(cartPanelItem(R"({"props":[{"propId":"1","propName":"颜色","values":[{"valueId":"10","name":"红"}]}],)"
                            R"("skus":[{"skuId":"101","price":"1000","quantity":"3","ppath":"1:10"}]})"));
    const std::string single = price();
    EXPECT_EQ(single.find('~'), std::string::npos) << single;
    tapValue(0, 0);
    // Lets any queued price update land before comparing.
    main->runUntilIdle();
    EXPECT_EQ(price(), single);

    // Queued before the second panel opens, for its add.
    serveInTurn(kAddCartMethod, {gatewayAnswer("{}")});
    openPanel(cartPanelItem(""));
    // Without SKUs there is no selection control. Row 0 still gets a cell, but with zero height.
    EXPECT_FALSE(panel->skuSelectionControl());
    EXPECT_TRUE(panel->tableViewCellForRowAtIndexPath(panel->tableView().get(), NSIndexPath(0, 0)));
    EXPECT_EQ(panel->tableView()->rectForRowAtIndexPath(NSIndexPath(0, 0)).size.height, 0);
    confirm();
    passLoginGate();
    ASSERT_TRUE(answered(kAddCartMethod, 1, cartBadgePosted()));
    // Without a chosen SKU, the body has no skuId field.
    EXPECT_EQ(sentTextsTo(kAddCartMethod)[0], text(json(R"({"itemNumId":"42","quantity":"1","from":"wap_iphone","sid":"sid-77"})")));
    EXPECT_EQ(cartBadges, std::vector<std::string>{ItemPageTest::badge("-1", "1", "1", "1")});
}

}  // namespace
