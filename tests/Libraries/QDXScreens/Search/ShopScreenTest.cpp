// The shop screen on a real window at the root of a navigation stack, against the
// loopback gateway: loading the shop information, installing the column and the item
// list, the server's identities, the error views and the icon panels.
#include "SearchScreenTestSupport.h"

#include <atomic>

#include "Libraries/QDUI/Controllers/QDExtraViewContainerController.h"
#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Platform/Packages/ProgressHUD/ProgressHUD.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Runtime/ClassRegistryTesting.h"
#include "Platform/Storage/Configuration.h"
#include "Libraries/QDUI/Views/QDIconTableItem.h"
#include "Libraries/QDUI/Views/QDIconTableViewCell.h"
#include "Libraries/QDHollo/Helper/QDHolloHelper.h"
#include "Libraries/QDHollo/QDHolloNotifications.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDUI/Views/QDTitleTableItem.h"
#include "Libraries/QDXScreens/Search/QDShopIconViewController.h"
#include "Libraries/QDXScreens/Search/QDShopSplitViewController.h"
#include "Libraries/QDXScreens/Search/QDXShopCategoryViewController.h"
#include "Libraries/QDXScreens/Search/QDXShopInfoViewController.h"
#include "Libraries/QDXScreens/Search/QDXShopRateViewController.h"
#include "Libraries/QDXScreens/Search/QDXShopViewController.h"
#include "Libraries/QDXScreens/Search/QDXMultiItemViewCell.h"
#include "Libraries/QDXScreens/Search/QDXItemView.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDUserTrack.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"
#include "Support/UserTrack/TrackedRecords.h"

using namespace search_test;

namespace shop_screen_stand_ins {

// What the account library registered under the gate's name, read before the stand-in
// below registers itself (one file's statics start in order; the libraries' before them).
const Class kShopScreenLibraryGate = NSClassFromString("QDXUserAuthorizer");

bool& shopScreenLoggedIn() {
    static bool loggedIn = true;
    return loggedIn;
}

// The login gate as the collect button reaches it: answers at once.
class QDXUserAuthorizer : public NSObject {
    QD_CLASS(QDXUserAuthorizer, NSObject)
public:
    // Calls the completion at once, on the caller's stack, with the current flag. No session is
    // checked, so the collect button's request follows in the same turn. A null completion is
    // skipped.
    static void authorizeBySessionWithCompletion(std::function<void(bool)> completion) {
        if (completion) completion(shopScreenLoggedIn());
    }
};

QD_REGISTER_CLASS(QDXUserAuthorizer, b) {
    b.classSelector("authorizeBySessionWithCompletion:", &QDXUserAuthorizer::authorizeBySessionWithCompletion);
}

// Read at static initialization like the gate's: null when the libraries registered no class under
// the name, otherwise the class to put back afterwards.
const Class kShopScreenLibraryHistory = NSClassFromString("QDXBrowsingHistoryHelper");

// Each call the screen makes is kept as one entry of {sellerId, title, picURL, shopId}. The order
// of the entries is the order of the calls. The storage is shared for the whole run, so the test
// that checks it clears it first.
std::vector<std::vector<std::string>>& shopScreenVisits() {
    static std::vector<std::vector<std::string>> visits;
    return visits;
}

// The browsing history as the shop screen reaches it: keeps the visits.
class QDXBrowsingHistoryHelper : public NSObject {
    QD_CLASS(QDXBrowsingHistoryHelper, NSObject)
public:
    // Stores the four arguments in selector order. The test can then compare the entry with the
    // fields of the information answer: seller 880, title 小店, picture p.jpg, shop 555.
    static void addShopItemWithSellerIdTitlePicURLShopId(const std::string& sellerId, const std::string& title,
                                                          const std::string& picURL, const std::string& shopId) {
        shopScreenVisits().push_back({sellerId, title, picURL, shopId});
    }
};

QD_REGISTER_CLASS(QDXBrowsingHistoryHelper, b) {
    b.classSelector("addShopItemWithSellerId:title:picURL:shopId:",
                    &QDXBrowsingHistoryHelper::addShopItemWithSellerIdTitlePicURLShopId);
}

const Class kShopScreenLibraryChat = NSClassFromString("QDXChirpyChatViewController");

// The chat screen as the shop screen makes it by name.
class QDXChirpyChatViewController : public UIViewController {
    QD_CLASS(QDXChirpyChatViewController, UIViewController)
public:
    // Holds whatever id the initializer got, including nullopt, so the chat test can check which
    // id the shop screen passed.
    std::optional<std::string> targetHolloId;
    // Makes a new instance for every call and only stores the id. The panel the test finds is
    // therefore exactly the object the shop screen built through this initializer.
    static std::shared_ptr<QDXChirpyChatViewController> initWithTargetHolloId(const std::optional<std::string>& id) {
        auto chat = std::make_shared<QDXChirpyChatViewController>();
        chat->targetHolloId = id;
        return chat;
    }
};

// Registers the initializer under its selector, so a screen that creates the chat controller by
// name and initializer gets this class while it is registered.
QD_REGISTER_CLASS(QDXChirpyChatViewController, b) {
    b.initializer("initWithTargetHolloId:", &QDXChirpyChatViewController::initWithTargetHolloId);
}

void restoreShopScreenGate() {
    const std::pair<const char*, Class> names[] = {{"QDXUserAuthorizer", kShopScreenLibraryGate},
                                                   {"QDXBrowsingHistoryHelper", kShopScreenLibraryHistory},
                                                   {"QDXChirpyChatViewController", kShopScreenLibraryChat}};
    for (const auto& [name, cls] : names) {
        // A null capture means the libraries had no class under this name. In that case the name
        // is removed instead of being re-added.
        if (cls) ClassRegistry::add(cls);
        else ClassRegistryTesting::removeClassNamed(name);
    }
}

// Outside these tests the name is the library's from the start.
[[maybe_unused]] const bool kShopScreenGateRestored = (restoreShopScreenGate(), true);

}  // namespace shop_screen_stand_ins

