// The buy panel in step panels in a window: the item row, the checks before buying, the
// SKU price and its promotion price against the loopback gateway (virtual time for the
// fade), the confirm road through the login gate to the order split screen, and the
// keyboard over the quantity field. Taps go through UITouchInjector.
#include "BuyPanelTestSupport.h"

#include "Libraries/QDSDK/Classes/Models/QDItemPromotion.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Views/QDUserPromptView.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiBuyItemCell.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiSkuSelectionControl.h"
#include "Libraries/QDXScreens/ItemDetail/QDSkuPropSelectControl.h"
#include "Libraries/QDXScreens/ItemDetail/QDXKapiItemBuyController.h"
#include "Platform/QuartzCore/CAAnimation.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"
#include "Platform/Network/HTTPEngine.h"
#include "Support/RunLoop/WaitUntil.h"
#include "Support/UserTrack/TrackedRecords.h"

using namespace buy_panel_test;

namespace {

// The gateway method whose requests promotionRequests counts; gatewayRequests keeps the server's
// requests whose "api" query item equals it.
constexpr const char* kPromotionMethod = "kapi.trade.promotion.getAllPromotion";

// Tests reach the panel only through these helpers, and open replaces both members, so a second
// open in one test leaves the earlier stack and panel behind.
class BuyPanel : public BuyPanelTest {
protected:
    std::shared_ptr<QDStepNavigationController> steps;
    std::shared_ptr<QDXKapiItemBuyController> panel;

