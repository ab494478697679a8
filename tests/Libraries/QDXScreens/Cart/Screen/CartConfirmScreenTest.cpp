// The order confirmation in the cart's step navigation against the loopback gateway:
// loading the addresses and building the orders, the sections, rows and header, the
// post-mode pop-up, choosing another address, creating the orders and the load errors.
#include "CartConfirmTestSupport.h"

#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDUI/Views/QDViewsLayout.h"
#include "Libraries/QDUI/Views/QDUserPromptView.h"
#include "Libraries/QDXScreens/Account/QDCartConfirmAddressDatasource.h"
#include "Libraries/QDXScreens/Account/QDXAddNewAddressViewController.h"
#include "Libraries/QDXScreens/Account/QDXAddressViewController.h"
#include "Libraries/QDXScreens/Cart/QDCreateCartOrderModel.h"
#include "Libraries/QDXScreens/Cart/Screen/QDCartConfirmHelper.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartConfirmCell.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartConfirmItemView.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Renderer/RenderedView.h"
#include "Support/RunLoop/WaitUntil.h"
#include "Support/UserTrack/TrackedRecords.h"

using namespace cart_confirm_test;

namespace {

using ConfirmTexts = std::vector<std::string>;

// Fixture on the confirmation screen; open() and the served answers come from CartConfirmTest.
class CartConfirm : public CartConfirmTest {
protected:
    std::shared_ptr<QDXCartConfirmCell> orderCell(int64_t section) {
        // Laid out first so the table has made the cell before it is asked for.
        confirm->tableView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<QDXCartConfirmCell>(
            confirm->tableView()->cellForRowAtIndexPath(NSIndexPath(section, 0)));
    }
    // Only direct subviews of the content view count, in subview order.
    static std::vector<std::shared_ptr<QDXCartConfirmItemView>> entryViews(const QDXCartConfirmCell& cell) {
        std::vector<std::shared_ptr<QDXCartConfirmItemView>> out;
        for (auto& view : cell.contentView()->subviews())
            if (auto entry = std::dynamic_pointer_cast<QDXCartConfirmItemView>(view)) out.push_back(entry);
        return out;
    }
    // Direct UILabel children only, in subview order, so header and option texts compare as
    // ordered lists.
    static ConfirmTexts labelTexts(const UIView& view) {
        ConfirmTexts out;
        for (auto& subview : view.subviews())
            if (auto label = std::dynamic_pointer_cast<UILabel>(subview)) out.push_back(label->text());
        return out;
    }
    // The gateway methods asked, in order.
    std::vector<std::string> gatewayMethods() {
        std::vector<std::string> out;
        // Only gateway calls count; requests to other paths, such as pictures, are left out.
        for (auto& r : server.requests())
            if (r.path == "/rest/api3.do") out.push_back(r.queryItem("api"));
        return out;
    }
    std::string shownTotal() { return confirm->totalPrice()->text(); }
    bool promptShown() {
        auto prompt = confirm->createOrderErrorView();
        // The prompt counts only when it is visible and still in a view.
        return !prompt->isHidden() && prompt->superview();
    }
    // The click records of the tracked control.
    size_t clicksOf(const std::string& control) {
        size_t n = 0;
        // Counts tracked records with at least five fields whose fourth is "2101" and whose fifth
        // names the control.
        for (const auto& record : trackedRecords(home.path())) {
            auto f = trace_test::fields(record);
            if (f.size() >= 5 && f[3] == "2101" && f[4] == control) ++n;
        }
        return n;
    }
    // Runs until the create request has ended.
    void waitForTheCreate() {
        // The create model may not exist until the confirm button makes it, so it is checked for
        // null.
        runUntil([&] {
            auto model = confirm->createModel();
            return model && !QDRequestModelSupport::isBusy(*model, model->request());
        });
        // Lets the callbacks that follow the create's end run before the test reads the screen.
        main->runUntilIdle();
    }
};

}  // namespace

