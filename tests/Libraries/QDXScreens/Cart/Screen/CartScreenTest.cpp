// The cart screen as the first panel of the cart's step navigation against the loopback
// gateway: sections and folding, the selection after a load and the badge, the header,
// settling, opening entries, deletions and moves, quantities, rows and edit mode, clearing
// the invalid entries and the class methods the main screen and the item pages call.
#include "CartConfirmTestSupport.h"

#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDUI/Views/QDNotificationCountView.h"
#include "Libraries/QDUI/Views/QDSkuView.h"
#include "Libraries/QDUI/Views/UIDeleteLineLabel.h"
#include "Libraries/QDXScreens/Cart/QDCartChangeModels.h"
#include "Libraries/QDXScreens/Cart/QDCartHelper.h"
#include "Libraries/QDXScreens/Cart/QDCartModel.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartInvalidNumCell.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartListCell.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartListDataSource.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartListDelegate.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartListItem.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartViewController.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/QDUI/ItemDetailHomeStandIn.h"
#include "Support/QDUI/TransitionStyleRecorder.h"
#include "Support/Renderer/RenderedView.h"
#include "Support/UserTrack/TrackedRecords.h"

using namespace cart_confirm_test;

namespace {

// The gateway methods the cart screen calls to load the list, delete, change a quantity and move
// an entry to the favourites.
constexpr const char* kCartListMethod = "com.quenda.kapi.cart.queryCartList";
constexpr const char* kCartDeleteMethod = "com.quenda.kapi.cart.deleteCart";
constexpr const char* kCartUpdateMethod = "com.quenda.kapi.cart.updateCartCount";
constexpr const char* kCartMoveMethod = "com.quenda.kapi.cart.addFavor";

// Prices are in fen. The row expectations read promPrice as the entry's total and oldPrice as the
// unit price: 2 units at promPrice 2400 make 12.00 each against 15.00.
struct CartEntrySpec {
    std::string cartId, quantity, promPrice, oldPrice, skuInfo = "";
};

// Every entry gets the title "宝贝" followed by its id, the item id "90" followed by its id and the
// sku id "s" followed by its id. For example, 31 gives the item id "9031", which OpeningEntries
// expects.
std::string cartScreenEntry(const CartEntrySpec& e) {
    const std::string sku = e.skuInfo.empty() ? "" : R"(,"skuInfo":")" + e.skuInfo + "\"";
    return R"({"cartItemDisplayPart":{"title":"宝贝)" + e.cartId + R"(","pic":"http://127.0.0.1:9/p/)" + e.cartId +
           R"(.jpg","quantity":")" + e.quantity + R"(","promPrice":")" + e.promPrice + "\"" + sku +
           R"(},"cartItemHiddenPart":{"cartId":")" + e.cartId + R"(","itemId":"90)" + e.cartId + R"(","skuId":"s)" +
           e.cartId + R"(","oldPrice":")" + e.oldPrice + R"("}})";
}

// A group; an empty nick gives a group without seller.
std::string cartScreenGroup(const std::string& nick, const std::vector<CartEntrySpec>& entries) {
    std::vector<std::string> parts;
    for (auto& e : entries) parts.push_back(cartScreenEntry(e));
    // A type "1" config with no id or name is what the screen receives for a group without a
    // seller. All seller groups share the id 7 and differ only by nick.
    const std::string config = nick.empty() ? R"({"type":"1"})" : R"({"type":"0","id":"7","name":")" + nick + "\"}";
    return R"({"cartConfig":)" + config + R"(,"cartList":[)" + joinedJSON(parts) + "]}";
}

// Both lists are always present, so a load with no invalid entries sends an empty invalidList
// rather than leaving it out.
std::string cartListAnswer(const std::vector<std::string>& valid, const std::vector<std::string>& invalid = {}) {
    return gatewayAnswer(R"({"CartList":{"validList":[)" + joinedJSON(valid) + R"(],"invalidList":[)" +
                         joinedJSON(invalid) + "]}}");
}

// 卖家甲: 11 (2 units), 12 (1 unit); 卖家乙: 21, 22, 23 (1 unit each): 6 units.
std::vector<std::string> twoSellers() {
    // Selecting everything gives 6 units and 2400 + 300 + 3 × 100 = 3000 fen, which the screen
    // shows as ￥30.00.
    return {cartScreenGroup("卖家甲", {{"11", "2", "2400", "1500"}, {"12", "1", "300", "300"}}),
            cartScreenGroup("卖家乙", {{"21", "1", "100", "100"}, {"22", "1", "100", "100"}, {"23", "1", "100", "100"}})};
}

// Four invalid entries in three groups, holding 4 + 1 + 1 + 1 = 7 units. The count row must show
// the entries, not the units.
std::vector<std::string> threeInvalid() {
    return {cartScreenGroup("失效甲", {{"31", "4", "400", "100"}}),
            cartScreenGroup("失效乙", {{"32", "1", "100", "100"}, {"33", "1", "100", "100"}}),
            cartScreenGroup("失效丙", {{"34", "1", "100", "100"}})};
}