    // The panel over the item as the only step panel of a stack in the window.
    void open(const std::shared_ptr<QDKapiItemDetailModel>& model) {
        panel = QDXKapiItemBuyController::initWithKapiItemDetail(model);
        steps = QDStepNavigationController::initWithRootViewController(panel);
        show(steps);
        // Laying out the table first makes its rows exist, so that the chooser, stepper and item
        // cell can be read through the panel's accessors straight after open.
        panel->tableView()->layoutIfNeeded();
    }
    // Row indexes the chooser's property segments in the order of the SKU "props" (for
    // kColourSizeSku, 0 is 颜色 and 1 is 尺码), and value indexes that row's buttons, so (1, 1) is M;
    // at() throws on an index past the end.
    std::shared_ptr<UIButton> valueButton(size_t row, size_t value) {
        return panel->skuSelectionControl()->propertyValueSegments().at(row)->buttons().at(value);
    }
    void tapValue(size_t row, size_t value) { ASSERT_TRUE(UITouchInjector::tap(valueButton(row, value))); }
    // The price label of the item row, the stock label and the check line's text, which reads
    // empty while no check fails.
    std::string price() const { return panel->itemCell()->priceLabel()->text(); }
    std::string stock() const { return panel->storeCountLabel()->text(); }
    std::string prompt() const { return panel->checkErrorView()->label()->text(); }
    // Section 3 holds the confirm row; scrolling it into view without animation and laying out
    // again makes the button exist and sit on screen, so the injected tap can reach it.
    void confirm() {
        panel->tableView()->scrollRectToVisibleAnimated(panel->tableView()->rectForSection(3), false);
        panel->tableView()->layoutIfNeeded();
        ASSERT_TRUE(panel->confirmButton());
        ASSERT_TRUE(UITouchInjector::tap(panel->confirmButton()));
    }
    // Counts every promotion request the server has seen in the test, across all panels opened in
    // it.
    size_t promotionRequests() const { return gatewayRequests(kPromotionMethod).size(); }
};

TEST_F(BuyPanel, ShowsTheItemTheChooserAndTheQuantity) {
    // The delivery says the seller pays, and two pictures are given; only the first shows.
    open(skuItem(kColourSizeSku, R"("delivery":{"deliveryFeeType":"2"})",
                 R"(,"picsPath":["http://127.0.0.1:9/i/pic.jpg","http://127.0.0.1:9/i/b.jpg"])"));
    EXPECT_EQ(panel->title(), "购买宝贝");
    // The picture path gets "_160x160.jpg" appended for the 132-point box.
    EXPECT_EQ(panel->itemImageView()->urlPath(), "http://127.0.0.1:9/i/pic.jpg_160x160.jpg");
    const double height = panel->view()->bounds().size.height;
    // The 172-point picture column and the 506-point table together fill 678 points across.
    EXPECT_EQ(panel->itemImageBackgroundView()->frame(), CGRectMake(0, 0, 172, height));
    EXPECT_EQ(panel->itemImageView()->frame(), CGRectMake(20, 20, 132, 132));
    EXPECT_EQ(panel->tableView()->frame(), CGRectMake(172, 0, 506, height));

    auto table = panel->tableView();
    ASSERT_EQ(table->numberOfSections(), 4);
    // Row heights: the item row is its cell's height, the chooser adds 20 to its own (it sits 8
    // down), the quantity row is 70 and the confirm row 80.
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath(0, 0)).size.height, panel->itemCell()->frame().size.height);
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath(1, 0)).size.height,
              panel->skuSelectionControl()->frame().size.height + 20);
    EXPECT_EQ(panel->skuSelectionControl()->frame().origin, CGPointMake(20, 8));
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath(2, 0)).size.height, 70);
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath(3, 0)).size.height, 80);
    // With no SKU chosen the price spans the SKUs: 1000 and 2000 hundredths give 10.00~20.00, with
    // 103's 15.00 inside the range; the stock is the item's quantity 9.
    EXPECT_EQ(price(), "¥10.00~20.00");
    EXPECT_EQ(stock(), "(库存9件)");
    EXPECT_EQ(panel->buyNumberStepper()->numField()->text(), "1");
    EXPECT_EQ(panel->buyNumberStepper()->frame().size, CGSizeMake(130, 30));

    // Plus asks for 2 and the panel shows it; the stepper never writes itself.
    ASSERT_TRUE(UITouchInjector::tap(panel->buyNumberStepper()->increaseButton()));
    EXPECT_EQ(panel->buyNumberStepper()->numField()->text(), "2");
    // The number stands in the middle of the quantity plate, down as well as across.
    {
        auto field = panel->buyNumberStepper()->numField();
        RenderedView stepperShot(*panel->buyNumberStepper());
        stepperShot.save("BuyPanel_quantity");
        const CGRect plate = field->frame();
        // Looks for non-white pixels only inside the field inset by 2 points on each side, and
        // asks the digit's ink to centre within 1.5 points both ways.
        const CGRect ink = stepperShot.boundsOfDiffering(CGRectInset(plate, 2, 2), {255, 255, 255, 255});
        ASSERT_FALSE(CGRectIsEmpty(ink));
        EXPECT_NEAR(CGRectGetMidY(ink), CGRectGetMidY(plate), 1.5) << "ink from y " << ink.origin.y << " to " << CGRectGetMaxY(ink);
        EXPECT_NEAR(CGRectGetMidX(ink), CGRectGetMidX(plate), 1.5);
    }

    // 红 then S picks SKU 101, ppath "1:10;2:20", whose quantity is 3.
    tapValue(0, 0);
    tapValue(1, 0);
    EXPECT_EQ(stock(), "(库存3件)") << "the chosen SKU's stock";
    confirm();
    RenderedView shot(*panel->view());
    shot.save("BuyPanel_chosen");
    // The left column is grey 242 under the white picture box; the confirm plate is orange.
    EXPECT_EQ(shot.at(5, 300), (CGPixel{242, 242, 242, 255}));
    const CGRect button = panel->confirmButton()->convertRectToView(panel->confirmButton()->bounds(), panel->view().get());
    // Over 2000 non-white pixels in the button's rect, taken into panel coordinates, mean a filled
    // plate rather than bare title text.
    EXPECT_GT(shot.countDiffering(button, {255, 255, 255, 255}), 2000);

    // A panel without a model shows no rows.
    auto empty = QDXKapiItemBuyController::initWithKapiItemDetail(nullptr);
    // Loading the view builds the table; with a null model it has no sections at all.
    empty->view();
    EXPECT_EQ(empty->tableView()->numberOfSections(), 0);
}