TEST_F(CartConfirm, LoadsTheAddressesThenBuildsOneSectionPerSellerForTheDefaultAddress) {
    open();
    // The addresses are asked first, then the build, one request each.
    EXPECT_EQ(gatewayMethods(), (std::vector<std::string>{kAddressListMethod, kBuildMethod}));
    auto builds = sent(kBuildMethod);
    ASSERT_EQ(builds.size(), 1u);
    EXPECT_EQ(builds[0]["cartIds"].stringValue(), "11,12,13");
    // "22" is the default address of the served list, and no cart type is sent.
    EXPECT_EQ(builds[0]["addressId"].stringValue(), "22");
    EXPECT_EQ(builds[0]["cartType"].stringValue(), "");

    auto table = confirm->tableView();
    const double height = confirm->view()->bounds().size.height;
    // The table starts below a 142-point header and fills the rest of the view.
    EXPECT_EQ(table->frame().origin.y, 142);
    EXPECT_EQ(table->frame().size.height, height - 142);
    ASSERT_EQ(table->numberOfSections(), 2);
    for (int64_t section = 0; section < 2; ++section) {
        SCOPED_TRACE(section);
        EXPECT_EQ(table->rectForHeaderInSection(section).size.height, 50);
        auto header = table->headerViewForSection(section);
        ASSERT_TRUE(header);
        EXPECT_EQ(labelTexts(*header),
                  (ConfirmTexts{section == 0 ? "卖家:卖家甲" : "卖家:卖家乙", "单价(元)", "数量", "商品总价(元)", "物流"}));
    }
    // A cell is 120 points per entry: 240 for the first seller's two entries, 120 for the second's
    // one.
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath(0, 0)).size.height, 240);
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath(1, 0)).size.height, 120);

    auto cell = orderCell(0);
    ASSERT_TRUE(cell);
    const CGRect shipping = cell->shippingButton()->frame();
    // The shipping button is centred vertically in its row: (240 - 36) / 2 = 102.
    EXPECT_EQ(shipping, CGRectMake(580, (240 - 36) / 2.0, 112, 36));
    EXPECT_EQ(cell->shippingButton()->titleForState(UIControlStateNormal), "卖家包邮 0.00 元");
    auto entries = entryViews(*cell);
    ASSERT_EQ(entries.size(), 2u);
    struct Row {
        const char* title;
        const char* price;
        const char* quantity;
        const char* amount;
        const char* picture;
        ConfirmTexts tags;
    } rows[] = {{"连衣裙", "￥3.00", "2", "￥6.00", "http://127.0.0.1:9/p/11.jpg_60x60.jpg", {"红色", "M"}},
                {"围巾", "￥4.00", "1", "￥4.00", "http://127.0.0.1:9/p/12.jpg_60x60.jpg", {}}};
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& entry = *entries[i];
        // Entries stack down the cell at 120-point steps and span its full width.
        EXPECT_EQ(entry.frame().origin.y, 120.0 * double(i));
        EXPECT_EQ(entry.frame().size.height, QDXCartConfirmItemView::heighForConfirmItemView());
        EXPECT_EQ(entry.frame().size.width, cell->contentView()->bounds().size.width);
        EXPECT_EQ(entry.titleLabel()->text(), rows[i].title);
        EXPECT_EQ(entry.priceLabel()->text(), rows[i].price);
        EXPECT_EQ(entry.numLabel()->text(), rows[i].quantity);
        EXPECT_EQ(entry.totalPriceLabel()->text(), rows[i].amount);
        EXPECT_EQ(entry.imageView()->urlPath(), rows[i].picture);
        ConfirmTexts tags;
        for (auto& tag : entry.skuView()->subviews())
            if (auto button = std::dynamic_pointer_cast<UIButton>(tag)) tags.push_back(button->titleForState(UIControlStateDisabled));
        EXPECT_EQ(tags, rows[i].tags);
    }

    // Header: 1000 + 0 and 2550 + 500 fen; the default address.
    EXPECT_EQ(shownTotal(), "￥40.50");
    EXPECT_EQ(confirm->addressLabel()->text(), "李四 浙江杭州延安路 2 号");
    EXPECT_FALSE(promptShown());

    RenderedView shot(*confirm->view());
    shot.save("CartConfirm_orders");
    // The confirm button's orange plate is drawn at the header's right.
    const CGRect buy = confirm->confirmButton()->frame();
    // 718 - 130 - 20 = 568: the button ends 20 points from the header's right edge.
    EXPECT_EQ(buy, CGRectMake(718 - 130 - 20, 15, 130, 40));
    // More than 500 non-white pixels inside the button's inset frame show that its plate was
    // drawn.
    EXPECT_GT(shot.countDiffering(CGRectInset(buy, 20, 5), {255, 255, 255, 255}), 500);
}