// Runs the cart screen inside the confirmation fixture. That way a settle can push a real
// confirmation, and the badge recording and gateway serving come along.
class CartScreen : public CartConfirmTest {
protected:
    std::shared_ptr<QDXCartViewController> cart;
    // Item pages are pushed on this stack, above the main screen, so it counts the pages opened.
    std::shared_ptr<QDNavigationController> navigation;  // the main screen's stack, where item pages open
    // Set as the navigation's delegate, so every push records its transition style.
    std::shared_ptr<TransitionStyleRecorder> transitions = std::make_shared<TransitionStyleRecorder>();
    ItemDetailHomeInstalled detailHome;

    // The cart and its navigation are dropped before the base TearDown clears the window and the
    // main screen.
    void TearDown() override {
        cart.reset();
        navigation.reset();
        CartConfirmTest::TearDown();
    }

    // Shows the cart as the first panel of the main screen's cart steps, loading the answer.
    void showCart(const std::string& answer) {
        // Queued before the cart exists, because the cart loads its list as soon as it is shown.
        serveInTurn(kCartListMethod, {answer});
        cart = std::make_shared<QDXCartViewController>();
        // Replaces the main screen that SetUp built. Here the cart is the step navigation's first
        // panel, which cartViewController returns.
        mainScreen = std::make_shared<QDXMainViewController>(QDStepNavigationController::initWithRootViewController(cart));
        QDOrientation::setRootViewController(mainScreen);
        QDXVozContainerHelper::setMainViewController(mainScreen);
        // The main screen goes inside a navigation controller, and the window shows that
        // controller instead of the main screen.
        navigation = QDNavigationController::initWithRootViewController(mainScreen);
        navigation->setDelegate(transitions);
        window->setRootViewController(navigation);
        waitForTheCart();
    }
    void waitForTheCart() {
        // Settles first so the load is under way, then runs until the cart model's request is no
        // longer busy.
        settle();
        runUntil([&] {
            auto model = source()->cartModel();
            return !QDRequestModelSupport::isBusy(*model, model->request());
        });
        letAnimationsEnd();
        // Lays out the table so the rows of the loaded list exist before a test asks for cells.
        cart->tableView()->layoutIfNeeded();
    }
    // Waits for one change model, such as delete, move or update, to finish its request. It then
    // runs the queued work and lays out the table so the rows show the result.
    template <class M>
    void waitFor(const std::shared_ptr<M>& model) {
        // A null model means the change was never started, and the ASSERT stops the helper before
        // it can dereference it.
        ASSERT_TRUE(model);
        runUntil([&] { return !QDRequestModelSupport::isBusy(*model, model->request()); });
        main->runUntilIdle();
        cart->tableView()->layoutIfNeeded();
    }