namespace {

// The app's messaging hooks: counts the app logins asked for.
class ShopScreenHolloHelper : public QDHolloHelper {
public:
    // Counts every app login the screen asked this helper for. The chat test expects exactly one
    // after a single tap on the chat icon.
    int logins = 0;
    // Only counts. No login screen is presented, so after the tap the container shows no panel,
    // and the test can check that.
    void loginToQuendaWithTargetContainerController(const std::shared_ptr<NSObject>&,
                                                    const std::shared_ptr<UIViewController>&) override {
        ++logins;
    }
};

// The gateway method names, matched against each request's "api" query item by sentTo and by the
// route in the error test.
constexpr const char* kShopScreenInfoMethod = "kapi.shop.getWapShopInfo";
constexpr const char* kShopScreenItemsMethod = "com.quenda.search.api.getShopItemByCatId";
constexpr const char* kShopScreenSearchMethod = "com.quenda.search.api.getShopItemList";

// totalResults reports total, but the array is capped at three items with auction ids counting
// from 70. For example, total 3 gives items 70, 71 and 72 and a count of "共3件宝贝". Total 0 gives an
// empty array and a count of "共0件宝贝".
std::string shopScreenItemsAnswer(int total) {
    std::string items;
    for (int i = 0; i < std::min(total, 3); ++i)
        items += (i ? "," : "") + std::string(R"({"auctionId":")") + std::to_string(70 + i) +
                 R"(","title":"羊毛衫","salePrice":"199.00","sold":"12"})";
    return gatewayAnswer(R"({"totalResults":")" + std::to_string(total) + R"(","shopTitle":"小店","itemsArray":[)" + items + "]}");
}

// The values the tests check against: shop id 555, seller 880, nick 店主, title 小店, picture p.jpg.
// The nick is what the online-state request sends as its uids.
std::string shopScreenInfoAnswer() {
    return gatewayAnswer(R"({"id":"555","title":"小店","nick":"店主","sellerId":"880","picUrl":"p.jpg",
                             "shopDSRScore":{"merchandisScore":"4.8"}})");
}

// Each test opens a QDShopSplitViewController as the root of a navigation stack on the support
// fixture's window. The screen talks to the loopback gateway through answers queued per method.
class ShopScreen : public SearchScreenTest {
protected:
    // The root the window and the orientation helper point at while a test runs. It is released in
    // TearDown after the shop.
    std::shared_ptr<QDNavigationController> stack;
    // The screen under test. shop and items() may be null until show has run and the information
    // has loaded.
    std::shared_ptr<QDShopSplitViewController> shop;

    // Mapping the class name to page "Shop" is what gives tracked clicks the Page_Shop name that
    // clicks() filters on. One answer is queued for each of the three gateway methods before any
    // screen opens.
    void SetUp() override {
        SearchScreenTest::SetUp();
        QDUserTrack::registerClassNameToPageMap(Value::dictionary({{"QDShopSplitViewController", Value("Shop")}}));
        serveInTurn(kShopScreenInfoMethod, {shopScreenInfoAnswer()});
        serveInTurn(kShopScreenItemsMethod, {shopScreenItemsAnswer(3)});
        serveInTurn(kShopScreenSearchMethod, {shopScreenItemsAnswer(3)});
    }
    // The orientation root is cleared first, since show set it to the stack. Then the screen and
    // the stack are released, before the base fixture tears down the window.
    void TearDown() override {
        QDOrientation::setRootViewController(nullptr);
        shop.reset();
        stack.reset();
        SearchScreenTest::TearDown();
    }

    // The screen becomes the stack's root, and the stack becomes both the orientation helper's
    // root and the window's root. The layout pass and one advance let the screen send its first
    // request before the test inspects it.
    void show(std::shared_ptr<QDShopSplitViewController> screen) {
        shop = std::move(screen);
        stack = QDNavigationController::initWithRootViewController(shop);
        QDOrientation::setRootViewController(stack);
        window->setRootViewController(stack);
        window->layoutIfNeeded();
        advance(1);
    }

    // Walks every request the loopback server received, in order. For those whose "api" item
    // equals the method, it decodes the "data" item as JSON, so tests can compare the sent
    // parameters as values.
    std::vector<Value> sentTo(const std::string& method) {
        std::vector<Value> out;
        for (const auto& request : server.requests())
            if (request.queryItem("api") == method) out.push_back(json(request.queryItem("data")));
        return out;
    }

    // Null until the information has loaded, since the split screen installs the item list only
    // then.
    std::shared_ptr<QDXShopViewController> items() { return shop->shopViewController(); }

    // Both list methods are counted together. n in itemsLoaded then counts every list asked for,
    // whichever method sent it.
    size_t itemRequests() { return sentTo(kShopScreenItemsMethod).size() + sentTo(kShopScreenSearchMethod).size(); }

    // Waits until n item lists were asked for and the list is at rest again.
    bool itemsLoaded(size_t n) {
        // The model is taken once before waiting. The wait therefore watches the same list model
        // even if the screen refreshes its views meanwhile.
        auto model = items()->shopModel();
        // All three conditions must hold at once. A count alone could be reached while the answer
        // is still on its way.
        bool ok = runUntil([&] { return itemRequests() >= n && !model->isLoading() && !model->searchRequest()->isRunning(); });
        advance(1);
        window->layoutIfNeeded();
        // An exact count, not at least n, so a step that sends an extra list request fails here.
        // For example, after showLoadedShop n is 1, and each sort step that records a click raises
        // it by one.
        EXPECT_EQ(itemRequests(), n);
        return ok && itemRequests() == n;
    }

    // Keeps, in record order, the fifth field of the tracked records whose fourth field is "2101"
    // and whose third field is "Page_Shop". This is the list the sort, search and icon tests
    // compare with their expected click names.
    std::vector<std::string> clicks() {
        std::vector<std::string> out;
        for (const auto& record : trackedRecords(home.path())) {
            auto f = trace_test::fields(record);
            if (f.size() >= 5 && f[3] == "2101" && f[2] == "Page_Shop") out.push_back(f[4]);
        }
        return out;
    }

    // Opened by seller id 880. Returns only after the information settled, the item list exists
    // and exactly one list request was answered.
    void showLoadedShop() {
        auto screen = QDShopSplitViewController::init();
        screen->setSellerId(std::string("880"));
        show(screen);
        ASSERT_TRUE(infoSettled());
        ASSERT_TRUE(items());
        ASSERT_TRUE(itemsLoaded(1));
    }

    // A shop whose list (and every search in it) is thirty items, longer than the screen.
    void showLoadedShopOfThirtyItems() {
        std::string list;
        for (int i = 0; i < 30; ++i)
            list += (i ? "," : "") + std::string(R"({"auctionId":")") + std::to_string(70 + i) +
                    R"(","title":"羊毛衫","salePrice":"199.00","sold":"12"})";
        for (const char* method : {kShopScreenItemsMethod, kShopScreenSearchMethod})
            serveInTurn(method, {gatewayAnswer(R"({"totalResults":"30","shopTitle":"小店","itemsArray":[)" + list + "]}")});
        showLoadedShop();
    }

    // The request must exist as well as be idle. Before the screen makes its first request the
    // model is not loading either, and a check of isLoading alone would pass too early.
    bool infoSettled() {
        bool ok = runUntil([&] { return !shop->shopInfoModel()->isLoading() && shop->shopInfoModel()->shopInfoRequest() &&
                                        !shop->shopInfoModel()->shopInfoRequest()->isRunning(); });
        advance(1);
        window->layoutIfNeeded();
        return ok;
    }
};

}  // namespace