TEST_F(CartConfirm, TotalsSumWholeFenForEveryAmount) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> orders;  // total, post fee
        const char* shown;
    } cases[] = {{{{"1000", "0"}, {"2550", "500"}}, "￥40.50"},
                 {{}, "￥0.00"},
                 {{{"1", "0"}, {"2", "0"}}, "￥0.03"},
                 {{{"1000000001", "999"}}, "￥10000010.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        std::vector<std::string> orders;
        int seller = 1;
        for (const auto& [total, fee] : c.orders) {
            const std::string id = std::to_string(seller++);
            orders.push_back(confirmOrder(id, "s" + id, total, {confirmEntry("3" + id, "t", "1", total)},
                                          postMode("1", "快递", fee), {postMode("1", "快递", fee)}, "{}"));
        }
        // A bare data source, with orders set straight on its build model, so no screen or request
        // is involved.
        auto dataSourceOnly = std::make_shared<QDXCartConfirmDataSource>();
        auto build = dataSourceOnly->buildModel();
        build->cartOrderItems = QDModel::modelArrayWithJSON<NewCartOrderItem>(json("[" + joinedJSON(orders) + "]"));
        EXPECT_EQ(dataSourceOnly->cartConfirmHelper()->totalPricee(), c.shown);
    }
}

TEST_F(CartConfirm, SkuTagsTakeTheTextWidthWithinTheirBounds) {
    // The system font of 12 measures 6 points per narrow and 12 per wide character.
    struct Case {
        std::string value;
        double width;
    } cases[] = {{"M", 40}, {"中号中号中号中号", 102}, {std::string(19, 'x'), 120}, {"中号中号中号中号中号", 130}};
    // The skuInfo string holds name:value pairs separated by ";"; only the values become tags.
    auto entryJSON = R"({"cartItemDisplayPart":{"skuInfo":")" + std::string("a:") + cases[0].value + ";b:" +
                     cases[1].value + ";c:" + cases[2].value + ";d:" + cases[3].value + R"("}})";
    auto entry = QDModel::modelWithJSON<NewCartItem>(json(entryJSON));
    auto view = QDXCartConfirmItemView::initWithCartItem(entry);
    std::vector<std::shared_ptr<UIButton>> tags;
    for (auto& subview : view->skuView()->subviews())
        if (auto tag = std::dynamic_pointer_cast<UIButton>(subview)) tags.push_back(tag);
    ASSERT_EQ(tags.size(), 4u);
    for (size_t i = 0; i < tags.size(); ++i) {
        SCOPED_TRACE(cases[i].value);
        EXPECT_EQ(tags[i]->titleForState(UIControlStateDisabled), cases[i].value);
        EXPECT_EQ(tags[i]->frame().size.width, cases[i].width);
        EXPECT_EQ(tags[i]->frame().size.height, 20);
        // Tags are disabled buttons, which is why their titles are read for the disabled state.
        EXPECT_FALSE(tags[i]->isEnabled());
    }
    // The SKU view is 130 wide, the same as the widest a tag may get.
    EXPECT_EQ(view->skuView()->frame(), CGRectMake(90, 70, 130, 50));
    EXPECT_EQ(view->frame().size.height, 120);
}