TEST_F(BuyPanel, ItemRowPutsThePostageBesideThePriceOnlyWhenItFits) {
    // Fixed metrics: "T恤" is 30 x 24 at 20 points; "¥10.00~20.00" 180 x 36 at 30 points,
    // so the price spans x 20..200 at y 64; the postage is 14-point (7 a narrow, 14 a wide
    // character, 17 high once sized to fit).
    struct Case {
        const char* name;
        std::string delivery;
        std::string text;
        CGRect frame;
        bool hidden;
        double rowHeight;
    };
    // x 240 lies 40 points past the price's right edge at 200, so a postage at most 266 wide (38
    // narrow characters × 7) ends exactly at the cell's 506; 39 characters give 273 and no longer
    // fit.
    const std::string fits(38, 'x'), tooLong(39, 'x');  // 266 and 273 wide: 240 + 266 = 506
    // The seller-pays text is six wide characters, 84 wide, with its bottom on the price's bottom
    // (64 + 36 = 100); a postage too long drops to x 20, y 100 + 20, and the row grows from 120 to
    // 157; no fee hides the label.
    const std::vector<Case> cases = {
        {"the seller pays", R"({"deliveryFeeType":"2","deliveryFees":[{"title":"快递"}]})", "卖家承担运费",
         CGRectMake(240, 100 - 17, 84, 17), false, 120},
        {"the first fee, just fitting", R"({"deliveryFeeType":"1","deliveryFees":[{"title":")" + fits + R"("},{}]})",
         fits, CGRectMake(240, 100 - 17, 266, 17), false, 120},
        {"one point too long: under the price", R"({"deliveryFeeType":"1","deliveryFees":[{"title":")" + tooLong + R"("}]})",
         tooLong, CGRectMake(20, 120, 273, 17), false, 120 + 17 + 20},
        {"no fee", R"({"deliveryFeeType":"1"})", "", CGRectZero, true, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh cell outside any table per case, so its frame comes from setItemDetailModel
        // alone.
        auto cell = std::make_shared<QDKapiBuyItemCell>();
        cell->setItemDetailModel(skuItem(kColourSizeSku, R"("delivery":)" + c.delivery));
        EXPECT_EQ(cell->reuseIdentifier(), "ItemCell");
        EXPECT_EQ(cell->titleLabel()->frame(), CGRectMake(20, 20, 30, 24));
        EXPECT_EQ(cell->priceLabel()->frame(), CGRectMake(20, 64, 180, 36));
        EXPECT_EQ(cell->shippingLabel()->isHidden(), c.hidden);
        if (!c.hidden) {
            EXPECT_EQ(cell->shippingLabel()->text(), c.text);
            EXPECT_EQ(cell->shippingLabel()->frame(), c.frame);
        }
        EXPECT_EQ(cell->frame().size, CGSizeMake(506, c.rowHeight));
    }
}

TEST_F(BuyPanel, ChecksTheQuantityAndTheChoiceBeforeBuying) {
    // A prompt of nullopt means the check passes and the login gate is asked exactly once.
    struct Case {
        const char* name;
        bool skuItem;
        std::vector<std::pair<size_t, size_t>> taps;  // (row, value)
        std::string quantity;
        std::optional<std::string> prompt;
    };
    // The empty quantity is named even with a full choice; the missing properties are named in
    // prop order joined by a comma; stock is checked against the chosen SKU's 3 or, with no SKUs,
    // the item's 9.
    const std::vector<Case> cases = {
        {"emptied quantity", true, {{0, 0}, {1, 0}}, "", "请输入购买数量"},
        {"only the size", true, {{1, 0}}, "1", "请选择 颜色"},
        {"nothing chosen", true, {}, "1", "请选择 颜色,尺码"},
        {"over the SKU's stock", true, {{0, 0}, {1, 0}}, "5", "购买数量超过宝贝库存"},
        {"within the SKU's stock", true, {{0, 0}, {1, 0}}, "3", std::nullopt},
        {"over the item's stock", false, {}, "10", "购买数量超过宝贝库存"},
        {"within the item's stock", false, {}, "9", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Completions pile up across the cases of this test, so each case starts from none.
        loginGateCompletions().clear();
        open(c.skuItem ? skuItem(kColourSizeSku)
                       : parsedItem(R"({"item":{"itemNumId":"42","title":"T恤","quantity":"9","price":"1000"}})"));
        for (auto [row, value] : c.taps) tapValue(row, value);
        panel->buyNumberStepper()->numField()->setText(c.quantity);
        confirm();
        // The prompt's icon shows exactly when a prompt is expected.
        EXPECT_EQ(panel->checkErrorView()->imageView()->isHidden(), !c.prompt);
        EXPECT_EQ(prompt(), c.prompt.value_or(""));
        EXPECT_EQ(loginGateCompletions().size(), c.prompt ? 0u : 1u) << "the gate only after a passing check";
        if (c.taps.empty() && c.skuItem) {
            RenderedView shot(*panel->view());
            shot.save("BuyPanel_prompt");
            // The red prompt line stands above the confirm button.
            const CGRect line = panel->checkErrorView()->convertRectToView(panel->checkErrorView()->bounds(),
                                                                          panel->view().get());
            // More than 50 non-white pixels in the check line's rect, in panel coordinates, mean
            // the prompt is drawn.
            EXPECT_GT(shot.countDiffering(line, {255, 255, 255, 255}), 50);
        }
    }

    // The "请选择" prompt follows the choice without another confirm: it goes once a colour and
    // a size are chosen.
    loginGateCompletions().clear();
    open(skuItem(kColourSizeSku));
    confirm();
    EXPECT_EQ(prompt(), "请选择 颜色,尺码");
    tapValue(1, 0);
    tapValue(0, 0);
    // Choosing the size and then the colour empties the prompt with no second confirm.
    EXPECT_EQ(prompt(), "");
    EXPECT_TRUE(panel->checkErrorView()->imageView()->isHidden());
    EXPECT_TRUE(loginGateCompletions().empty()) << "choosing buys nothing";

    // What the stepper refuses shows in the same line; a good keystroke clears it.
    loginGateCompletions().clear();
    open(skuItem(kColourSizeSku));
    auto field = panel->buyNumberStepper()->numField();
    ASSERT_TRUE(UITouchInjector::tap(field));
    ASSERT_TRUE(field->isFirstResponder());
    auto keyboard = UIKeyboard::sharedKeyboard();
    // "a" is refused: the field keeps "1" and the line asks for a number.
    keyboard->typeText("a");
    EXPECT_EQ(prompt(), "请输入数字");
    EXPECT_EQ(field->text(), "1");
    keyboard->pressDeleteKey();
    EXPECT_EQ(prompt(), "");
    // "0" with return is refused as not above zero, and the gate is not asked.
    keyboard->typeText("0");
    keyboard->pressReturnKey();
    EXPECT_EQ(prompt(), "请输入大于0的整数");
    EXPECT_EQ(loginGateCompletions().size(), 0u);
}

TEST_F(BuyPanel, ChosenSkusShowTheirPriceAndPromotionPrice) {
    // Successive promotion requests get these answers in turn: 101's takes the first promotion's
    // price with "元" dropped, 102's the second answer's 17.00.
    serveInTurn(kPromotionMethod, {gatewayAnswer(R"({"promotion":[{"name":"限时","price":"7.50元"},{"price":"1"}]})"),
                                   gatewayAnswer(R"({"promotion":[{"price":"17.00"}]})")});
    // The item's own promotion range replaces the SKUs' range, its dash shown as a tilde and "元"
    // dropped.
    open(skuItem(kColourSizeSku, R"("promotion":[{"name":"限时","price":"8.00-18.00元"}])"));
    EXPECT_EQ(price(), "¥8.00~18.00");

    tapValue(0, 0);
    tapValue(1, 0);
    EXPECT_EQ(price(), "¥10.00") << "the SKU's own price while its promotion price is asked";
    // runUntil spins the main loop until the answer for 101 has reached the label.
    ASSERT_TRUE(runUntil([&] { return price() == "¥7.50"; }));
    ASSERT_EQ(promotionRequests(), 1u);
    auto request = gatewayRequests(kPromotionMethod)[0];
    // The request carries version "2.0" and, in its JSON data, the item and chosen SKU ids.
    EXPECT_EQ(request.queryItem("v"), "2.0");
    auto data = json(request.queryItem("data"));
    EXPECT_EQ(data["itemNumId"].stringValue(), "42");
    EXPECT_EQ(data["skuId"].stringValue(), "101");
    // The new price fades in over half a second.
    auto label = panel->itemCell()->priceLabel();
    // The answer starts an animation on the label; half a second of virtual time ends it at full
    // opacity.
    EXPECT_FALSE(label->layer()->animationKeys().empty());
    advance(0.5);
    EXPECT_TRUE(label->layer()->animationKeys().empty());
    EXPECT_DOUBLE_EQ(label->alpha(), 1.0);

    // Another SKU: its own price, then its promotion price.
    tapValue(1, 0);  // clears S
    EXPECT_EQ(price(), "¥8.00~18.00") << "no SKU: the item's price again";
    EXPECT_EQ(stock(), "(库存9件)");
    // 蓝 then M picks 102: 2000 hundredths show as ¥20.00 until its answer gives 17.00; stock 4.
    tapValue(0, 1);
    tapValue(1, 1);
    EXPECT_EQ(price(), "¥20.00");
    ASSERT_TRUE(runUntil([&] { return price() == "¥17.00"; }));
    EXPECT_EQ(stock(), "(库存4件)");

    // Back to 红/S: the cached price at once, no request.
    tapValue(1, 1);
    tapValue(0, 0);
    tapValue(1, 0);
    // The price comes from skuPromotionPriceMap, which keys SKU ids to prices without the "¥", so
    // nothing is awaited.
    EXPECT_EQ(price(), "¥7.50");
    // Idling the main loop shows that no third request went out.
    main->runUntilIdle();
    EXPECT_EQ(promotionRequests(), 2u);
    EXPECT_EQ(panel->skuPromotionPriceMap(), (std::map<std::string, std::string>{{"101", "7.50"}, {"102", "17.00"}}));
}

TEST_F(BuyPanel, LateAnswersAndFailuresOnlyConcernTheirSku) {
    // A refusal and an answer without promotions leave the SKU's own price.
    serveInTurn(kPromotionMethod, {gatewayAnswer("{}", "FAIL_BIZ::busy"), gatewayAnswer(R"({"promotion":[]})")});
    open(skuItem(kColourSizeSku, R"("promotion":[{"name":"限时","price":"8.00-18.00"}])"));
    tapValue(0, 0);
    tapValue(1, 0);
    // The first request is awaited before S is cleared and chosen again; that second choice of 101
    // sends another request, the failure having cached nothing.
    ASSERT_TRUE(runUntil([&] { return promotionRequests() == 1; }));
    tapValue(1, 0);
    tapValue(1, 0);
    // Both answers heard (a transfer counts until its end is handed to the main loop).
    ASSERT_TRUE(test_support::waitUntil("both promotion answers heard", [&] {
        return promotionRequests() == 2 && HTTPEngine::shared().activeTransferCount() == 0;
    }));
    letTimePass();
    // Neither answer filled the cache, so the SKU's own 10.00 stays.
    EXPECT_EQ(price(), "¥10.00");
    EXPECT_TRUE(panel->skuPromotionPriceMap().empty());

    // The answer for 红/S is held until the buyer has moved to 蓝/M and seen its price.
    auto held = std::make_shared<TestGate>();
    // For the next panel, 101 is answered 6.00 but held until the gate opens; every other SKU gets
    // 16.00.
    server.route("/rest/api3.do", [held](const TestHTTPRequest& request) {
        const bool redSmall = json(request.queryItem("data"))["skuId"].stringValue() == "101";
        auto response = TestHTTPResponse::json(
            gatewayAnswer(redSmall ? R"({"promotion":[{"price":"6.00"}]})" : R"({"promotion":[{"price":"16.00"}]})"));
        if (redSmall) response.waitFor(held);
        return response;
    });
    open(skuItem(kColourSizeSku, R"("promotion":[{"name":"限时","price":"8.00-18.00"}])"));
    tapValue(0, 0);
    tapValue(1, 0);
    // S cleared, then 蓝 and M choose 102 while 101's answer is still held.
    tapValue(1, 0);
    tapValue(0, 1);
    tapValue(1, 1);
    ASSERT_TRUE(runUntil([&] { return price() == "¥16.00"; }));
    held->open();
    // After the gate opens, waits until the late answer for 101 is cached.
    ASSERT_TRUE(runUntil([&] { return panel->skuPromotionPriceMap().count("101") > 0; }));
    main->runUntilIdle();
    EXPECT_EQ(price(), "¥16.00") << "the late answer only fills the cache";
    EXPECT_EQ(panel->skuPromotionPriceMap().at("101"), "6.00");
}

TEST_F(BuyPanel, SinglePricesAndJoinedGroupBuysKeepTheirPrice) {
    // One price for every SKU: only the stock follows the choice.
    open(skuItem(R"({
        "props":[{"propId":"1","propName":"颜色","values":[{"valueId":"10","name":"红"},{"valueId":"11","name":"蓝"}]}],
        "skus":[{"skuId":"101","price":"1000","quantity":"3","ppath":"1:10"},
                {"skuId":"102","price":"1000","quantity":"4","ppath":"1:11"}]})",
                 R"("promotion":[{"name":"限时","price":"8.00"}])"));
    // Both SKUs cost 1000, so the item's promotion price 8.00 stays shown.
    EXPECT_EQ(price(), "¥8.00");
    // With one property, 蓝 alone picks 102.
    tapValue(0, 1);
    EXPECT_EQ(price(), "¥8.00");
    EXPECT_EQ(stock(), "(库存4件)");

    // A joined group buy: the price stays, the stock is the chosen SKU's (3 of 红/S, not the
    // item's 9), which the confirmation checks the quantity against.
    auto model = skuItem(kColourSizeSku, R"("promotion":[{"name":"限时","price":"8.00-18.00"}])");
    // An external promotion holding a swarm promotion with a key makes the group buy a joined one.
    auto swarm = QDModel::model<QDItemSwarmPromotion>();
    swarm->swarmKey = "swarm-key-7";
    auto joined = QDModel::model<QDItemPromotion>();
    joined->setSwarm_prom(swarm);
    model->setExternalPromotion(joined);
    open(model);
    const std::string before = price();
    tapValue(0, 0);
    tapValue(1, 0);
    EXPECT_EQ(price(), before);
    EXPECT_EQ(stock(), "(库存3件)");
    main->runUntilIdle();
    // A joined group buy asks no promotion price for its chosen SKU.
    EXPECT_EQ(promotionRequests(), 0u);
    panel->buyNumberStepper()->numField()->setText("4");
    confirm();
    // 4 exceeds 红/S's 3, so the prompt shows and no gate is asked; 3 then passes.
    EXPECT_EQ(prompt(), "购买数量超过宝贝库存");
    EXPECT_TRUE(loginGateCompletions().empty());
    panel->buyNumberStepper()->numField()->setText("3");
    confirm();
    ASSERT_EQ(loginGateCompletions().size(), 1u);
    // Answering the gate with true makes the panel build the purchase request, carrying the swarm
    // key as an extra property.
    loginGateCompletions()[0](true);
    ASSERT_EQ(orderScreenRequests().size(), 1u);
    EXPECT_EQ(orderScreenRequests()[0]->extraProperties(),
              (QDCreateTradeInfo::ExtraProperties{{"swarmKey", "swarm-key-7"}}));
}