// The information answer is held, so the state before it arrives can be checked: one request by
// nick, the loading view, no column and no item list.
TEST_F(ShopScreen, OpenedByNickItLoadsTheInformationFirstThenInstallsTheColumnAndTheItems) {
    auto gate = serveHeld(kShopScreenInfoMethod, shopScreenInfoAnswer());
    Value nick[] = {Value("店主")};
    // Created through the runtime by class name and the "init" initializer, checked against
    // UIViewController, then cast down to the concrete screen.
    auto made = NSObjectCreateByNameWithInitializer("QDShopSplitViewController", "init", {}, UIViewController::staticClass());
    auto screen = std::dynamic_pointer_cast<QDShopSplitViewController>(made);
    ASSERT_TRUE(screen);
    screen->performSelector("setSellerNick:", nick);
    show(screen);

    ASSERT_TRUE(runUntil([&] { return sentTo(kShopScreenInfoMethod).size() == 1; }));
    // Opened by nick, the information request carries only userNick.
    EXPECT_EQ(sentTo(kShopScreenInfoMethod)[0], json(R"({"userNick":"店主"})"));
    ASSERT_TRUE(shop->loadingView());
    EXPECT_EQ(shop->loadingView()->superview(), shop->view());
    EXPECT_EQ(shop->loadingView()->text(), "正在加载...");
    EXPECT_FALSE(shop->masterViewController());
    EXPECT_FALSE(shop->shopViewController());
    EXPECT_FALSE(shop->sellerHolloStatusModel() && shop->sellerHolloStatusModel()->isLoading())
        << "no online state before the information";
    // No seller id is tracked until the information answer supplies one.
    EXPECT_TRUE(shop->dataForUserTrack()["seller_id"].isNil());

    // Releasing the held answer should remove the loading view and fill sellerId 880 and shopId
    // 555 from the answer. It should also install the icon column and an item list for shop 555.
    gate->open();
    ASSERT_TRUE(infoSettled());
    EXPECT_FALSE(shop->loadingView()->superview());
    EXPECT_EQ(shop->sellerId(), std::optional<std::string>("880"));
    EXPECT_EQ(shop->shopId(), std::optional<std::string>("555"));
    ASSERT_TRUE(shop->shopViewController());
    EXPECT_EQ(shop->masterViewController(), shop->iconColumn());
    // Four icons. Elsewhere rows 0 to 3 open the information, category, rates and chat panels.
    EXPECT_EQ(shop->iconColumn()->tableView()->numberOfRowsInSection(0), 4);
    EXPECT_EQ(shop->shopViewController()->shopId(), std::optional<std::string>("555"));
    EXPECT_EQ(shop->dataForUserTrack()["shop_id"].stringValue(), "555");
    EXPECT_EQ(sentTo(kShopScreenInfoMethod).size(), 1u);

    // Icon 0 shows the loaded information without asking again.
    auto cell = shop->iconColumn()->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(0, 0));
    ASSERT_TRUE(cell && UITouchInjector::tap(cell));
    advance(2);
    // The panel shares the split screen's information model, which is why no second information
    // request is sent.
    auto info = std::dynamic_pointer_cast<QDXShopInfoViewController>(shop->iconDetailController()->extraViewController());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->shopInfoModel(), shop->shopInfoModel());
    EXPECT_EQ(sentTo(kShopScreenInfoMethod).size(), 1u);
    // ... as its two rows (the shop card and the detailed ratings), not an empty panel.
    info->tableView()->layoutIfNeeded();
    ASSERT_EQ(info->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_FALSE(info->emptyView() && info->emptyView()->superview());
    EXPECT_TRUE(info->tableView()->cellForRowAtIndexPath(NSIndexPath(0, 0)));
    RenderedView infoShot(*info->view());
    infoShot.save("ShopScreen_information");
    const CGRect card = info->tableView()->convertRectToView(info->tableView()->rectForRowAtIndexPath(NSIndexPath(0, 0)),
                                                             info->view().get());
    // More than 100 pixels of the card's row differ from the pixel one point inside its top-left
    // corner. That is taken as the card having been drawn rather than left blank.
    EXPECT_GT(infoShot.countDiffering(card, infoShot.at(card.origin.x + 1, card.origin.y + 1)), 100) << "the card is drawn";

    // Before the information, the collected state is dropped.
    auto early = QDShopSplitViewController::init();
    early->setIsShopCollected(true);
    EXPECT_FALSE(early->shopViewController());
}

TEST_F(ShopScreen, AShopThatCannotBeLoadedShowsItsErrorWithABackButton) {
    // The first information request of each case may lose its connection.
    std::atomic<bool> dropInfo{false};
    // Every other request, and the retry of the information request, gets the answer queued for
    // its method.
    server.route("/rest/api3.do", [&](const TestHTTPRequest& r) {
        if (r.queryItem("api") == kShopScreenInfoMethod && dropInfo.exchange(false)) return TestHTTPResponse::closeConnection();
        return serve(r.queryItem("api"));
    });
    const struct {
        bool network;
        std::string answer;
        std::string title, subtitle, action;
    } cases[] = {
        {true, shopScreenInfoAnswer(), "加载失败", "请检查您的网络是否连接", "重新加载"},
        {false, gatewayAnswer("{}", "FAIL_BIZ_SHOP_NOT_EXIST::店铺不存在"), "店铺不存在", "", "返回"},
    };
    // A dropped connection shows the network error with "重新加载". A business error shows the text
    // after "::" in the answer's code as its title, with "返回" and no subtitle.
    for (const auto& c : cases) {
        serveInTurn(kShopScreenInfoMethod, {c.answer});
        dropInfo = c.network;
        auto screen = QDShopSplitViewController::init();
        // Opened by shop id. With no nick, no online-state model is made, which the check below
        // relies on.
        screen->setShopId(std::string("555"));
        show(screen);
        ASSERT_TRUE(runUntil([&] { return shop->errorView() != nullptr; })) << c.title;
        advance(1);
        auto error = shop->errorView();
        EXPECT_EQ(error->titleLabel()->text(), c.title);
        EXPECT_EQ(error->subtitleLabel() ? error->subtitleLabel()->text() : "", c.subtitle);
        ASSERT_TRUE(error->actionButton());
        EXPECT_EQ(error->actionButton()->titleForState(UIControlStateNormal), c.action);
        EXPECT_EQ(error->frame(), shop->view()->bounds());
        bool backButton = false;
        // The back button is found by its frame of 12, 24, 68 by 68 among the error view's
        // subviews.
        for (const auto& sub : error->subviews())
            if (auto button = std::dynamic_pointer_cast<UIButton>(sub); button && button->frame() == CGRectMake(12, 24, 68, 68))
                backButton = true;
        EXPECT_TRUE(backButton) << c.title;
        EXPECT_FALSE(shop->masterViewController());
        EXPECT_FALSE(shop->sellerHolloStatusModel()) << "no nick, no online state";
        // The first information request was dropped and the case's answer is still queued. The
        // reload tap therefore sends exactly one more request, installs the column and removes the
        // error view.
        if (c.network) {
            // Loading again finds the shop.
            const size_t sent = sentTo(kShopScreenInfoMethod).size();
            ASSERT_TRUE(UITouchInjector::tap(error->actionButton()));
            ASSERT_TRUE(runUntil([&] { return shop->masterViewController() != nullptr; })) << "reloaded";
            EXPECT_EQ(sentTo(kShopScreenInfoMethod).size(), sent + 1);
            EXPECT_FALSE(shop->errorView());
        }
    }
}