TEST_F(CartConfirm, ThePostModePopUpOpensBesideTheButtonChangesTheTotalWithoutARequestAndTheCreateSendsIt) {
    open();
    auto cell = orderCell(1);
    ASSERT_TRUE(cell);
    const size_t requests = server.requests().size();
    // Opens the pop-up on the second order's shipping button.
    tap(cell->shippingButton());
    ASSERT_TRUE(cell->isPostModelViewShown());
    auto popUp = cell->postModelView();
    // Three options of 73 between the end caps (8 and 16), 63 high.
    EXPECT_EQ(popUp->frame().size, CGSizeMake(3 * 73 + 8 + 16, 63));
    // The pop-up goes on the screen's view, not the cell, so it can extend past the row.
    EXPECT_EQ(popUp->superview(), confirm->view());
    const CGRect anchor = confirm->view()->convertRectFromView(cell->shippingButton()->frame(), cell->contentView().get());
    // Its right edge sits 15 points left of the button, and its vertical middle lies on the
    // button's top edge.
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(popUp->frame()), anchor.origin.x - 15);
    EXPECT_DOUBLE_EQ(CGRectGetMidY(popUp->frame()), anchor.origin.y);

    // The options: name and fee, or "免运费" alone for a free mode.
    std::vector<std::shared_ptr<UIButton>> options;
    // Searches the whole pop-up tree; only buttons with a positive tag are options, and other
    // views are searched inside.
    std::function<void(const UIView&)> collect = [&](const UIView& view) {
        for (auto& subview : view.subviews()) {
            if (auto button = std::dynamic_pointer_cast<UIButton>(subview); button && button->tag() > 0)
                options.push_back(button);
            else collect(*subview);
        }
    };
    collect(*popUp);
    ASSERT_EQ(options.size(), 3u);
    const ConfirmTexts shown[] = {{"快递", "5.00 元"}, {"EMS", "15.00 元"}, {"平邮", "3.00 元"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(options[i]->frame(), CGRectMake(73.0 * double(i), 0, 73, 63));
        EXPECT_EQ(labelTexts(*options[i]), shown[i]);
    }
    RenderedView shot(*confirm->view());
    shot.save("CartConfirm_postModes");
    // More than 100 pixels inside the pop-up differ from the given colour, so its contents were
    // drawn.
    EXPECT_GT(shot.countDiffering(CGRectInset(popUp->frame(), 10, 10), {232, 238, 244, 255}), 100);

    // The button again closes it; a tap outside closes it too.
    tap(cell->shippingButton());
    EXPECT_FALSE(cell->isPostModelViewShown());
    // Closing also takes away hideBtn, which catches taps outside the pop-up.
    EXPECT_FALSE(cell->hideBtn()->superview());
    tap(cell->shippingButton());
    ASSERT_TRUE(cell->isPostModelViewShown());
    // A tap far from the pop-up closes it.
    tapAt(confirm->view()->convertPointToView(CGPointMake(60, 400), window.get()));
    EXPECT_FALSE(cell->isPostModelViewShown());

    // Choosing "平邮" (3.00): the button, the order's mode and the total follow.
    tap(cell->shippingButton());
    tap(options[2]);
    EXPECT_FALSE(cell->isPostModelViewShown());
    EXPECT_EQ(cell->shippingButton()->titleForState(UIControlStateNormal), "平邮 3.00 元");
    EXPECT_EQ(dataSource()->buildModel()->cartOrderItems[1]->selectedPostMode()->name, QDText("平邮"));
    // The second order's fee goes from 500 to 300 fen: ￥40.50 - 2.00 = ￥38.50, with no request
    // sent.
    EXPECT_EQ(shownTotal(), "￥38.50");
    EXPECT_EQ(server.requests().size(), requests);

    // A free mode shows "免运费" only; its button still reads the mode's text.
    auto free = orderCell(0);
    tap(free->shippingButton());
    options.clear();
    collect(*free->postModelView());
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(labelTexts(*options[0]), ConfirmTexts{"免运费"});
    // A free option holds only its one label.
    EXPECT_EQ(options[0]->subviews().size(), 1u);
    tap(options[1]);
    EXPECT_EQ(free->shippingButton()->titleForState(UIControlStateNormal), "EMS 20.00 元");
    // EMS adds 2000 fen to the first order, which was free: ￥38.50 + 20.00 = ￥58.50.
    EXPECT_EQ(shownTotal(), "￥58.50");

    // What the pop-ups chose is what the create sends, in each order's key that ends in "post".
    tap(confirm->confirmButton());
    ASSERT_TRUE(runUntil([&] { return sent(kCreateMethod).size() == 1; }));
    auto data = sent(kCreateMethod)[0];
    EXPECT_EQ(data["seller1_post"].stringValue(), "2") << "EMS of the first order";
    EXPECT_EQ(data["seller2_post"].stringValue(), "3") << "平邮 of the second";
    // Only an order's first key ending in "post" takes the chosen mode, so b2_post keeps "keep".
    EXPECT_EQ(data["b2_post"].stringValue(), "keep");
    waitForTheCreate();
}