    const std::shared_ptr<QDXCartListDataSource>& source() { return cart->cartDataSource(); }
    const std::shared_ptr<QDCartHelper>& helper() { return source()->cartHelper(); }
    // Asks the data source directly, so the count reflects folding at once, without a reload.
    int64_t sections() { return source()->numberOfSectionsInTableView(cart->tableView().get()); }
    std::shared_ptr<UITableViewCell> cellAt(int64_t section, int64_t row) {
        auto table = cart->tableView();
        // Scrolls the row to the middle first, because the table only has cells for rows on screen
        // and would otherwise return null.
        table->scrollToRowAtIndexPathAtScrollPositionAnimated(NSIndexPath(section, row), UITableViewScrollPositionMiddle,
                                                              false);
        table->layoutIfNeeded();
        return table->cellForRowAtIndexPath(NSIndexPath(section, row));
    }
    std::shared_ptr<QDXCartListCell> rowAt(int64_t section, int64_t row) {
        // Null when the cell at that path is not a list row, for example the count row.
        return std::dynamic_pointer_cast<QDXCartListCell>(cellAt(section, row));
    }
    std::shared_ptr<QDXCartInvalidNumCell> countRow() {
        // The count row is the only row of the section the data source reports for the invalid
        // count.
        return std::dynamic_pointer_cast<QDXCartInvalidNumCell>(cellAt(source()->invalidCountSection(), 0));
    }
    std::vector<std::string> selectedIds() {
        std::vector<std::string> out;
        // Ids come in the helper's selection order, which is the order the selections were made:
        // Settle expects 23 before 11.
        for (auto& e : helper()->selectedItems()) out.push_back(*e->cartId);
        return out;
    }
    std::string allSelectTitle() { return cart->allSelectBtn()->titleForState(UIControlStateNormal); }
    // Texts of the labels shown in a row's content.
    static std::vector<std::string> shownTexts(const UIView& view) {
        std::vector<std::string> out;
        for (auto& subview : view.subviews())
            if (auto label = std::dynamic_pointer_cast<UILabel>(subview); label && !label->isHidden())
                out.push_back(label->text());
        return out;
    }
    static bool shows(const UIView& view, const std::string& text) {
        auto texts = shownTexts(view);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // Same as the base helper. It is repeated here so that calls inside CartScreen, which declares
    // other members, still find a tap taking a view.
    void tap(const std::shared_ptr<UIView>& view) {
        ASSERT_TRUE(view);
        ASSERT_TRUE(UITouchInjector::tap(view));
        main->runUntilIdle();
    }
    size_t clicksOf(const std::string& control) {
        size_t n = 0;
        // Counts the tracked records whose fourth field is "2101" and whose fifth field ends with
        // the control's name.
        for (const auto& record : trackedRecords(home.path())) {
            auto f = trace_test::fields(record);
            // The control's name follows the page's name.
            if (f.size() >= 5 && f[3] == "2101" && f[4].ends_with(control)) ++n;
        }
        return n;
    }
};

TEST_F(CartScreen, SectionsFoldAndCountInvalidEntries) {
    // Two seller sections plus the count section make 3. The invalid groups stay folded until the
    // count row's button is tapped.
    showCart(cartListAnswer(twoSellers(), threeInvalid()));
    EXPECT_EQ(sections(), 3);
    EXPECT_EQ(source()->invalidCountSection(), 2);
    auto count = countRow();
    ASSERT_TRUE(count);
    EXPECT_EQ(count->countLabel()->text(), " 4 ");  // entries, not the 7 units
    auto table = cart->tableView().get();
    EXPECT_EQ(source()->tableViewTitleForHeaderInSection(table, 0), std::optional<std::string>("卖家甲"));
    // The count section has no header title.
    EXPECT_FALSE(source()->tableViewTitleForHeaderInSection(table, 2));

    // Unfolding adds the three invalid groups after the count section, so 3 + 3 = 6. Section 4 is
    // 失效乙 with its two entries.
    tap(count->foldButton());
    EXPECT_EQ(sections(), 6);
    EXPECT_EQ(source()->tableViewNumberOfRowsInSection(table, 4), 2);
    EXPECT_EQ(clicksOf(QDXCartViewController::kClickShowFail), 1u);
    auto invalidRow = rowAt(4, 1);
    ASSERT_TRUE(invalidRow);
    EXPECT_FALSE(invalidRow->cartListItem()->isValid);
    // The data source must map a row's object back to the same path, also for invalid rows.
    EXPECT_EQ(*source()->tableViewIndexPathForObject(table, invalidRow->object()), NSIndexPath(4, 1));
    cart->tableView()->setContentOffsetAnimated(CGPointMake(0, 0), false);
    RenderedView(*cart->view()).save("CartScreen_sections");

    count = countRow();
    // The row is fetched again because unfolding reloaded the table. Folding back to 3 sections
    // shows the up arrow.
    tap(count->foldButton());
    EXPECT_EQ(sections(), 3);
    EXPECT_EQ(countRow()->arrowView()->image(), UIImage::imageNamed(QDXCartInvalidNumCell::kArrowUpImageName));
}

TEST_F(CartScreen, WithoutInvalidEntriesOrSellerThereIsNoCountRowFooterOrHeader) {
    // An empty nick gives the group without a seller. It has no header title and a header of
    // height 0.
    showCart(cartListAnswer({cartScreenGroup("", {{"11", "1", "100", "100"}})}));
    auto table = cart->tableView().get();
    EXPECT_EQ(sections(), 1);
    EXPECT_FALSE(source()->tableViewTitleForHeaderInSection(table, 0));
    EXPECT_EQ(cart->tableDelegate()->tableViewHeightForHeaderInSection(table, 0), 0);
    tap(cart->editButton());
    EXPECT_TRUE(cart->isTableViewEditing());
    // In edit mode the table footer holds the button that clears the invalid entries. With no
    // invalid entries there is no footer at all.
    EXPECT_FALSE(table->tableFooterView());
}

TEST_F(CartScreen, LoadRenewsTheSelectionAndPostsTheBadge) {
    struct Case {
        std::vector<std::string> groups;
        std::vector<std::string> selected;
        std::string units, amount;
    } cases[] = {
        {{cartScreenGroup("卖家甲", {{"11", "2", "200", "100"}, {"12", "3", "300", "100"}})}, {"11", "12"}, "5件", "￥5.00"},
        {twoSellers(), {}, "0件", "￥0.00"},
    };
    for (auto& c : cases) {
        badges.clear();
        showCart(cartListAnswer(c.groups));
        EXPECT_EQ(selectedIds(), c.selected);
        EXPECT_EQ(cart->auctionCountLabel()->text(), c.units);
        EXPECT_EQ(cart->totalPriceLabel()->text(), c.amount);
        ASSERT_FALSE(badges.empty());
        // The badge counts entries, not units: 2 entries for the one-seller case (not 5 units) and
        // 5 for twoSellers (not 6).
        EXPECT_EQ(badges.back(), QDNotificationCountView::dictionarayWithNewNumShowCountAnimated(
                                     int32_t(source()->cartModel()->validCartItemList.size() == 1 ? 2 : 5), 0, false));
    }
}

TEST_F(CartScreen, TheBufferLosesListedEntriesBeforeTheBadgeIsPosted) {
    showCart(cartListAnswer({cartScreenGroup("卖家甲", {{"11", "1", "100", "100"}})}));
    // s11 belongs to a listed entry and s99 to none.
    helper()->addSku("s11");
    helper()->addSku("s99");
    badges.clear();
    serveInTurn(kCartListMethod, {cartListAnswer({cartScreenGroup("卖家甲", {{"11", "1", "100", "100"}})})});
    cart->refreshDisplayNeedReload(true);
    waitForTheCart();
    // The reload drops s11 from the buffer because its entry is listed. The posted 2 matches one
    // listed entry plus the s99 still buffered.
    EXPECT_EQ(helper()->skuBuffer(), std::vector<std::string>{"s99"});
    ASSERT_EQ(badges.size(), 1u);
    EXPECT_EQ(badges[0], QDNotificationCountView::dictionarayWithNewNumShowCountAnimated(2, 0, false));
}

TEST_F(CartScreen, SelectAllAndSellerButtonsFollowTheSelection) {
    showCart(cartListAnswer(twoSellers()));
    // The title flips between "全 选" and "全不选" as the selection goes from partial or empty to
    // everything.
    EXPECT_EQ(allSelectTitle(), "全 选");
    tap(cart->allSelectBtn());
    EXPECT_EQ(selectedIds(), (std::vector<std::string>{"11", "12", "21", "22", "23"}));
    EXPECT_EQ(allSelectTitle(), "全不选");
    EXPECT_EQ(cart->auctionCountLabel()->text(), "6件");
    EXPECT_EQ(cart->totalPriceLabel()->text(), "￥30.00");
    tap(cart->allSelectBtn());
    EXPECT_TRUE(selectedIds().empty());
    EXPECT_EQ(allSelectTitle(), "全 选");

    // The second seller's header button.
    auto delegate = std::dynamic_pointer_cast<QDXCartListDelegate>(cart->tableDelegate());
    auto header = delegate->tableViewViewForHeaderInSection(cart->tableView().get(), 1);
    std::shared_ptr<UIButton> button;
    for (auto& v : header->subviews())
        if (auto b = std::dynamic_pointer_cast<UIButton>(v)) button = b;
    ASSERT_TRUE(button);
    // The header of section 1 carries tag 2 on its button, and the delegate's handler reads the
    // seller from that tag.
    EXPECT_EQ(button->tag(), 2);
    delegate->selectedButtonPressed(button);
    EXPECT_EQ(selectedIds(), (std::vector<std::string>{"21", "22", "23"}));
    EXPECT_EQ(cart->auctionCountLabel()->text(), "3件");
    // With only 卖家乙 selected the selection is partial, so the button still offers to select all,
    // and tapping it selects 卖家甲 too.
    EXPECT_EQ(allSelectTitle(), "全 选");  // partly selected
    tap(cart->allSelectBtn());
    EXPECT_EQ(allSelectTitle(), "全不选");
    EXPECT_TRUE(helper()->isSellerSelectedAtIndex(0));
}

TEST_F(CartScreen, SettlePushesTheConfirmationWithTheSelectedIds) {
    showCart(cartListAnswer(twoSellers()));
    // A settle with nothing selected records the click but pushes no confirmation.
    tap(cart->buyButton());
    EXPECT_EQ(clicksOf(QDXCartViewController::kClickPay), 1u);
    EXPECT_EQ(mainScreen->steps->viewControllers().size(), 1u);

    // 23 is selected before 11, and the confirmation receives the ids in that order, not in list
    // order.
    tap(rowAt(1, 2)->selectedButton());
    tap(rowAt(0, 0)->selectedButton());
    serveInTurn(kAddressListMethod, {gatewayAnswer(kTwoAddresses)});
    serveInTurn(kBuildMethod, {standardBuild()});
    tap(cart->buyButton());
    letAnimationsEnd();
    auto pushed = std::dynamic_pointer_cast<QDXCartConfirmViewController>(topPanel());
    ASSERT_TRUE(pushed);
    EXPECT_EQ(pushed->cartConfirmDataSource()->cartIds(), (std::vector<std::string>{"23", "11"}));
    // Pushed 718 points wide, the same width open uses.
    EXPECT_EQ(pushed->view()->bounds().size.width, 718);

    // Coming back from the confirmation does not load the cart.
    const size_t loads = sent(kCartListMethod).size();
    // Returning to the cart calls viewWillAppear. The test checks that no list request follows, so
    // the selection made for the confirmation survives.
    cart->viewWillAppear(false);
    EXPECT_EQ(sent(kCartListMethod).size(), loads);
}

TEST_F(CartScreen, DeletionsAndMovesRemoveTheEntryAndLowerTheBadge) {
    showCart(cartListAnswer({cartScreenGroup("卖家甲", {{"11", "1", "100", "100"}, {"12", "1", "100", "100"}})}));
    serveInTurn(kCartDeleteMethod, {gatewayAnswer("{}")});
    serveInTurn(kCartMoveMethod, {gatewayAnswer("{}")});
    badges.clear();
    // The entry's delete is sent with its cartId. Success posts one badge notification of -1, -1,
    // animated, which lowers the count by one instead of setting it.
    cart->deleteCartItem(source()->cartModel()->validCartItemList[0]->items[0]);
    waitFor(cart->deleteModel());
    EXPECT_EQ(sent(kCartDeleteMethod).at(0)["cartId"].stringValue(), "11");
    ASSERT_EQ(badges.size(), 1u);
    EXPECT_EQ(badges[0], QDNotificationCountView::dictionarayWithNewNumShowCountAnimated(-1, -1, true));
    EXPECT_EQ(clicksOf(QDXCartViewController::kClickDelete), 1u);

    // Moving the last entry to the favourites empties the list, posts a second badge and replaces
    // the table with the empty view.
    cart->moveCartItemToFav(source()->cartModel()->validCartItemList[0]->items[0]);
    waitFor(cart->moveModel());
    EXPECT_EQ(badges.size(), 2u);
    EXPECT_TRUE(source()->cartModel()->validCartItemList.empty());
    auto empty = std::dynamic_pointer_cast<QDErrorView>(cart->emptyView());
    ASSERT_TRUE(empty);
    RenderedView(*cart->view()).save("CartScreen_empty");
    EXPECT_EQ(empty->titleLabel()->text(), "您的购物车还是空的");
    EXPECT_EQ(empty->subtitleLabel()->text(), "去收藏夹看看吧");
    EXPECT_EQ(empty->actionButton()->titleForState(UIControlStateNormal), "去收藏夹");
    tap(empty->actionButton());
    // The empty view's button asks the main screen for module 3, which the main screen records.
    EXPECT_EQ(mainScreen->modules, std::vector<int32_t>{3});
}

TEST_F(CartScreen, ADeletionConfirmedOutOfSightStillRemovesTheEntry) {
    std::vector<CartEntrySpec> many;
    // Twenty entries, 10 to 29, so the last one is off screen once the table is scrolled to the
    // top.
    for (int i = 10; i < 30; ++i) many.push_back({std::to_string(i), "1", "100", "100"});
    showCart(cartListAnswer({cartScreenGroup("卖家甲", many)}));
    cart->tableView()->setContentOffsetAnimated(CGPointMake(0, 0), false);
    cart->tableView()->layoutIfNeeded();
    auto last = source()->cartModel()->validCartItemList[0]->items.back();
    // There is no cell for 29, so the deletion has to update the model without a row to animate.
    // 20 − 1 leaves 19 entries.
    ASSERT_FALSE(cart->tableCellWithCartItemWithCartId("29"));
    serveInTurn(kCartDeleteMethod, {gatewayAnswer("{}")});
    badges.clear();
    cart->deleteCartItem(last);
    waitFor(cart->deleteModel());
    EXPECT_EQ(source()->cartModel()->validCartItemList[0]->items.size(), 19u);
    EXPECT_EQ(badges.size(), 1u);
}

TEST_F(CartScreen, FailedChangesShowTheirMessageUnderTheRow) {
    showCart(cartListAnswer({cartScreenGroup("卖家甲", {{"11", "2", "200", "100"}})}));
    auto row = rowAt(0, 0);
    ASSERT_TRUE(row);
    auto content = row->contentView();
    struct Case {
        const char* method;
        std::string ret, text;
        double seconds;
        bool move;
    } cases[] = {
        {kCartDeleteMethod, "FAIL_BIZ::OTHER", "删除失败", 1.0, false},
        {kCartMoveMethod, "FAIL_BIZ::ALREADY_COLLECTION", "已经收藏过此宝贝", 2.0, true},
        {kCartMoveMethod, "FAIL_BIZ::OTHER", "移到收藏夹失败", 2.0, true},
    };
    for (auto& c : cases) {
        // Each failure answers with that return code. The row must show the message for exactly
        // c.seconds of virtual time.
        serveInTurn(c.method, {gatewayAnswer("{}", c.ret)});
        auto entry = row->cartItem();
        if (c.move) {
            cart->moveCartItemToFav(entry);
            waitFor(cart->moveModel());
        } else {
            cart->deleteCartItem(entry);
            waitFor(cart->deleteModel());
        }
        EXPECT_TRUE(shows(*content, c.text)) << c.text;
        // Checked 0.1 s before the message's time runs out (still shown) and 0.1 s after (gone).
        advance(c.seconds - 0.1);
        main->runUntilIdle();
        EXPECT_TRUE(shows(*content, c.text)) << c.text;
        advance(0.2);
        main->runUntilIdle();
        EXPECT_FALSE(shows(*content, c.text)) << c.text;
    }
    // No failed delete or move removed the entry.
    EXPECT_EQ(source()->cartModel()->validCartItemList[0]->items.size(), 1u);

    // A login no longer valid: the error view offers to log in again, over the backdrop.
    serveInTurn(kCartMoveMethod, {gatewayAnswer("{}", "ERRCODE_AUTH_REJECT::rejected")});
    // An auth rejection shows the error view in the cart's view with a login button, and the
    // cart's backdrop is its first subview.
    cart->moveCartItemToFav(row->cartItem());
    waitFor(cart->moveModel());
    auto error = std::dynamic_pointer_cast<QDErrorView>(cart->errorView());
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->superview());
    EXPECT_EQ(error->actionButton()->titleForState(UIControlStateNormal), "重新登录");
    EXPECT_EQ(error->subviews().front(), cart->tableOverbg());
}