// Each step taps one of the four sort buttons and checks the resulting order, the price button's
// image and the single selected button.
TEST_F(ShopScreen, TheShopsSortButtonsOrderTheItemsAndToggleThePrice) {
    showLoadedShop();
    EXPECT_EQ(items()->countLabel()->text(), "共3件宝贝");
    EXPECT_EQ(items()->titleLabel()->text(), "小店");
    auto bar = items()->sortBar();
    auto up = URLImageResponse::cachedImageForURL("bundle://sort_segment_price_up.png");
    auto down = URLImageResponse::cachedImageForURL("bundle://sort_segment_price_down.png");
    auto plain = URLImageResponse::cachedImageForURL("bundle://sort_segment_price_default.png");
    // Tapping the already selected default button sends and records nothing. Each later tap sends
    // one list. The price button alternates ascending (1) and descending (2) and shows the
    // matching arrow. The other buttons show the plain price image.
    const struct {
        int button;
        int32_t order;
        const char* click;  // nullptr: nothing recorded and nothing sent
        std::shared_ptr<UIImage> priceImage;
    } steps[] = {
        {0, 0, nullptr, plain},
        {1, 5, "Page_Shop_Button-New", plain},
        {2, 1, "Page_Shop_Button-Price-Asc", up},
        {2, 2, "Page_Shop_Button-Price-Desc", down},
        {2, 1, "Page_Shop_Button-Price-Asc", up},
        {3, 4, "Page_Shop_Button-Sale", plain},
    };
    // One list was already sent by showLoadedShop.
    size_t sent = 1;
    std::vector<std::string> expected;
    for (const auto& step : steps) {
        ASSERT_TRUE(UITouchInjector::tap(bar->buttons().at(size_t(step.button))));
        advance(1);
        if (step.click) {
            ++sent;
            expected.push_back(step.click);
        }
        ASSERT_TRUE(itemsLoaded(sent)) << step.button << " " << step.order;
        EXPECT_EQ(items()->shopModel()->searchRequest()->orderBy(), step.order);
        // The image of button 2 is compared with the cached bundle images by pointer, so the same
        // cached image object must come back.
        EXPECT_EQ(bar->buttons()[2]->imageForState(UIControlStateNormal), step.priceImage) << step.order;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(bar->buttons()[size_t(i)]->isSelected(), i == step.button) << step.order;
    }
    // Only the five steps that sent a list recorded a click, in tap order.
    EXPECT_EQ(clicks(), expected);
    EXPECT_EQ(items()->contentChangeReason(), std::optional<std::string>(QDXShopViewController::kSortReason));
    RenderedView(*stack->view()).save("ShopScreen_items");
}

// Ending an edit reloads only when the keyword changes. A clear that removes a keyword also
// reloads.
TEST_F(ShopScreen, TheInShopSearchReloadsOnlyForANewText) {
    showLoadedShop();
    auto field = items()->searchField();
    ASSERT_TRUE(field);
    // Empty text and clearing an empty field send nothing. Repeating 羊毛 sends nothing. Clearing 羊毛
    // or ending with empty text after 围巾 sends a list with no keyword.
    const struct {
        std::string text;  // typed, then editing ends; "<clear>" taps the clear button
        bool sends;
        std::string keyword;  // "": no keyword
    } steps[] = {
        {"", false, ""}, {"<clear>", false, ""}, {"羊毛", true, "羊毛"}, {"羊毛", false, "羊毛"},
        {"<clear>", true, ""}, {"围巾", true, "围巾"}, {"", true, ""},
    };
    size_t sent = 1;
    size_t searches = 0;
    for (const auto& step : steps) {
        if (step.text == "<clear>") {
            // Calls the delegate method directly, as the field's clear button would.
            items()->textFieldShouldClear(field.get());
        } else {
            field->setText(step.text);
            items()->textFieldDidEndEditing(field.get());
        }
        if (step.sends) ++sent;
        // Only ended edits that sent are counted as searches. A clear reloads the list but is
        // expected to record no Search click, so three clicks are expected here.
        if (step.sends && step.text != "<clear>") ++searches;
        ASSERT_TRUE(itemsLoaded(sent)) << step.text;
        EXPECT_EQ(items()->shopModel()->searchRequest()->keyword().value_or(""), step.keyword) << step.text;
    }
    size_t recorded = 0;
    for (const auto& click : clicks()) recorded += click == "Page_Shop_Button-Search";
    EXPECT_EQ(recorded, searches);
}