TEST_F(CartConfirm, AnotherAddressShowsAtOnceAndBuildsAgainForIt) {
    open();
    tap(confirm->otherAddressButton());
    letAnimationsEnd();
    // The address book opens on top, with the confirmation screen as its selection delegate.
    auto book = std::dynamic_pointer_cast<QDXAddressViewController>(topPanel());
    ASSERT_TRUE(book);
    auto chooser = std::dynamic_pointer_cast<QDCartConfirmAddressDatasource>(book->addressDataSource());
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->addressSelectedDelegate(), confirm);
    EXPECT_EQ(clicksOf(QDXCartConfirmViewController::kPageClickChangeAddress), 1u);
    // Waits for the book's own address load before tapping a row.
    runUntil([&] { return book->addressModel()->addressList().has_value(); });
    letAnimationsEnd();

    // The answer to the next build is held, so the header shows the address before it.
    auto gate = serveHeld(kBuildMethod, buildAnswer({secondSellerOrder()}));
    const CGRect row = book->tableView()->rectForRowAtIndexPath(NSIndexPath(0, 0));
    tapAt(book->tableView()->convertPointToView(CGPointMake(60, CGRectGetMidY(row)), window.get()));
    // Row 0 of the book is 张三, whose id is 21.
    EXPECT_EQ(confirm->addressLabel()->text(), "张三 浙江杭州西湖区文三路 1 号");
    letAnimationsEnd();
    EXPECT_EQ(topPanel(), confirm);
    gate->open();
    waitForTheQueue();
    auto builds = sent(kBuildMethod);
    ASSERT_EQ(builds.size(), 2u);
    EXPECT_EQ(builds[1]["addressId"].stringValue(), "21");
    EXPECT_EQ(builds[1]["cartIds"].stringValue(), "11,12,13");
    EXPECT_EQ(dataSource()->buildModel()->addressId, QDText("21"));
    // The answer for 张三 lists only the second seller, so one section and ￥30.50 remain.
    EXPECT_EQ(confirm->tableView()->numberOfSections(), 1);
    EXPECT_EQ(shownTotal(), "￥30.50");
    EXPECT_EQ(sent(kAddressListMethod).size(), 2u);  // the confirmation's and the book's

    // Appearing again reloads nothing; the saved-address notification reloads everything.
    confirm->viewWillAppear(false);
    confirm->viewDidAppear(false);
    main->runUntilIdle();
    // Appearing again sends no new build.
    EXPECT_EQ(sent(kBuildMethod).size(), 2u);
    serveInTurn(kBuildMethod, {standardBuild()});
    // The notification reloads both the address list and the build, and the build goes back to the
    // default address "22".
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(QDXCartConfirmViewController::kReloadNotification);
    waitForTheQueue();
    EXPECT_EQ(sent(kAddressListMethod).size(), 3u);
    ASSERT_EQ(sent(kBuildMethod).size(), 3u);
    EXPECT_EQ(sent(kBuildMethod)[2]["addressId"].stringValue(), "22");
    EXPECT_EQ(confirm->tableView()->numberOfSections(), 2);
    EXPECT_EQ(shownTotal(), "￥40.50");
    EXPECT_EQ(confirm->addressLabel()->text(), "李四 浙江杭州延安路 2 号");
}