TEST_F(CartScreen, QuantitiesTypedOrAnsweredInVirtualTime) {
    showCart(cartListAnswer({cartScreenGroup("卖家甲", {{"11", "2", "200", "100"}})}));
    auto row = rowAt(0, 0);
    auto stepper = row->numberStepper();
    auto content = row->contentView();
    auto field = stepper->numField();

    // A typed 0: the message for 1.0 s, the quantity back, nothing sent.
    field->setText("0");
    // Typing 0 and returning restores the previous quantity 2 and sends nothing. The message
    // disappears after 1.0 s, so it is gone at 1.1 s.
    stepper->textFieldShouldReturn(field.get());
    main->runUntilIdle();
    EXPECT_TRUE(shows(*content, "请输入大于0的整数"));
    EXPECT_EQ(field->text(), "2");
    advance(1.1);
    main->runUntilIdle();
    EXPECT_FALSE(shows(*content, "请输入大于0的整数"));
    // A letter.
    EXPECT_FALSE(stepper->textFieldShouldChangeCharactersInRangeReplacementString(field.get(), NSRange{0, 0}, "a"));
    EXPECT_TRUE(shows(*content, "请输入数字"));
    // An emptied field comes back silently.
    field->setText("");
    // An empty field is put back to the quantity with no message and no request.
    cart->didEndUpdateNumber(stepper.get());
    EXPECT_EQ(field->text(), "2");
    EXPECT_TRUE(sent(kCartUpdateMethod).empty());

    struct Case {
        std::string ret, text;
    } failures[] = {{"FAIL_BIZ::CART_ITEM_QUANTITY_LACK", "库存不足,更新失败"}, {"FAIL_BIZ::OTHER", "更新数量失败"}};
    for (auto& c : failures) {
        serveInTurn(kCartUpdateMethod, {gatewayAnswer("{}", c.ret)});
        // The field shows 3 at once. A failed update puts it back to 2 and shows the failure's
        // message, which is gone after 2.1 s.
        stepper->increaseButtonTouched(nullptr);
        EXPECT_EQ(field->text(), "3");
        waitFor(cart->updateModel());
        EXPECT_EQ(field->text(), "2") << c.text;
        EXPECT_TRUE(shows(*content, c.text)) << c.text;
        advance(2.1);
        main->runUntilIdle();
        EXPECT_FALSE(shows(*content, c.text)) << c.text;
    }
    EXPECT_EQ(clicksOf(QDXCartViewController::kClickAdd), 2u);

    // A change while the previous one runs is not sent; the stepper shows the quantity.
    auto gate = serveHeld(kCartUpdateMethod, gatewayAnswer("{}"));
    stepper->increaseButtonTouched(nullptr);
    EXPECT_EQ(field->text(), "3");
    // Two failed updates went before, so the held one is the third request.
    runUntil([&] { return sent(kCartUpdateMethod).size() == 3; });
    // A tap while an update is in flight sends nothing. The field shows the entry's quantity, 2,
    // because the model has not yet taken the 3.
    stepper->increaseButtonTouched(nullptr);
    EXPECT_EQ(field->text(), "2");
    stepper->updateNumber(3);  // the number under way may show
    EXPECT_EQ(field->text(), "3");
    gate->open();
    waitFor(cart->updateModel());
    // Still 3 requests once the held one answers: the tap made during it was never queued. The
    // entry then holds 3.
    EXPECT_EQ(sent(kCartUpdateMethod).size(), 3u);
    EXPECT_EQ(*row->cartItem()->quantity, "3");
}