// The first check says the shop is not collected. Each case then starts from a set state, taps the
// collect button and follows the add or remove request through the HUD, the badge and the button
// image.
TEST_F(ShopScreen, CollectingAddsOrRemovesTheShopAndFollowsTheServer) {
    using shop_screen_stand_ins::shopScreenLoggedIn;
    const std::string add = "com.quenda.favorite.api.addCollect", remove = "com.quenda.favorite.api.deleteCollect",
                      check = "kapi.favorite.checkUserCollect";
    serveInTurn(check, {gatewayAnswer(R"({"isCollect":"false"})")});
    showLoadedShop();
    ClassRegistry::add(shop_screen_stand_ins::QDXUserAuthorizer::staticClass());
    std::vector<Value> badges;
    // Every badge notification's userInfo is kept, so each case can check how many came and their
    // counts.
    auto observer = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        QDXShopViewController::kBadgeNotification, Value(), [&](const std::shared_ptr<NSNotification>& n) {
            badges.push_back(n->userInfo());
        });
    auto uncollected = URLImageResponse::cachedImageForURL(QDXShopViewController::kUncollectImageURL);
    auto collected = URLImageResponse::cachedImageForURL(QDXShopViewController::kCollectImageURL);
    // The check must have been sent and answered before the button's image can be compared.
    ASSERT_TRUE(runUntil([&] { return sentTo(check).size() == 1 && !items()->shopCollectionModel()->isLoading(); }));
    advance(1);
    EXPECT_EQ(sentTo(check)[0]["itemId"].stringValue(), "555");
    EXPECT_EQ(items()->collectButton()->imageForState(UIControlStateNormal), uncollected);

    // A successful add posts showCount 1 and a removal posts -1, both with newCount -1. A failed
    // add posts no badge, checks the server again and leaves the shop uncollected. An add sends
    // itemId 555 and a removal sends infoId "5550", both with type "0".
    const struct {
        std::string answer;  // of the add or remove
        bool collectedBefore, collectedAfter;
        std::string method, hudText;
        int badge;  // 0: none
        Value sent;
    } cases[] = {
        {gatewayAnswer("{}"), false, true, add, "添加收藏成功", 1, json(R"({"itemId":"555","type":"0"})")},
        {gatewayAnswer("{}"), true, false, remove, "取消收藏成功", -1, json(R"({"infoId":"5550","type":"0"})")},
        {gatewayAnswer("{}", "FAIL_BIZ::busy"), false, false, add, "添加收藏失败", 0, json(R"({"itemId":"555","type":"0"})")},
    };
    for (const auto& c : cases) {
        // The state is set directly and the button refreshed, so each case starts from the state
        // it names, whatever the previous case left.
        items()->setIsShopCollected(c.collectedBefore);
        items()->refreshCollectButton();
        serveInTurn(c.method, {c.answer});
        const size_t before = sentTo(c.method).size(), checksBefore = sentTo(check).size();
        badges.clear();
        ASSERT_TRUE(UITouchInjector::tap(items()->collectButton()));
        ASSERT_TRUE(runUntil([&] { return sentTo(c.method).size() == before + 1; })) << c.hudText;
        // A value missing from the request compares equal to one missing from the expectation.
        // This checks that an add sends no infoId and a removal no itemId.
        EXPECT_EQ(sentTo(c.method).back()["itemId"], c.sent["itemId"]) << c.hudText;
        EXPECT_EQ(sentTo(c.method).back()["infoId"], c.sent["infoId"]) << c.hudText;
        EXPECT_EQ(sentTo(c.method).back()["type"].stringValue(), "0");
        // The HUD text is the visible result of each case, so the test waits for it rather than
        // for the answer.
        ASSERT_TRUE(runUntil([&] {
            auto hud = QDProgressHUDHelper::sharedHUDHelper()->hud();
            return hud && hud->labelText() == c.hudText;
        })) << c.hudText;
        if (c.badge) {
            ASSERT_EQ(badges.size(), 1u);
            EXPECT_EQ(badges[0]["showCount"].intValue(), c.badge);
            EXPECT_EQ(badges[0]["newCount"].intValue(), -1);
        } else {
            EXPECT_TRUE(badges.empty());
            ASSERT_TRUE(runUntil([&] { return sentTo(check).size() == checksBefore + 1; })) << "a failure checks again";
        }
        advance(2);
        EXPECT_EQ(items()->isShopCollected(), c.collectedAfter) << c.hudText;
        EXPECT_EQ(items()->collectButton()->imageForState(UIControlStateNormal), c.collectedAfter ? collected : uncollected);
    }

    // A cancelled login sends nothing.
    shopScreenLoggedIn() = false;
    const size_t adds = sentTo(add).size();
    ASSERT_TRUE(UITouchInjector::tap(items()->collectButton()));
    advance(1);
    EXPECT_EQ(sentTo(add).size(), adds);
    shopScreenLoggedIn() = true;
    NSNotificationCenter::defaultCenter()->removeObserver(observer);
    shop_screen_stand_ins::restoreShopScreenGate();
}

TEST_F(ShopScreen, TheCategoryPanelFiltersTheItemsByALeafAndFoldsParents) {
    // One parent, 上衣, with child T恤, and one leaf, 裤子. With "所有分类" ahead of them the panel starts
    // with three rows.
    serveInTurn("com.quenda.search.api.getCatInfoInShop",
                {gatewayAnswer(R"({"cats":[{"id":"1","name":"上衣","subCats":[{"id":"11","name":"T恤"}]},
                                           {"id":"2","name":"裤子"}]})")});
    showLoadedShop();
    auto column = shop->iconColumn();
    // Taps icon row 1 and waits until the category model is idle with more than one row. A null
    // panel is returned to the caller's assertion instead of failing here.
    auto openCategories = [&] {
        auto cell = column->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(1, 0));
        EXPECT_TRUE(cell && UITouchInjector::tap(cell));
        advance(2);
        auto panel = std::dynamic_pointer_cast<QDXShopCategoryViewController>(shop->iconDetailController()->extraViewController());
        if (panel) runUntil([&] { return !panel->shopCatModel()->isLoading() && panel->shopDataSource()->items().size() > 1; });
        advance(1);
        if (panel) panel->tableView()->layoutIfNeeded();
        return panel;
    };
    auto tapRow = [&](const std::shared_ptr<QDXShopCategoryViewController>& panel, int64_t row) {
        auto cell = panel->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(row, 0));
        EXPECT_TRUE(cell && UITouchInjector::tap(cell)) << row;
        advance(2);
        panel->tableView()->layoutIfNeeded();
    };
    auto panel = openCategories();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->titleLabel()->text(), "店铺分类");
    ASSERT_EQ(panel->shopDataSource()->items().size(), 3u);

    // "所有分类" with no category set: the panel only closes.
    tapRow(panel, 0);
    EXPECT_FALSE(shop->iconDetailController()->extraViewController());
    ASSERT_TRUE(itemsLoaded(1));

    // A parent unfolds (its own row and its child) and folds again; the filter stays.
    panel = openCategories();
    ASSERT_TRUE(panel);
    // Unfolding 上衣 gives five rows, three plus two. Tapping it again folds back to three, and the
    // panel stays open.
    tapRow(panel, 1);
    EXPECT_EQ(panel->shopDataSource()->items().size(), 5u);
    tapRow(panel, 1);
    EXPECT_EQ(panel->shopDataSource()->items().size(), 3u);
    EXPECT_TRUE(shop->iconDetailController()->extraViewController());
    // A leaf filters the items and is checked the next time.
    tapRow(panel, 2);
    ASSERT_TRUE(itemsLoaded(2));
    EXPECT_EQ(items()->shopModel()->searchRequest()->categoryId(), std::optional<std::string>("2"));
    panel = openCategories();
    ASSERT_TRUE(panel);
    auto rows = panel->shopDataSource()->items();
    ASSERT_EQ(rows.size(), 3u);
    // On reopening, only the chosen leaf is checked.
    EXPECT_FALSE(std::dynamic_pointer_cast<QDTitleTableItem>(rows[0])->checked());
    EXPECT_TRUE(std::dynamic_pointer_cast<QDTitleTableItem>(rows[2])->checked());
}