TEST_F(CartConfirm, ABuildStillUnderWayWhenAnotherAddressIsChosenDoesNotCount) {
    open();
    // The next build (for 李四) is held; the one for 张三 answers at once.
    auto gate = std::make_shared<TestGate>();
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The build for 李四, from the reload, is held behind the gate; the build for 张三 answers at
        // once.
        answers[kBuildMethod] = {{buildAnswer({firstSellerOrder(), secondSellerOrder()}), gate},
                                 {buildAnswer({secondSellerOrder()}), nullptr}};
    }
    confirm->reload();
    ASSERT_TRUE(runUntil([&] { return sent(kBuildMethod).size() == 2; }));
    auto zhang = QDModel::modelWithJSON<QDShippingAddress>(json(R"({"deliverId":"21","fullName":"张三","province":"浙江"})"));
    Value chosen[] = {Value(std::static_pointer_cast<NSObject>(zhang))};
    // Calls the address-selected callback by name, as the address book would.
    confirm->performSelector("haveSelectedAddress:", chosen);
    ASSERT_TRUE(runUntil([&] { return sent(kBuildMethod).size() == 3; }));
    waitForTheQueue();
    // The held answer for 李四 arrives after the one for 张三 and must not replace it.
    gate->open();
    main->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }, 10);
    main->runUntilIdle();
    EXPECT_EQ(sent(kBuildMethod)[2]["addressId"].stringValue(), "21");
    EXPECT_EQ(confirm->tableView()->numberOfSections(), 1);
    EXPECT_EQ(shownTotal(), "￥30.50");
    // The label joins the name and only the address fields that are present.
    EXPECT_EQ(confirm->addressLabel()->text(), "张三 浙江");
}

TEST_F(CartConfirm, ConfirmCreatesTheOrdersWithTheChosenModesAndHandsThePaymentOn) {
    const std::vector<std::string> ids = {"11", "12", "13", "14", "15"};
    open(ids);
    // "EMS" for the second order.
    dataSource()->cartConfirmHelper()->setSelectedAddressModeForOrderItemAtIndex(
        dataSource()->buildModel()->cartOrderItems[1]->postModes[1], 1);

    auto gate = serveHeld(kCreateMethod, gatewayAnswer(R"({"orderIds":{"coinwellOrderIds":"P1,P2","bizOrderIds":"B1,B2"}})"));
    tap(confirm->confirmButton());
    // The second tap is tracked as a click but sends nothing while the first create runs.
    tap(confirm->confirmButton());  // while the first create runs: nothing is sent
    ASSERT_TRUE(runUntil([&] { return sent(kCreateMethod).size() == 1; }));
    main->runUntilIdle();
    EXPECT_EQ(sent(kCreateMethod).size(), 1u);
    EXPECT_EQ(clicksOf(QDXCartConfirmViewController::kPageClickPay), 2u);
    auto data = sent(kCreateMethod)[0];
    ConfirmTexts keys;
    for (auto& [key, value] : *data.dictionaryPtr())
        if (key != "sid") keys.push_back(key + "=" + value.stringValue());
    // The sent keys in order: the build's hidden attributes, addressId "22", then each order's
    // attributes with its post key set to the chosen mode ("2" for EMS), and finally cartType.
    EXPECT_EQ(keys, (ConfirmTexts{"allOrders=a1", "cartFrom=ipad", "addressId=22", "seller1_post=0", "seller1_memo=m",
                                  "item_11=v11", "item_12=v12", "a2=x", "seller2_post=2", "b2_post=keep",
                                  "item_13=v13", "cartType="}));

    gate->open();
    waitForTheCreate();
    // Paid through the kit (secure pay allowed), the steps at their root at once, the badge lowered.
    EXPECT_EQ(kitOrderNumbers(), (std::vector<std::string>{"P1", "P2"}));
    EXPECT_EQ(mainScreen->modules, std::vector<int32_t>{5});
    // After paying, the steps return to their root at once.
    EXPECT_EQ(mainScreen->steps->viewControllers().size(), 1u);
    ASSERT_EQ(badges.size(), 1u);
    EXPECT_EQ(JSON::write(badges[0]),
              R"({"newCount":"-1","showCount":"-5","isAnimated":"0","update":"1"})");
}