TEST_F(CartScreen, RowsShowPricesSavingAndInvalidParts) {
    showCart(cartListAnswer({cartScreenGroup("卖家甲", {{"11", "2", "2400", "1500", "颜色:红色;尺码:M"},
                                                         {"12", "1", "300", "300"},
                                                         {"13", "1", "100", "1234567950"}})},
                            {cartScreenGroup("失效甲", {{"31", "4", "400", "100"}})}));
    auto promoted = rowAt(0, 0);
    EXPECT_FALSE(promoted->oldPriceLabel()->isHidden());
    // Old price 1500 per unit and 2400 for 2 units, which is 12.00 each. The row shows ￥15.00, the
    // promotion 12.00 and a saving of 15.00 − 12.00 = 3.00.
    EXPECT_EQ(promoted->oldPriceLabel()->text(), "￥15.00");
    EXPECT_EQ(promoted->promotionLabel()->text(), "12.00");
    EXPECT_EQ(promoted->totalPriceLabel()->text(), "￥24.00");
    EXPECT_FALSE(promoted->saveButton()->isHidden());
    EXPECT_EQ(promoted->saveButton()->titleForState(UIControlStateDisabled), "省 3.00 元");
    EXPECT_EQ(promoted->saveButton()->frame().size.width, 90);
    ASSERT_TRUE(promoted->skuView());
    // The sku string "颜色:红色;尺码:M" splits at the semicolon into 2 subviews.
    EXPECT_EQ(promoted->skuView()->subviews().size(), 2u);

    auto plain = rowAt(0, 1);
    // Equal old and promotion prices hide both the struck old price and the saving. With no
    // skuInfo there is no sku view.
    EXPECT_TRUE(plain->oldPriceLabel()->isHidden());
    EXPECT_TRUE(plain->saveButton()->isHidden());
    EXPECT_FALSE(plain->skuView());

    auto big = rowAt(0, 2);
    // Old price 1234567950 fen is 12345679.50. Minus the 1.00 promotion it saves 12345678.50, and
    // the button grows past its 90-point width to fit.
    EXPECT_EQ(big->saveButton()->titleForState(UIControlStateDisabled), "省 12345678.50 元");
    EXPECT_GT(big->saveButton()->frame().size.width, 90);

    tap(countRow()->foldButton());
    auto invalid = rowAt(2, 0);
    ASSERT_TRUE(invalid);
    // An invalid row cannot be selected, moved or stepped. It shows its quantity as a plain label.
    EXPECT_TRUE(invalid->selectedButton()->isHidden());
    EXPECT_FALSE(invalid->moveToFavButton()->superview());
    EXPECT_TRUE(invalid->numberStepper()->isHidden());
    EXPECT_EQ(invalid->numLabel()->text(), "4");

    // Its delete button works in edit mode.
    tap(cart->editButton());
    letAnimationsEnd();
    serveInTurn(kCartDeleteMethod, {gatewayAnswer("{}")});
    invalid = rowAt(2, 0);
    // The row is fetched again after edit mode reloaded the table. Deleting 31 empties the invalid
    // list.
    tap(invalid->deleteButton());
    waitFor(cart->deleteModel());
    EXPECT_EQ(sent(kCartDeleteMethod).at(0)["cartId"].stringValue(), "31");
    EXPECT_TRUE(source()->cartModel()->invalidCartItemList.empty());

    RenderedView(*cart->view()).save("CartScreen_rows");
}