TEST_F(ShopScreen, TheRatesPanelSwitchesTypesAndSlidesItsBar) {
    const std::string rates = "kapi.shop.getSellerRate";
    // One page of rates with one entry. isMall decides whether the panel shows the type bar.
    auto ratePage = [](const std::string& isMall, const std::string& content) {
        return gatewayAnswer(R"({"rateList":[{"id":"r1","rateContent":")" + content + R"("}],"totalResults":"1","isMall":")" +
                             isMall + "\"}");
    };
    // Two pages are queued: the first type's page and the one for the type chosen later.
    serveInTurn(rates, {ratePage("false", "好"), ratePage("false", "很好")});
    showLoadedShop();
    auto cell = shop->iconColumn()->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(2, 0));
    ASSERT_TRUE(cell && UITouchInjector::tap(cell));
    advance(2);
    auto panel = std::dynamic_pointer_cast<QDXShopRateViewController>(shop->iconDetailController()->extraViewController());
    ASSERT_TRUE(panel);
    ASSERT_TRUE(runUntil([&] { return sentTo(rates).size() == 1 && !panel->rateModel()->isLoading(); }));
    advance(1);
    // The first page asks for rate type "2".
    EXPECT_EQ(sentTo(rates)[0]["rateResult"].stringValue(), "2");
    ASSERT_TRUE(panel->rateTypeBar());
    // At y 0 the bar lies behind the title bar.
    EXPECT_EQ(panel->rateTypeBar()->frame().origin.y, 0) << "hidden behind the title bar";

    // The title slides the bar out under the title bar, moving the table, and back.
    ASSERT_TRUE(UITouchInjector::tap(panel->titleButton()));
    advance(1);
    EXPECT_EQ(panel->rateTypeBar()->frame().origin.y, 70);
    EXPECT_EQ(panel->tableView()->frame().origin.y, 140);
    EXPECT_EQ(panel->arrowView()->image(), URLImageResponse::cachedImageForURL(QDXShopRateViewController::kArrowDownURL));
    ASSERT_TRUE(UITouchInjector::tap(panel->titleButton()));
    advance(1);
    EXPECT_EQ(panel->rateTypeBar()->frame().origin.y, 0);
    EXPECT_EQ(panel->tableView()->frame().origin.y, 70);
    ASSERT_TRUE(UITouchInjector::tap(panel->titleButton()));
    advance(1);

    // A new type asks for its first page; a loaded one shows at once.
    const auto& buttons = panel->rateTypeButtons()->buttons();
    // A type not yet loaded asks for its first page, rateResult "1" and pageNo "1". Going back to
    // button 0 shows the loaded type "2" with no new request.
    ASSERT_TRUE(UITouchInjector::tap(buttons[1]));
    ASSERT_TRUE(runUntil([&] { return sentTo(rates).size() == 2 && !panel->rateModel()->isLoading(); }));
    advance(1);
    EXPECT_EQ(sentTo(rates)[1]["rateResult"].stringValue(), "1");
    EXPECT_EQ(sentTo(rates)[1]["pageNo"].stringValue(), "1");
    ASSERT_TRUE(UITouchInjector::tap(buttons[0]));
    advance(1);
    EXPECT_EQ(sentTo(rates).size(), 2u);
    EXPECT_EQ(panel->rateModel()->currentRateType(), "2");
    RenderedView(*stack->view()).save("ShopScreen_rates");

    // A mall shop's panel has no bar.
    auto mall = QDXShopRateViewController::initWithSellerId(std::string("881"));
    serveInTurn(rates, {ratePage("true", "好")});
    shop->iconDetailController()->dismissExtraViewControllerAnimated(false);
    advance(1);
    shop->iconDetailController()->presentExtraViewControllerAtPositionWithDistanceModalAnimationStyleCompletion(
        mall, QDExtraViewPositionLeft, 305, true, QDExtraViewAnimationStyleNone, [](bool) {});
    ASSERT_TRUE(runUntil([&] { return sentTo(rates).size() == 3 && !mall->rateModel()->isLoading(); }));
    advance(1);
    EXPECT_TRUE(mall->rateModel()->isMall());
    EXPECT_FALSE(mall->rateTypeBar());
}

TEST_F(ShopScreen, OpenedByShopIdTheVisitAndTheOnlineStateFollowTheInformation) {
    std::vector<std::string> statusNicks;
    std::mutex statusMutex;
    // Records the uids of every online-state request. A lock is used because the handler runs on
    // the server side. The fixed reply text is the same for every request.
    server.route("/muliuserstatus.aw", [&](const TestHTTPRequest& r) {
        std::lock_guard<std::mutex> lock(statusMutex);
        statusNicks.push_back(r.queryItem("uids"));
        return TestHTTPResponse::text("0123456789Y");
    });
    // The configured status host is saved and pointed at the loopback server, then put back at the
    // end of the test.
    const std::string statusHost = Configuration::stringForKeyPath("hosts.messagingStatusPageBaseURL");
    Configuration::setOverride("hosts.messagingStatusPageBaseURL", Value(server.origin()));
    ClassRegistry::add(shop_screen_stand_ins::QDXBrowsingHistoryHelper::staticClass());
    shop_screen_stand_ins::shopScreenVisits().clear();
    auto gate = serveHeld(kShopScreenInfoMethod, shopScreenInfoAnswer());
    auto screen = QDShopSplitViewController::init();
    Value id[] = {Value("555")};
    screen->performSelector("setShopId:", id);
    show(screen);
    ASSERT_TRUE(runUntil([&] { return sentTo(kShopScreenInfoMethod).size() == 1; }));
    // Opened by shop id, the information request carries only shopId, and no online state is asked
    // for until a nick is known.
    EXPECT_EQ(sentTo(kShopScreenInfoMethod)[0], json(R"({"shopId":"555"})"));
    EXPECT_FALSE(shop->sellerHolloStatusModel()) << "no nick yet";
    gate->open();
    ASSERT_TRUE(infoSettled());
    // The information gives the nick 店主. Exactly one status request should follow, and the model
    // must be idle before the chat icon is checked.
    ASSERT_TRUE(runUntil([&] {
        std::lock_guard<std::mutex> lock(statusMutex);
        return statusNicks.size() == 1 && !shop->sellerHolloStatusModel()->isLoading();
    }));
    advance(1);
    EXPECT_EQ(statusNicks, std::vector<std::string>{"店主"});
    // The visit is recorded once, with the seller, title, picture and shop from the information
    // answer.
    EXPECT_EQ(shop_screen_stand_ins::shopScreenVisits(),
              (std::vector<std::vector<std::string>>{{"880", "小店", "p.jpg", "555"}}));
    // The chat icon's item is read from the column's data source, so its image can be compared
    // with the online icon.
    auto chatIcon = std::dynamic_pointer_cast<QDIconTableItem>(
        shop->iconColumn()->dataSource()->tableViewObjectForRowAtIndexPath(nullptr, NSIndexPath::indexPathForRowInSection(3, 0)));
    ASSERT_TRUE(chatIcon);
    EXPECT_EQ(chatIcon->iconImage(), URLImageResponse::cachedImageForURL(QDShopSplitViewController::kOnlineIconURL));

    // Each icon tap is recorded on the shop page (the panels open and close in turn).
    for (int64_t row = 0; row < 3; ++row) {
        auto cell = shop->iconColumn()->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(row, 0));
        ASSERT_TRUE(cell && UITouchInjector::tap(cell));
        advance(2);
    }
    std::vector<std::string> iconClicks;
    for (const auto& click : clicks())
        if (click.find("Page_Shop_Button-") == 0) iconClicks.push_back(click);
    EXPECT_EQ(iconClicks, (std::vector<std::string>{"Page_Shop_Button-ShopInformation", "Page_Shop_Button-InShopSort",
                                                    "Page_Shop_Button-Comments"}));
    shop_screen_stand_ins::restoreShopScreenGate();
    Configuration::setOverride("hosts.messagingStatusPageBaseURL", Value(statusHost));
}