TEST_F(CartConfirm, AFailedCreateShowsThePromptUntilTheScreenShowsAgainOrTheBookOpens) {
    open();
    // Every create is refused, so both rounds fail.
    serveInTurn(kCreateMethod, {gatewayAnswer("{}", "CREATE_FAILED::下单失败")});
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        tap(confirm->confirmButton());
        waitForTheCreate();
        EXPECT_TRUE(promptShown());
        EXPECT_EQ(confirm->createOrderErrorView()->label()->text(), "购买失败，请稍后重试");
        // The prompt sits at a fixed frame in the header area.
        EXPECT_EQ(confirm->createOrderErrorView()->frame(), CGRectMake(278, 67, 360, 20));
        // The screen stays on top after a failure, and no badge change is posted.
        EXPECT_EQ(mainScreen->steps->viewControllers().size(), 2u);
        EXPECT_TRUE(badges.empty());
        EXPECT_EQ(shownTotal(), "￥40.50");
        if (round == 0) {
            RenderedView(*confirm->view()).save("CartConfirm_createFailed");
            // Showing the screen again hides the prompt in round 0; opening the address book hides
            // it in round 1.
            confirm->viewWillAppear(false);
        } else {
            tap(confirm->otherAddressButton());
        }
        EXPECT_FALSE(promptShown());
    }
}

TEST_F(CartConfirm, LoadErrorsOfferTheirOwnWayOut) {
    struct Case {
        const char* name;
        std::string addressAnswer, buildAnswer;
        const char* image;  // nullptr: the base picture
        std::string title, subtitle, button;
    };
    const std::vector<Case> cases = {
        {"no address", gatewayAnswer("{}", "ADDRESS_EMPTY::没有收货地址"), standardBuild(),
         "bundle://cart_confirm_noAddress.png", "还没有收货地址", "", "新建收货地址"},
        {"buyer status", gatewayAnswer(kTwoAddresses), gatewayAnswer("{}", "BuyerStatusError::买家状态异常"),
         "bundle://image_cry.png", "买家状态异常", "", "返回"},
        {"other", gatewayAnswer(kTwoAddresses), gatewayAnswer("{}", "SYSTEM_BUSY::系统繁忙"), nullptr, "系统繁忙", "",
         "重新加载"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh screen and server, so the fixture is torn down and set up again.
        TearDown();
        SetUp();
        open({"11"}, c.addressAnswer, c.buildAnswer);
        auto error = std::dynamic_pointer_cast<QDErrorView>(confirm->errorView());
        ASSERT_TRUE(error);
        if (c.image) {
            // Only the cases that name a picture check the image.
            EXPECT_EQ(error->imageView()->image(), URLImageResponse::cachedImageForURL(c.image));
        }
        EXPECT_EQ(error->titleLabel()->text(), c.title);
        EXPECT_EQ(error->subtitleLabel() ? error->subtitleLabel()->text() : "", c.subtitle);
        ASSERT_TRUE(error->actionButton());
        EXPECT_EQ(error->actionButton()->titleForState(UIControlStateNormal), c.button);
        // The backdrop lies behind everything of the screen's view.
        ASSERT_TRUE(confirm->tableOverbg()->superview());
        // The backdrop is the first subview, so it lies behind everything else, and it covers the
        // whole view.
        EXPECT_EQ(confirm->tableOverbg()->superview()->subviews().front(), confirm->tableOverbg());
        EXPECT_EQ(confirm->tableOverbg()->frame(), confirm->view()->bounds());
        if (std::string(c.name) == "no address") RenderedView(*confirm->view()).save("CartConfirm_noAddress");

        // Counted before the tap, so the retry case can expect exactly one more address request.
        const size_t addressLoads = sent(kAddressListMethod).size();
        tap(error->actionButton());
        letAnimationsEnd();
        if (std::string(c.name) == "no address") {
            auto form = std::dynamic_pointer_cast<QDXAddNewAddressViewController>(topPanel());
            ASSERT_TRUE(form);
            // "No address" opens an empty new-address form, not an edit of an existing address.
            EXPECT_FALSE(form->shippingAddress());
        } else if (std::string(c.name) == "buyer status") {
            // "Buyer status" leaves the confirmation and returns the steps to their root.
            EXPECT_EQ(mainScreen->steps->viewControllers().size(), 1u);
        } else {
            // "重新加载" starts over: the address list is asked again.
            EXPECT_TRUE(test_support::waitUntil("the address list asked again",
                                                [&] { return sent(kAddressListMethod).size() == addressLoads + 1; }));
            EXPECT_EQ(sent(kAddressListMethod).size(), addressLoads + 1);
        }
    }
}

TEST_F(CartConfirm, AUserWithoutAddressesReachesTheBuildWithAnEmptyAddress) {
    // An empty address list does not stop the build; it goes ahead with addressId "" and shows a
    // blank label.
    open({"11", "12"}, gatewayAnswer(R"({"addressList":[]})"), buildAnswer({firstSellerOrder()}));
    auto builds = sent(kBuildMethod);
    ASSERT_EQ(builds.size(), 1u);
    EXPECT_EQ(builds[0]["addressId"].stringValue(), "");
    EXPECT_EQ(confirm->addressLabel()->text(), "");
    EXPECT_EQ(shownTotal(), "￥10.00");

    // Nothing built: the empty picture.
    TearDown();
    SetUp();
    // A build with no orders shows the empty view with the data source's empty picture, over the
    // backdrop.
    open({"11"}, gatewayAnswer(kTwoAddresses), buildAnswer({}));
    auto empty = std::dynamic_pointer_cast<QDErrorView>(confirm->emptyView());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->imageView()->image(), URLImageResponse::cachedImageForURL(QDXCartConfirmDataSource::kEmptyImageURL));
    EXPECT_TRUE(confirm->tableOverbg()->superview());
}