TEST_F(CartScreen, SwipeEntersEditModeAndATouchOutsideLeavesIt) {
    showCart(cartListAnswer(twoSellers()));
    auto row = rowAt(0, 0);
    const double titleX = row->titleLabel()->frame().origin.x;
    // A 200-point leftward swipe puts the row in edit mode. Its title slides 60 points left over a
    // 1.0 s position animation, and the delete button shows.
    ASSERT_TRUE(UITouchInjector::swipe(row, CGSizeMake(-200, 0)));
    main->runUntilIdle();
    EXPECT_TRUE(row->isEditing());
    auto animation = row->titleLabel()->layer()->animationForKey("position");
    ASSERT_TRUE(animation);
    EXPECT_DOUBLE_EQ(animation->duration(), 1.0);
    EXPECT_EQ(row->titleLabel()->frame().origin.x, titleX - 60);
    EXPECT_EQ(row->deleteButton()->alpha(), 1);
    advance(1.1);
    main->runUntilIdle();
    // After the animation the select button is taken out of the row and a mask button covers it.
    EXPECT_FALSE(row->selectedButton()->superview());  // gone once shown
    ASSERT_TRUE(row->maskButton1() && row->maskButton1()->superview());

    // A touch on another row ends the swiped row's edit mode and removes the mask.
    tap(rowAt(1, 0));
    EXPECT_FALSE(row->isEditing());
    EXPECT_FALSE(row->maskButton1()->superview());

    // Rows scrolling in follow the screen's edit mode.
    cart->setTableViewEditing(true);
    EXPECT_EQ(cart->editButton()->titleForState(UIControlStateNormal), "完 成");
    EXPECT_FALSE(cart->allSelectBtn()->isEnabled());
    cart->tableView()->reloadData();
    EXPECT_TRUE(rowAt(1, 2)->isEditing());
}