TEST_F(ShopScreen, TheChatPanelOpensOnlyOnScreenAndClosesByTheIconOrAGivenUpLogin) {
    using shop_screen_stand_ins::QDXChirpyChatViewController;
    showLoadedShop();
    // Logged out, the chat icon starts the app login and opens no panel.
    auto hooks = std::make_shared<ShopScreenHolloHelper>();
    QDHolloHelper::setDefaultHelper(hooks);
    {
        auto cell = shop->iconColumn()->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(3, 0));
        ASSERT_TRUE(cell && UITouchInjector::tap(cell));
        advance(2);
    }
    EXPECT_EQ(hooks->logins, 1);
    EXPECT_FALSE(shop->iconDetailController()->extraViewController());
    ASSERT_TRUE(shop->chatHelper());
    QDHolloHelper::setDefaultHelper(nullptr);
    ClassRegistry::add(QDXChirpyChatViewController::staticClass());
    auto container = shop->iconDetailController();
    auto chatCell = [&] {
        return shop->iconColumn()->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(3, 0));
    };
    // (how the panel goes away)
    const std::function<void()> closes[] = {
        [&] { ASSERT_TRUE(UITouchInjector::tap(chatCell())); },
        [&] { NSNotificationCenter::defaultCenter()->postNotificationNameObject(NOTIFICATION_HOLLO_DID_GIVEUP_LOGIN); },
    };
    for (const auto& close : closes) {
        shop->openChatViewWithTargetUserId(std::string("vovudura店主"));
        advance(2);
        auto chat = std::dynamic_pointer_cast<QDXChirpyChatViewController>(container->extraViewController());
        ASSERT_TRUE(chat);
        EXPECT_EQ(chat->targetHolloId, std::optional<std::string>("vovudura店主"));
        EXPECT_EQ(chat->view()->frame().size.width, 305);
        EXPECT_EQ(shop->iconColumn()->preSelectedCell(), chatCell());
        EXPECT_TRUE(shop->iconColumn()->canSelectIcon()) << "unlocked once presented";
        close();
        advance(2);
        EXPECT_FALSE(container->extraViewController());
    }
    // The given-up login leaves another panel open.
    auto cell = shop->iconColumn()->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(0, 0));
    ASSERT_TRUE(cell && UITouchInjector::tap(cell));
    advance(2);
    ASSERT_TRUE(container->extraViewController());
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(NOTIFICATION_HOLLO_DID_GIVEUP_LOGIN);
    advance(2);
    EXPECT_TRUE(container->extraViewController());
    container->dismissExtraViewControllerAnimated(false);
    advance(1);

    // Off screen, no panel.
    stack->pushViewControllerWithTransitionStyle(std::make_shared<UIViewController>(), QDTransitionStyleNone);
    advance(1);
    shop->openChatViewWithTargetUserId(std::string("vovudura店主"));
    advance(2);
    EXPECT_FALSE(container->extraViewController());
    shop_screen_stand_ins::restoreShopScreenGate();
}

TEST_F(ShopScreen, AnEmptyResultKeepsTheSearchOnTheEmptyView) {
    showLoadedShop();
    auto header = items()->tableHeaderView();
    EXPECT_EQ(items()->tableView()->tableHeaderView(), header);
    // The first search answers with no items, the next with three.
    serveInTurn(kShopScreenSearchMethod, {shopScreenItemsAnswer(0), shopScreenItemsAnswer(3)});
    items()->searchField()->setText("没有");
    items()->textFieldDidEndEditing(items()->searchField().get());
    ASSERT_TRUE(itemsLoaded(2));
    // With no items, the search header leaves the table for the empty view, the title shows the
    // keyword and the count reads 共0件宝贝.
    EXPECT_FALSE(items()->tableView()->tableHeaderView());
    ASSERT_TRUE(header->superview()) << "on the empty view";
    EXPECT_NE(header->superview(), items()->tableView());
    EXPECT_EQ(items()->titleLabel()->text(), "没有");
    EXPECT_EQ(items()->countLabel()->text(), "共0件宝贝");
    // Drawn: the empty view's picture over the search field, and nothing above the field (the
    // picture the list shows only when pulled down past its top stays with the list).
    {
        auto field = items()->searchField();
        auto pull = UIImage::imageNamed("shop_icon_qen");
        ASSERT_TRUE(pull);
        const CGRect fieldRect = field->convertRectToView(field->bounds(), items()->view().get());
        const CGRect headerRect = header->convertRectToView(header->bounds(), items()->view().get());
        // The place where the pull-down picture would sit: centred on the header, kPullImageVoz
        // below its top, the picture's size.
        const CGRect above = CGRectMake(CGRectGetMidX(headerRect) - pull->size().width / 2,
                                        CGRectGetMinY(headerRect) + QDXShopViewController::kPullImageVoz,
                                        pull->size().width, pull->size().height);
        RenderedView shot(*items()->view());
        shot.save("ShopScreen_EmptyResult");
        // The background is sampled 20 points left of that place. Zero differing pixels means
        // nothing is drawn above the field. More than 500 in a 140 by 200 area under the field
        // means the empty view's picture is there.
        const CGPixel ground = shot.at(CGRectGetMinX(above) - 20, CGRectGetMidY(above));
        EXPECT_EQ(shot.countDiffering(above, ground), 0) << "a picture above the search field";
        auto emptyView = items()->emptyView();
        ASSERT_TRUE(emptyView);
        const CGRect below = CGRectMake(CGRectGetMidX(fieldRect) - 70, CGRectGetMaxY(fieldRect), 140, 200);
        EXPECT_GT(shot.countDiffering(below, ground), 500) << "the empty view's picture under the field";
    }

    // A search with results puts the header back on the table, and the count reads 共3件宝贝.
    items()->searchField()->setText("羊毛");
    items()->textFieldDidEndEditing(items()->searchField().get());
    ASSERT_TRUE(itemsLoaded(3));
    EXPECT_EQ(items()->tableView()->tableHeaderView(), header);
    EXPECT_EQ(items()->countLabel()->text(), "共3件宝贝");
}