TEST_F(CartConfirm, ACreateRefusedForWantOfAnAddressOffersANewOneAndAReloadDropsTheOldPrompt) {
    // A user without addresses confirms: the refusal offers the new-address form, not a retry.
    open({"11", "12"}, gatewayAnswer(R"({"addressList":[]})"), buildAnswer({firstSellerOrder()}));
    // An ADDRESS_EMPTY refusal opens the new-address form instead of the retry prompt.
    serveInTurn(kCreateMethod, {gatewayAnswer("{}", "ADDRESS_EMPTY::您还没有收货地址，请先新建收货地址")});
    tap(confirm->confirmButton());
    waitForTheCreate();
    letAnimationsEnd();
    EXPECT_FALSE(promptShown()) << "not \"购买失败，请稍后重试\"";
    EXPECT_TRUE(badges.empty());
    auto form = std::dynamic_pointer_cast<QDXAddNewAddressViewController>(topPanel());
    ASSERT_TRUE(form) << "the new-address form";
    EXPECT_FALSE(form->shippingAddress());
    // The form is popped so that TearDown starts from the confirmation screen.
    mainScreen->steps->popViewControllerAnimated(false);
    letAnimationsEnd();

    // Any other refusal shows the prompt; the orders loaded again (an address was saved) drop it.
    TearDown();
    SetUp();
    open();
    serveInTurn(kCreateMethod, {gatewayAnswer("{}", "CREATE_FAILED::下单失败")});
    tap(confirm->confirmButton());
    waitForTheCreate();
    ASSERT_TRUE(promptShown());
    // Fresh answers for the reload that the notification starts.
    serveInTurn(kAddressListMethod, {gatewayAnswer(kTwoAddresses)});
    serveInTurn(kBuildMethod, {standardBuild()});
    const size_t builds = sent(kBuildMethod).size();
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(QDXCartConfirmViewController::kReloadNotification,
                                                                      Value());
    // Waits for the rebuild itself, because only a completed reload clears the prompt.
    ASSERT_TRUE(test_support::waitUntil("the orders built again", [&] { return sent(kBuildMethod).size() == builds + 1; }));
    waitForTheQueue();
    letAnimationsEnd();
    EXPECT_FALSE(promptShown());
}

TEST_F(CartConfirm, IsMadeAndCalledBackByName) {
    // The initializer's single argument is an array of cart id strings.
    Value ids[] = {Value(Array{Value("7"), Value("8")})};
    // Built by class name with the initializer selector, the way the step navigation creates it,
    // and checked to be a UIViewController.
    auto made = std::dynamic_pointer_cast<QDXCartConfirmViewController>(NSObjectCreateByNameWithInitializer(
        "QDXCartConfirmViewController", "initWithCartIds:", ids, UIViewController::staticClass()));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->cartConfirmDataSource()->cartIds(), (std::vector<std::string>{"7", "8"}));
    // The ids reach both the data source and its build model.
    EXPECT_EQ(made->cartConfirmDataSource()->buildModel()->itemIds, (std::vector<std::string>{"7", "8"}));
    // The address book's callback must be reachable by name.
    EXPECT_TRUE(made->respondsToSelector("haveSelectedAddress:"));
}