TEST_F(CartScreen, OpeningEntries) {
    showCart(cartListAnswer(twoSellers(), threeInvalid()));
    tap(countRow()->foldButton());
    ItemDetailHomeStandIn::openings().clear();
    // (1,2) is entry 23, (2,0) is the count row and (3,0) is 失效甲's entry 31, once the invalid
    // groups are unfolded.
    const NSIndexPath paths[] = {NSIndexPath(1, 2), NSIndexPath(2, 0), NSIndexPath(3, 0)};
    for (auto& path : paths) {
        auto object = source()->tableViewObjectForRowAtIndexPath(cart->tableView().get(), path);
        cart->didSelectObjectAtIndexPath(object, path);
        letAnimationsEnd();
    }
    // The count row opens nothing; the valid entry at position 4, the invalid one by item id.
    auto& opened = ItemDetailHomeStandIn::openings();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<QDCartModel>(opened[0]->model));
    // A valid entry opens with the cart model and its place among all valid entries: 11, 12, 21,
    // 22, 23 puts 23 at index 4.
    EXPECT_EQ(opened[0]->index, 4);
    EXPECT_EQ(opened[1]->itemId, "9031");
    // The main screen plus the two opened pages make 3 on the stack. Both pushes record the same
    // transition style.
    EXPECT_EQ(navigation->viewControllers().size(), 3u);
    EXPECT_EQ(transitions->styles, (std::vector<QDTransitionStyle>{QDTransitionStyle(5), QDTransitionStyle(5)}));
    EXPECT_EQ(clicksOf(QDXCartViewController::kClickShowFail), 2u);  // the fold, then the valid entry
}