// Searching in the shop while the device turns: the list is laid out for the new orientation
// and the search field being edited stays in view above the keyboard.
TEST_F(ShopScreen, TheSearchBeingEditedStaysInViewWhenTheDeviceTurns) {
    showLoadedShopOfThirtyItems();
    auto field = items()->searchField();
    auto table = items()->tableView();
    // More than five rows, so the list must scroll to keep the field in view.
    ASSERT_GT(table->numberOfRowsInSection(0), 5) << "a list longer than the screen";
    ASSERT_TRUE(UITouchInjector::tap(field));
    advance(1);
    ASSERT_TRUE(UIKeyboard::sharedKeyboard()->typeText("羊毛"));
    // The device turns with the field still editing. After each turn the field must stay first
    // responder with the keyboard shown. It must also lie inside the table's visible bounds and
    // clear of the keyboard's frame on screen.
    for (auto orientation : {UIInterfaceOrientationPortrait, UIInterfaceOrientationLandscapeLeft}) {
        ASSERT_TRUE(UIApplication::sharedApplication()->rotateToInterfaceOrientation(orientation));
        advance(1);
        window->layoutIfNeeded();
        EXPECT_TRUE(field->isFirstResponder());
        EXPECT_TRUE(UIKeyboard::sharedKeyboard()->isVisible());
        const CGRect inTable = field->convertRectToView(field->bounds(), table.get());
        EXPECT_TRUE(CGRectContainsRect(table->bounds(), inTable))
            << "the field " << NSStringFromCGRect(inTable) << " within " << NSStringFromCGRect(table->bounds());
        const CGRect onScreen = field->convertRectToView(field->bounds(), nullptr);
        EXPECT_FALSE(CGRectIntersectsRect(onScreen, UIKeyboard::sharedKeyboard()->frame())) << "above the keyboard";
    }
}

namespace {

// A shop shown in a pane of a wider screen (a home category's, 640 points of the landscape
// screen) and in the whole screen in both orientations.
class ShopInAPane : public ShopScreen {
protected:
    // The controller that fills the window and holds the navigation stack as a child. It is
    // released before the base TearDown.
    std::shared_ptr<UIViewController> host;

    void TearDown() override {
        host.reset();
        ShopScreen::TearDown();
    }
    // The shop in a navigation stack whose view is a pane of that width at the host's right.
    void showInPane(double paneWidth) {
        shop = QDShopSplitViewController::init();
        shop->setSellerId(std::string("880"));
        stack = QDNavigationController::initWithRootViewController(shop);
        host = std::make_shared<UIViewController>();
        QDOrientation::setRootViewController(host);
        window->setRootViewController(host);
        const CGRect bounds = host->view()->bounds();
        host->addChildViewController(stack);
        stack->view()->setFrame(CGRectMake(bounds.size.width - paneWidth, 0, paneWidth, bounds.size.height));
        stack->view()->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleHeight);
        host->view()->addSubview(stack->view());
        // The pane's container tells its stack, as the main screen does.
        stack->beginAppearanceTransition(true, false);
        stack->endAppearanceTransition();
        window->layoutIfNeeded();
        advance(1);
    }
    // The tiles of the grid's first row, each ending at least 10 points before the next
    // starts, the last within the row.
    void expectTilesApart(const char* where) {
        SCOPED_TRACE(where);
        auto table = items()->tableView();
        window->layoutIfNeeded();
        auto row = std::dynamic_pointer_cast<QDXMultiItemViewCell>(table->cellForRowAtIndexPath(NSIndexPath(0, 0)));
        ASSERT_TRUE(row) << "a grid row";
        const auto& tiles = row->itemViews();
        ASSERT_GE(tiles.size(), 2u);
        // Each tile must end at least 10 points before the next begins. The last tile must end
        // within the row's content width.
        for (size_t i = 0; i + 1 < tiles.size(); ++i)
            EXPECT_LE(CGRectGetMaxX(tiles[i]->frame()) + 10, tiles[i + 1]->frame().origin.x) << "tile " << i;
        EXPECT_LE(CGRectGetMaxX(tiles.back()->frame()), row->contentView()->bounds().size.width);
    }
};

}  // namespace

// In a 640-point pane the item list is narrower than 640 points. It still fits three tiles per
// line with at least 10 points between them, and the spacing must still hold after turning to
// portrait.
TEST_F(ShopInAPane, TheGridFitsItsColumnsToTheWidthItIsGiven) {
    showInPane(640);
    ASSERT_TRUE(infoSettled());
    ASSERT_TRUE(items());
    ASSERT_TRUE(itemsLoaded(1));
    EXPECT_EQ(items()->tableView()->bounds().size.width, items()->view()->bounds().size.width);
    EXPECT_LT(items()->tableView()->bounds().size.width, 640);
    expectTilesApart("landscape pane");
    EXPECT_EQ(items()->itemDataSource()->numberOfItemsPerLine(), 3u);
    RenderedView(*window).save("ShopScreen_gridInAPane");

    ASSERT_TRUE(UIApplication::sharedApplication()->rotateToInterfaceOrientation(UIInterfaceOrientationPortrait));
    advance(1);
    expectTilesApart("portrait pane");
}

// Opened in landscape on the whole screen, the grid shows five per line. Turning to portrait gives
// three and turning back gives five again. After each turn the search header must lie fully inside
// the table's visible bounds.
TEST_F(ShopScreen, TheWholeScreenKeepsFiveColumnsInLandscapeAndThreeInPortraitWithTheSearchBandInSight) {
    showLoadedShopOfThirtyItems();
    auto table = items()->tableView();
    auto header = table->tableHeaderView();
    ASSERT_TRUE(header);
    struct Turn {
        UIInterfaceOrientation orientation;
        uint32_t columns;
    };
    EXPECT_EQ(items()->itemDataSource()->numberOfItemsPerLine(), 5u);
    for (const Turn& turn : {Turn{UIInterfaceOrientationPortrait, 3}, Turn{UIInterfaceOrientationLandscapeLeft, 5}}) {
        SCOPED_TRACE(turn.columns);
        ASSERT_TRUE(UIApplication::sharedApplication()->rotateToInterfaceOrientation(turn.orientation));
        advance(1);
        window->layoutIfNeeded();
        EXPECT_EQ(items()->itemDataSource()->numberOfItemsPerLine(), turn.columns);
        // The search band above the first row shows without being pulled down.
        EXPECT_TRUE(CGRectContainsRect(table->bounds(), header->frame()))
            << NSStringFromCGRect(header->frame()) << " in " << NSStringFromCGRect(table->bounds());
    }
}