TEST_F(BuyPanel, ConfirmPassesTheLoginGateAndPushesTheOrderScreen) {
    auto model = skuItem(kColourSizeSku, "", R"(,"picsPath":["http://127.0.0.1:9/i/pic.jpg"])");
    // The model's extra properties pass unchanged into the purchase request.
    model->extraProperties = json(R"({"zvn":"z-9"})");
    open(model);
    tapValue(0, 0);
    tapValue(1, 0);
    panel->buyNumberStepper()->numField()->setText("2");
    confirm();
    ASSERT_EQ(loginGateCompletions().size(), 1u);
    EXPECT_TRUE(orderScreenRequests().empty()) << "nothing before the gate answers";
    size_t clicks = 0;
    // Counts tracked records whose fourth field is "2101" and whose fifth names Button-Confirm:
    // one click is logged at confirm, before the gate answers.
    for (const auto& record : trackedRecords(home.path())) {
        auto f = trace_test::fields(record);
        if (f.size() >= 5 && f[3] == "2101" && f[4].find("Button-Confirm") != std::string::npos) ++clicks;
    }
    EXPECT_EQ(clicks, 1u);

    loginGateCompletions()[0](true);
    ASSERT_EQ(orderScreenRequests().size(), 1u);
    auto info = orderScreenRequests()[0];
    EXPECT_EQ(info->itemId(), QDText("42"));
    EXPECT_EQ(info->skuId(), QDText("101"));
    EXPECT_EQ(info->quantity(), 2);
    // For the order, the first picture gets "_120x120.jpg" appended.
    EXPECT_EQ(info->imageUrl(), QDText("http://127.0.0.1:9/i/pic.jpg_120x120.jpg"));
    // The chosen values' names, in prop order.
    EXPECT_EQ(info->skuArray(), (std::vector<std::string>{"红", "S"}));
    EXPECT_EQ(info->extraProperties(), (QDCreateTradeInfo::ExtraProperties{{"zvn", "z-9"}}));
    ASSERT_EQ(steps->viewControllers().size(), 2u);
    // Once 0.4 seconds of virtual time have passed, the top controller is the class registered
    // under the order screen's name.
    advance(0.4);
    auto order = steps->viewControllers().back();
    EXPECT_EQ(order->getClass()->name, "QDXCreateOrderSplitViewController");
    // The order screen stays 700 wide in landscape and after turning to portrait.
    EXPECT_EQ(order->view()->frame().size.width, 700);
    rotateTo(UIInterfaceOrientationPortrait);
    steps->view()->layoutIfNeeded();
    EXPECT_EQ(order->view()->frame().size.width, 700);

    // A cancelled login pushes nothing; an item without SKUs sends no SKU and no titles.
    open(parsedItem(R"({"item":{"itemNumId":"43","title":"杯子","quantity":"9","price":"1000"}})", "43"));
    confirm();
    ASSERT_EQ(loginGateCompletions().size(), 2u);
    // A false answer pushes nothing; the new stack keeps the panel alone.
    loginGateCompletions()[1](false);
    EXPECT_EQ(orderScreenRequests().size(), 1u);
    EXPECT_EQ(steps->viewControllers().size(), 1u);
    confirm();
    // Completions pile up across both panels of this test, so this confirm's is the third.
    loginGateCompletions()[2](true);
    ASSERT_EQ(orderScreenRequests().size(), 2u);
    EXPECT_EQ(orderScreenRequests()[1]->itemId(), QDText("43"));
    EXPECT_EQ(orderScreenRequests()[1]->skuId(), std::nullopt);
    // The quantity defaults to 1; no picsPath leaves no image URL.
    EXPECT_EQ(orderScreenRequests()[1]->quantity(), 1);
    EXPECT_EQ(orderScreenRequests()[1]->imageUrl(), std::nullopt);
    EXPECT_TRUE(orderScreenRequests()[1]->skuArray().empty());
    EXPECT_TRUE(orderScreenRequests()[1]->extraProperties().empty());

    // Without a login gate nothing goes on.
    removeLoginGate();
    confirm();
    EXPECT_EQ(loginGateCompletions().size(), 3u);
    EXPECT_EQ(orderScreenRequests().size(), 2u);
}

TEST_F(BuyPanel, TheKeyboardShrinksTheTableWhileTheQuantityIsEdited) {
    open(skuItem(kColourSizeSku));
    auto keyboard = UIKeyboard::sharedKeyboard();
    // The duration and curve the table's resize is expected to take from the keyboard.
    keyboard->setAnimationDuration(0.3);
    keyboard->setAnimationCurve(UIViewAnimationCurveEaseOut);
    auto table = panel->tableView();
    const CGRect full = table->frame();
    ASSERT_TRUE(UITouchInjector::tap(panel->buyNumberStepper()->numField()));
    ASSERT_TRUE(keyboard->isVisible());
    // The keyboard's frame in panel coordinates; its top is at y 416 (768 - 352).
    const CGRect top = panel->view()->convertRectFromView(keyboard->frame(), nullptr);
    // Only the table's height shrinks, down to the keyboard's top; its x and width stay.
    EXPECT_EQ(table->frame(), CGRectMake(172, 0, 506, top.origin.y));
    EXPECT_EQ(top.origin.y, 768 - 352) << "the panel stands at the top of the landscape window";
    bool animated = false;
    // Passes if any animation on the table's layer lasts 0.3 seconds.
    for (const auto& key : table->layer()->animationKeys())
        if (auto animation = table->layer()->animationForKey(key)) animated = animated || animation->duration() == 0.3;
    EXPECT_TRUE(animated) << "with the keyboard's duration";

    // Leaving the field gives the table its whole height back at once.
    panel->buyNumberStepper()->numField()->resignFirstResponder();
    // The full frame is back at once and still after a second of virtual time.
    EXPECT_EQ(table->frame(), full);
    advance(1);
    EXPECT_EQ(table->frame(), full);
}

}  // namespace