TEST_F(CartScreen, ClearingInvalidEntriesDropsThemAndAFailureBringsThemBack) {
    showCart(cartListAnswer(twoSellers(), threeInvalid()));
    tap(cart->editButton());
    auto footer = cart->tableView()->tableFooterView();
    ASSERT_TRUE(footer);
    serveInTurn(kCartDeleteMethod, {gatewayAnswer("{}", "FAIL_BIZ::OTHER")});
    serveInTurn(kCartListMethod, {cartListAnswer(twoSellers(), threeInvalid())});
    std::shared_ptr<UIButton> clear;
    for (auto& v : footer->subviews())
        if (auto b = std::dynamic_pointer_cast<UIButton>(v)) clear = b;
    ASSERT_TRUE(clear);
    // The clear button's action is sent directly. The footer, the invalid list and the count
    // section go at once, leaving the 2 seller sections.
    clear->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // At once, before the server has answered.
    EXPECT_FALSE(cart->tableView()->tableFooterView());
    EXPECT_TRUE(source()->cartModel()->invalidCartItemList.empty());
    EXPECT_EQ(sections(), 2);
    // The failed delete triggers a reload (the second list request), which brings the three
    // invalid groups back.
    runUntil([&] { return sent(kCartListMethod).size() == 2; });
    waitForTheCart();
    // All invalid ids go in one request, joined by commas in list order.
    EXPECT_EQ(sent(kCartDeleteMethod).at(0)["cartId"].stringValue(), "31,32,33,34");
    EXPECT_EQ(source()->cartModel()->invalidCartItemList.size(), 3u);
}

TEST_F(CartScreen, ClassMethodsReachTheMainScreensCart) {
    // With no cart on the main screen the class method returns null. Once one is shown it returns
    // that cart's helper, also when called by selector.
    EXPECT_FALSE(QDXCartViewController::cartHelper());
    showCart(cartListAnswer(twoSellers()));
    EXPECT_EQ(QDXCartViewController::cartHelper(), helper());
    EXPECT_EQ(performClassSelector(NSClassFromString("QDXCartViewController"), "cartHelper", {}).objectAs<QDCartHelper>(),
              helper());

    const size_t loads = sent(kCartListMethod).size();
    // With the cart the top panel, reloadWhenActive loads the list once more.
    QDXCartViewController::reloadWhenActive();
    waitForTheCart();
    EXPECT_EQ(sent(kCartListMethod).size(), loads + 1);

    mainScreen->steps->pushViewControllerAnimated(std::make_shared<UIViewController>(), false);
    letAnimationsEnd();
    // With another panel on top of the cart, reloadWhenActive sends no request.
    QDXCartViewController::reloadWhenActive();
    main->runUntilIdle();
    EXPECT_EQ(sent(kCartListMethod).size(), loads + 1);
}

}  // namespace

