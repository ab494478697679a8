// The contract between the client and the local marketplace, one row per request: the
// client's own request or model class sends it to a marketplace started on loopback, and
// the client's own model reads the answer. Each row checks that what a screen shows comes
// out filled with the catalogue's values (a title, a price, a picture of the item's own, a
// count, a date), not empty and not a default.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "Libraries/QDSDK/Classes/KAPILoginRequest.h"
#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDSDK/Classes/VOXRequest.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDUserTrack.h"
#include "Libraries/QDSDK/Classes/Models/QDFavoriteItem.h"
#include "Libraries/QDSDK/Classes/Models/QDItemNavCat.h"
#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Libraries/QDSDK/Classes/Models/QDWapShop.h"
#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Libraries/QDSDK/Classes/QDSession.h"
#include "Libraries/SPForQuenda/Controllers/SPSafecertifyViewController.h"
#include "Libraries/SPForQuenda/Controllers/SPTipdialogViewController.h"
#include "Libraries/SPForQuenda/Models/SPTipDialogInfo.h"
#include "Libraries/SPForQuenda/Service/SPForQuendaLib.h"
#include "Libraries/SPForQuenda/Service/SPLibService.h"
#include "Libraries/SPForQuenda/Widgets/SPLoadingView.h"
#include "Libraries/QDSDK/Classes/Requests/KAPISearchRequest.h"
#include "Libraries/QDSDK/Classes/Requests/KAPIShopItemsRequest.h"
#include "Libraries/QDSDK/Classes/Requests/VOXSearchRequest.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDPageKit/NSDictionary+PageView.h"
#include "Libraries/QDPageKit/QDPageTable.h"
#include "Libraries/QDPageKit/QDTableRow.h"
#include "Libraries/QDPageKit/QDTableSection.h"
#include "Libraries/QDShell/NSURL+QDXAdditions.h"
#include "Libraries/QDShell/QDURLAction.h"
#include "Libraries/QDShell/Portal/QDXFeaturedCategoryRow.h"
#include "Libraries/QDShell/QDHolloModel.h"
#include "Libraries/QDShell/QDKAPIUserInfoModel.h"
#include "Libraries/QDShell/QDUserInfoModel.h"
#include "Libraries/QDTrip/Common/API/QDFlightModule.h"
#include "Libraries/QDTrip/Common/API/QDTripCore.h"
#include "Libraries/QDTrip/EasyCore/EasyAction.h"
#include "Libraries/QDTrip/EasyCore/EasyCore.h"
#include "Libraries/QDTrip/Common/API/QDFlightHelper.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightOrderCell.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightOrderViewController.h"
#include "Libraries/QDXScreens/Account/QDMainOrderRateInfo.h"
#include "Libraries/QDXScreens/Account/QDOrderRateInfo.h"
#include "Libraries/QDXScreens/Account/QDOrderRateModel.h"
#include "Libraries/QDXScreens/Cart/QDBuildCartOrderModel.h"
#include "Libraries/QDXScreens/Cart/QDCartChangeModels.h"
#include "Libraries/QDXScreens/Cart/QDCartModel.h"
#include "Libraries/QDXScreens/Cart/QDCreateCartOrderModel.h"
#include "Libraries/QDXScreens/Coinwell/QDXCoinwellUtility.h"
#include "Libraries/QDXScreens/Order/QDCreateOrderResult.h"
#include "Libraries/QDXScreens/Account/QDRegionModel.h"
#include "Libraries/QDXScreens/Account/QDSubOrderRateInfo.h"
#include "Libraries/QDXScreens/Account/QDTraceDataSource.h"
#include "Libraries/QDXScreens/Account/QDTraceModel.h"
#include "Libraries/QDXScreens/Account/QDTraceShipmentItem.h"
#include "Libraries/QDXScreens/Account/QDTraceSingleOrderItem.h"
#include "Libraries/QDXScreens/Account/QDTraceSummaryItem.h"
#include "Libraries/QDXScreens/Account/QDTradeDataSource.h"
#include "Libraries/QDXScreens/Account/QDTradeHistoryModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDItemCollectionCheckModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDItemRateListModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDItemSellRecordModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiSwarmItemInfo.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailTabBarController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailViewController.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeData.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeInfo.h"
#include "Libraries/QDXScreens/Order/QDXOrderConfirmModel.h"
#include "Libraries/QDXScreens/Order/QDXOrderSubmitModel.h"
#include "Libraries/QDXScreens/Order/QDChargeCatListModel.h"
#include "Libraries/QDXScreens/Order/QDChargeCreateOrderModel.h"
#include "Libraries/QDXScreens/Order/QDChargeGetSecSectionsModel.h"
#include "Libraries/QDXScreens/Order/QDGameQQEcardModel.h"
#include "Libraries/QDXScreens/Order/QDMobileEcardModel.h"
#include "Libraries/QDXScreens/Search/QDFavoriteAddItemModel.h"
#include "Libraries/QDXScreens/Search/QDFavoriteDeleteItemModel.h"
#include "Libraries/QDXScreens/Search/QDFavoriteItemListModel.h"
#include "Libraries/QDXScreens/Search/QDKAPISmartNavigationModel.h"
#include "Libraries/QDXScreens/Search/QDItemListCellSupport.h"
#include "Libraries/QDXScreens/Search/QDKapiShopItemListModel.h"
#include "Libraries/QDXScreens/Search/QDKeyWordSuggestModel.h"
#include "Libraries/QDXScreens/Search/QDVozSearchModel.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/ApplicationEnvironment.h"
#include "Libraries/QDXScreens/Search/QDShopCateModel.h"
#include "Libraries/QDXScreens/Search/QDShopCollectionCheckModel.h"
#include "Libraries/QDXScreens/Search/QDShopInfoModel.h"
#include "Libraries/QDXScreens/Search/QDShopRateModel.h"
#include "Libraries/QDXScreens/Search/QDXShopSearchModel.h"
#include "Libraries/QDSDK/Classes/Models/QDSwarmItem.h"
#include "Libraries/QDXScreens/Swarm/QDSwarmItemsForIdsModel.h"
#include "Libraries/QDXScreens/Swarm/QDSwarmJoinGroupForItemModel.h"
#include "Platform/Network/HTTPEngine.h"
#include "Platform/Network/HTTPRequest.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/VirtualClock.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Platform/UIKit/UIButton.h"
#include "Support/TableFramework/ModelEventRecorder.h"
#include "Tools/LocalMarketplace/LocalMarketplace.h"
#include "XQMessengerKit/DataService/WebService/DataRequestDelegate.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/WebService/GetQuendaProfileDataRequest.h"
#include "XQMessengerKit/DataService/WebService/GetQuendaUsersProfileDataRequest.h"
#include "XQMessengerKit/DataService/WebService/GetUserProfileDataRequest.h"
#include "MarketplaceExchanges.h"

namespace {

// The buyer's name and password that logIn sends. The same name goes to the marketplace's own
// helpers (keepAddress, putInCart, endSessionsOf, placeEarlierOrder), so the state they set up on
// the server belongs to the account the client logs in as.
constexpr const char* kContractBuyer = "demo";
constexpr const char* kContractPassword = "demo1234";
// From the catalogue: an item of 青禾小铺 (seller 880001, shop 70001, in 杭州) at ¥59.00 with
// ¥6.00 postage, 173 rates and 299 sold; a snack of 远方食铺 (880004); a group buy.
constexpr const char* kContractItem = "1000000037";
// The favourites row compares this text with the listed title, and the cashier test searches the
// cashier page for it. It must therefore match the catalogue's title of kContractItem byte for
// byte.
constexpr const char* kContractItemTitle = "简约连衣裙 女装1号";
// The seller id that the rate, shop-info, shop-item and shop-category models are keyed by. The
// favourites row compares the listed owner id with it.
constexpr const char* kContractSeller = "880001";
// The shop's title as the shop search, the favourites and the contacts list show it. The shop
// search types part of it ("小铺") to find exactly this one shop.
constexpr const char* kContractSellerNick = "青禾小铺";
// The shop id that the shop favourite and the shop collection check use. A shop favourite's
// collect id is this id with "0" appended.
constexpr const char* kContractShop = "70001";
// An item of the catalogue on a time-limited discount ("限时折扣", "限时8折").
constexpr const char* kContractPromotionItem = "1000000074";
constexpr const char* kContractSnackSeller = "880004";
constexpr const char* kContractSwarmItem = "1000000148";  // ¥19.90, ¥11.94 in the group buy, 2 a buyer
constexpr const char* kContractSwarmSku = "10000001480";
// ¥39.00 without postage.
constexpr const char* kContractInsuredItem = "1000000111";
// An item with short SKUs: 轻薄风衣 女装7号, 米白/M 1 piece left, 藏青/M 2.
constexpr const char* kContractShortItem = "1000000259";
// The stock rows buy from these two SKUs, with one piece and two pieces left. Their refusals then
// name "仅剩1件", "仅剩2件" or "已售完" once a piece is taken.
constexpr const char* kContractOneLeftSku = "10000002591";
constexpr const char* kContractTwoLeftSku = "10000002592";

// Passenger ids may come back as numbers or as text. A string yields its own value and anything
// else its description, so two ids compare as text whichever type the server chose.
std::string textOfContract(const Value& value) { return value.isString() ? value.stringValue() : value.description(); }

// An adult passenger kept by the add-passenger form's action (300011), and the kept passengers
// as the chooser lists them back (300010).
Value keptAdultPassenger(const Value& token, const std::string& name, const std::string& certificate) {
    // The add-passenger action is expected to end "finish". A failure is only recorded and the
    // list is still read, so the callers' count() checks report what came back.
    EXPECT_EQ(marketplace_test::flightAction(300011, Value::dictionary({{"name", Value(name)},
                                                                        {"token", token},
                                                                        {"type", Value("0")},
                                                                        {"certificate_type", Value("0")},
                                                                        {"certificate_id", Value(certificate)},
                                                                        {"birthday", Value("1980-01-01")}}))
                  .first,
              "finish");
    // The list is asked with the same token, so it holds only this buyer's kept passengers. In a
    // fresh marketplace after one keep it has a single entry, which each caller checks.
    return marketplace_test::flightAction(300010, Value::dictionary({{"token", token}})).second["results"];
}

// An order of an economy seat for each passenger of the text, as the order form sends it, on the
// flight ("HU8568") of the day.
std::pair<std::string, Value> contractFlightOrder(const Value& token, const std::string& date, const std::string& flight,
                                                  const std::string& passengers) {
    // The flight id joins the flight's name and the day with "-": "HU8568" and day D give
    // "HU8568-D". The cabin "Y1" and the contact are fixed. The pair (how the action ended, its
    // table) is returned untouched, so each caller checks for "finish" or "failed" itself.
    return marketplace_test::flightAction(300005, Value::dictionary({{"depart_date", Value(date)},
                                                                     {"depart_flight_id", Value(flight + "-" + date)},
                                                                     {"depart_cabin_id", Value("Y1")},
                                                                     {"depart_contact_name", Value("李四")},
                                                                     {"depart_contact_phone", Value("13800000000")},
                                                                     {"token", token},
                                                                     {"depart_passengers", Value(passengers)}}));
}

// Each test gets a fresh temporary home and a marketplace whose data lives inside it, so
// favourites, carts, orders and rates never carry from one test to the next. Members are destroyed
// in reverse order of declaration, so `market` goes before `home`'s folder even without TearDown's
// reset.
class MarketplaceContract : public ::testing::Test {
public:
    TemporaryHome home;
    std::unique_ptr<LocalMarketplace> market;
    std::shared_ptr<NSRunLoop> main = NSRunLoop::mainRunLoop();

    void SetUp() override {
        LocalMarketplace::Options options;
        // The data folder lies inside the temporary home, so the marketplace starts from its
        // catalogue alone.
        options.dataFolder = home.path() + "/market";
        market = std::make_unique<LocalMarketplace>(options);
        auto st = market->start();
        // A failed start stops SetUp with a fatal failure, and gtest then skips the test body.
        ASSERT_TRUE(st) << st.error()->localizedDescription();
        // The overrides point the client's hosts at the loopback marketplace. They must be in
        // place before QDSDKConfigureAppFromConfiguration reads the configuration; otherwise the
        // SDK would keep the configured hosts.
        market->overrideConfiguration();
        QDSDKConfigureAppFromConfiguration();
    }

    void TearDown() override {
        // Waits, up to the run loop's limit of 10, for in-flight transfers to drain before the
        // server goes away. Without this, a late callback of this test could meet a stopped
        // marketplace or land in the next test. Session and overrides are dropped before the
        // market itself.
        main->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }, 10);
        VOX::clearSession();
        Configuration::clearOverrides();
        market.reset();
    }

    // Logs in; a remembered login keeps the name and the auto-login token for the silent log-in.
    void logIn(bool remember = false) {
        // The remember flag decides whether the client keeps the name and auto-login token. The
        // lapsed-session rows need both for the silent log-in.
        auto login = std::make_shared<KAPILoginRequest>();
        login->setUsername(kContractBuyer);
        login->setPassword(kContractPassword);
        login->setRememberMe(remember);
        // A login notice adds 1 and a logout notice adds 100. So `reports` equals 1 only for
        // exactly one login with no logout; for example, a login followed by a logout gives 101
        // and fails the check.
        int reports = 0;
        auto in = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
            "QD_NOTIFICATION_USER_LOGGED_IN", Value(), [&](const std::shared_ptr<NSNotification>&) { ++reports; });
        auto out = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
            "QD_NOTIFICATION_USER_LOGGED_OUT", Value(), [&](const std::shared_ptr<NSNotification>&) { reports += 100; });
        login->sendRequest();
        main->runUntil([&] { return reports > 0; }, 10);
        // The observers are removed before the assertion. Their blocks hold a reference to the
        // local `reports`, and a failed ASSERT returns from logIn, which would leave them pointing
        // at a dead variable.
        NSNotificationCenter::defaultCenter()->removeObserver(in);
        NSNotificationCenter::defaultCenter()->removeObserver(out);
        ASSERT_EQ(reports, 1) << "the login did not succeed";
    }

    // Runs what starts a load of the model until the model's delegates hear its end; true
    // when it finished (not failed).
    bool load(const std::shared_ptr<Model>& model, const std::function<void()>& start) {
        // The recorder hears the model's delegate calls. It is removed again afterwards, so a
        // later load of the same model is not counted here.
        auto recorder = std::make_shared<ModelEventRecorder>();
        model->addDelegate(recorder);
        start();
        // A timeout is recorded as a failure, but the method goes on and reads whatever the
        // recorder holds.
        EXPECT_TRUE(main->runUntil([&] { return recorder->ended(0); }, 10)) << "no answer";
        model->removeDelegate(recorder.get());
        // Every error the model reported is a test failure, so a row that uses load needs no error
        // check of its own. A null error is reported as "no error".
        for (auto& error : recorder->errors)
            ADD_FAILURE() << "failed: " << (error ? error->localizedDescription() : std::string("no error"));
        // True only for exactly one finish. A load that failed, or one that finished twice, yields
        // false.
        return recorder->count("finish") == 1;
    }
    bool load(const std::shared_ptr<Model>& model) {
        // The default start asks for the first page without appending, the same call a screen
        // makes when it opens.
        return load(model, [&] { model->loadMore(0, false); });
    }
    // The failure a load of the model ends with (nullptr when it finished).
    std::shared_ptr<QDErrorResponse> failureOfLoad(const std::shared_ptr<Model>& model, const std::function<void()>& start) {
        // Works like load, except that the errors are the answer rather than test failures.
        auto recorder = std::make_shared<ModelEventRecorder>();
        model->addDelegate(recorder);
        start();
        EXPECT_TRUE(main->runUntil([&] { return recorder->ended(0); }, 10)) << "no answer";
        model->removeDelegate(recorder.get());
        // No recorded error means the load finished, and the caller receives nullptr.
        if (recorder->errors.empty()) return nullptr;
        // The first error is cast to the service client's response type. Another error type yields
        // nullptr after a failed expectation.
        auto error = std::dynamic_pointer_cast<QDErrorResponse>(recorder->errors[0]);
        EXPECT_TRUE(error) << "not the service client's error";
        return error;
    }

    // A remembered login whose session then lapses as a server's does, its auto-login token
    // kept: answers the lapsed gateway session id.
    std::string lapsedLogin() {
        // remember = true keeps the auto-login token. AutoLogin::keep keeps it on the server as
        // well while the sessions end, so the client's silent log-in can open a new session.
        logIn(true);
        // Read before endSessionsOf, so the caller holds the id that the server now refuses.
        const std::string lapsed = VOX::wapSID();
        market->endSessionsOf(kContractBuyer, LocalMarketplace::AutoLogin::keep);
        return lapsed;
    }
    // A gateway call of another screen, its outcome aside (refused as expired, it starts the
    // silent log-in).
    void callGateway() {
        // The marketplace answers this method. Success and failure both end the wait, because only
        // the side effect of an expiry refusal matters here.
        auto request = KAPIRequest::requestWithMethod("com.quenda.favorite.api.getCollects");
        bool done = false;
        request->setSuccessBlock([&](const std::shared_ptr<VOXRequest>&) { done = true; });
        request->setFailBlock([&](const std::shared_ptr<VOXRequest>&) { done = true; });
        request->sendRequest();
        EXPECT_TRUE(main->runUntil([&] { return done; }, 10)) << "no answer";
    }
    // Whether the silent log-in, started by a refusal as expired, opened a new session.
    bool renewedAfter(const std::string& lapsed) {
        // All three conditions are needed. While the silent log-in runs, or before it stores the
        // new id, the id may be empty or still the lapsed one; a finished reactivation with the id
        // unchanged still counts as not renewed.
        return main->runUntil(
            [&] { return !QDSession::isReactivating() && !VOX::wapSID().empty() && VOX::wapSID() != lapsed; }, 10);
    }
    // Logged in with a session that then lapses, the model's load started by `start` is
    // refused with "27", the silent log-in renews the session and the load goes through on it;
    // false (with the failures told) otherwise.
    template <typename Model>
    bool lapsedLoadRenewsTheSession(const std::shared_ptr<Model>& model, const std::function<void()>& start) {
        // The session lapses before the load starts, so the load's first answer is the refusal.
        // The model reports a finish only after the renewed call goes through.
        const std::string lapsed = lapsedLogin();
        const bool loaded = load(model, start);
        EXPECT_TRUE(loaded) << "the load goes through on the renewed session";
        // Both outcomes are expected separately, so a failing row says whether the load or the
        // renewal was missing.
        const bool renewed = renewedAfter(lapsed);
        EXPECT_TRUE(renewed);
        return loaded && renewed;
    }

    // A request of the service client sent on its own: its answer as the client read it.
    Value send(const std::shared_ptr<VOXRequest>& request) {
        // `ok` is set only by the success block. The answer is returned even after a failure, so
        // callers that index it then read an empty or error answer, while the failed expectation
        // says why.
        bool done = false, ok = false;
        request->setSuccessBlock([&](const std::shared_ptr<VOXRequest>&) { done = ok = true; });
        request->setFailBlock([&](const std::shared_ptr<VOXRequest>&) { done = true; });
        request->sendRequest();
        EXPECT_TRUE(main->runUntil([&] { return done; }, 10)) << "no answer";
        EXPECT_TRUE(ok) << "the request failed";
        return request->responseJSON();
    }

    // The ids of the user's favourites of a kind, as the favourites screen lists them.
    std::set<std::string> favourites(const std::string& kind) {
        // Kind "0" lists shops and "1" lists items, matching favoriteType 0 and 1. Each id is the
        // entry's collect id; in the rows this is the collected id with the kind appended, for
        // example kContractItem + "1". A missing id goes in as "".
        auto list = std::make_shared<QDFavoriteItemListModel>(kind);
        EXPECT_TRUE(load(list));
        std::set<std::string> ids;
        for (auto& entry : list->favoriteItemList()) {
            EXPECT_TRUE(entry->title()) << "a favourite shows its title";
            EXPECT_TRUE(entry->pic_url()) << "and its picture";
            EXPECT_EQ(entry->favoriteType(), kind == "0" ? 0 : 1);
            ids.insert(entry->collectInfoId.value_or(""));
        }
        return ids;
    }
};

// Hears the end of a messaging web-service request.
class ContractRequestEnd : public DataRequestDelegate {
public:
    // Set on success and on failure alike. Callers wait on it and then read isSuccess themselves.
    bool ended = false;
    void requestDidFinishLoad(const std::shared_ptr<ITTBaseDataRequest>&) override { ended = true; }
    void requestDidFailLoadWithError(const std::shared_ptr<ITTBaseDataRequest>&, const std::shared_ptr<NSError>&) override {
        ended = true;
    }
};

// The item page's side of a group-buy join: hears the request its selectors are given.
class ContractJoinScreen : public NSObject {
    // Gives the class the runtime identity that the selector registration below attaches to. The
    // join model calls its delegate by selector name.
    QD_CLASS(ContractJoinScreen, NSObject)
public:
    // One entry per call, so the counts show whether the model answered once, more than once, or
    // on the failure path.
    std::vector<std::shared_ptr<VOXRequest>> finished, failed;
    void joinGroupSuccess(std::shared_ptr<VOXRequest> r) { finished.push_back(r); }
    void joinGroupFailed(std::shared_ptr<VOXRequest> r) { failed.push_back(r); }
};

}  // namespace

// Registers the names that contractJoin and the lapsed join row pass to the model as its finished
// and failed selectors. A name spelled differently would never reach these methods.
QD_REGISTER_CLASS(ContractJoinScreen, b) {
    b.selector("joinGroupSuccess:", &ContractJoinScreen::joinGroupSuccess);
    b.selector("joinGroupFailed:", &ContractJoinScreen::joinGroupFailed);
}

namespace {

// Runs what starts a load of the model until it ends: the message of the server's refusal the
// screens show ("" when it finished).
std::string contractRefusal(MarketplaceContract& t, const std::shared_ptr<Model>& model,
                            const std::function<void()>& start) {
    // Works like failureOfLoad but yields text. It returns "" when no error was recorded, the
    // message (or "" without one) for a service error, and "(not the server's)" for any other
    // error, so a foreign error can never equal an expected message.
    auto recorder = std::make_shared<ModelEventRecorder>();
    model->addDelegate(recorder);
    start();
    EXPECT_TRUE(t.main->runUntil([&] { return recorder->ended(0); }, 10)) << "no answer";
    model->removeDelegate(recorder.get());
    if (recorder->errors.empty()) return "";
    auto error = std::dynamic_pointer_cast<QDErrorResponse>(recorder->errors[0]);
    return error ? error->msg().value_or("") : std::string("(not the server's)");
}

// Buys pieces of a SKU at once, as the order form submits them (the buyer's kept address).
bool contractBuyNow(MarketplaceContract& t, const std::string& itemId, const std::string& skuId, const char* quantity) {
    // Keeps an address on every call and orders against it; returns false when no address could be
    // kept. The quantity stays text, as the form posts it.
    auto address = t.market->keepAddress(kContractBuyer, "王小明", "文三路 90 号");
    if (!address) return false;
    auto order = KAPIRequest::requestWithMethod("kapi.trade.createTradeOrder");
    for (const auto& [name, value] : std::initializer_list<std::pair<const char*, std::string>>{
             {"itemId", itemId}, {"skuId", skuId}, {"quantity", quantity}, {"addressId", *address}})
        order->addParam(Value(value), name);
    // Success means the answer carries a non-empty bizOrderId. A failed send returns an answer
    // without one, so this also yields false.
    return !t.send(order)["bizOrderId"].asString().value_or("").empty();
}

// Joins the group buy of the item as its page does and reads the answer's "result" with the
// page's reader; nil when the join failed.
std::shared_ptr<QDSwarmJoinResult> contractJoin(MarketplaceContract& t, const std::string& itemId) {
    // The screen's vectors fill through the model's selectors, and the wait ends on either one.
    auto screen = std::make_shared<ContractJoinScreen>();
    auto model = std::make_shared<QDSwarmJoinGroupForItemModel>();
    model->setActionDelegate(screen);
    model->setActionFinishedSelector("joinGroupSuccess:");
    model->setActionFailedSelector("joinGroupFailed:");
    auto item = std::make_shared<QDSwarmItem>();
    // The item id is given as a decimal number, as the item page's model holds it.
    item->item_id = NSDecimalNumber::decimalNumberWithString(itemId);
    model->joinGroupForItem(item);
    EXPECT_TRUE(t.main->runUntil([&] { return !screen->finished.empty() || !screen->failed.empty(); }, 10))
        << "no answer";
    // A failed join returns nullptr. A finished join whose "result" does not read as a
    // QDSwarmJoinResult also yields a null model.
    if (screen->finished.empty()) return nullptr;
    return QDModel::modelWithJSON<QDSwarmJoinResult>(screen->finished[0]->responseJSON()["result"]);
}

// The buyer's trades of a state, as the bought trades list asks them.
Value contractTrades(MarketplaceContract& t, const std::string& status) {
    // Returns the answer's trades.trade array. The status filters it; for example,
    // "WAIT_BUYER_PAY" lists only the unpaid trades.
    auto trades = VOXRequest::requestWithMethod("quenda.trades.bought.get");
    trades->addParam(Value(status), "status");
    return t.send(trades)["trades"]["trade"];
}

// Items whose pages sell below their price: promotions (with SKUs and without), group buys over
// a promotion and group buys alone, of three shops. Every listing names the price the page sells
// at, and strikes through, where it strikes one, the price the page strikes.
struct PagePrice {
    // The item id. Rows find the item by num_iid, or by collect id (this id with "1") in the
    // favourites.
    const char* item;
    const char* title;  // what a search for the item alone types
    const char* seller;
    // The seller and shop that the shop grid, the shop search and the brand page
    // ("category.php?cid=&shop=") are asked for.
    const char* shop;
    // The category that the category page, the album query and the shop-category request are asked
    // for.
    const char* cid;
    const char* selling;  // the page's price
    const char* struck;   // the page's struck price (the first of a range)
};
// Seven items over three sellers. For example, 1000000148 sells at ¥11.94 against ¥19.90; it is
// kContractSwarmItem's group buy. The texts must match the client's money format: "¥" and two
// decimals.
constexpr PagePrice kPagePrices[] = {
    {"1000001406", "家居2号", "880003", "70003", "50016348", "¥23.92", "¥29.90"},
    {"1000001554", "家居6号", "880003", "70003", "50016348", "¥55.20", "¥69.00"},
    {"1000001702", "家居10号", "880003", "70003", "50016348", "¥35.40", "¥59.00"},
    {"1000001480", "家居4号", "880003", "70003", "50016348", "¥23.40", "¥39.00"},
    {"1000001258", "手机数码10号", "880002", "70002", "1512", "¥23.40", "¥39.00"},
    {"1000000148", "女装4号", "880001", "70001", "50010850", "¥11.94", "¥19.90"},
    {"1000000370", "女装10号", "880001", "70001", "50010850", "¥76.80", "¥128.00"},
};

// The items of a list answer as the result lists read them.
std::vector<std::shared_ptr<QDWapItem>> wapItemsOf(const Value& items) {
    // A non-array answer yields an empty list. Entries that do not read as QDWapItem are dropped,
    // so the lookup below then fails on the missing item.
    std::vector<std::shared_ptr<QDWapItem>> out;
    if (items.isArray())
        for (auto& entry : *items.arrayPtr())
            if (auto item = entry.objectAs<QDWapItem>()) out.push_back(item);
    return out;
}

// The list's row (grid: tile) of the item shows the page's price, and strikes through the
// page's struck price or nothing.
void expectListedAtThePagesPrice(const std::vector<std::shared_ptr<QDWapItem>>& items, const PagePrice& priced,
                                 bool grid, const std::string& list) {
    // Matched by the num_iid text; items without one are skipped.
    auto at = std::find_if(items.begin(), items.end(), [&](const auto& item) {
        return item && item->num_iid() && item->num_iid()->stringValue() == priced.item;
    });
    // An ASSERT inside a void helper returns from the helper only. The calling row carries on with
    // its next item.
    ASSERT_NE(at, items.end()) << list << " lists " << priced.title;
    // Renders the texts that a list cell would show; grid = true renders a tile instead of a row.
    const auto shown = QDItemListCellSupport::priceTextsOfItem(**at, grid);
    EXPECT_EQ(shown.price, priced.selling) << list << ", " << priced.title << (grid ? " (grid)" : "");
    // A row that strikes no price passes. One that strikes a price must strike the page's struck
    // price, for example "¥29.90" for the first entry of kPagePrices.
    if (!shown.struckPrice.empty())
        EXPECT_EQ(shown.struckPrice, priced.struck) << list << ", " << priced.title << (grid ? " (grid)" : "");
}

// The JSON of the page document's row that names the title ("" when none does).
std::string pageRowNaming(const std::string& document, const std::string& title) {
    auto parsed = JSON::parse(document);
    std::string found;
    // Walks dictionaries and arrays recursively. A dictionary counts when it holds a "QDTableRow"
    // dictionary and its serialized JSON contains the title. The walk goes on into children after
    // a match, so a later or nested match replaces an earlier one; an unparsable document leaves
    // "".
    std::function<void(const Value&)> walk = [&](const Value& value) {
        if (value.isDictionary()) {
            if (value["QDTableRow"].isDictionary() && JSON::write(value).find(title) != std::string::npos)
                found = JSON::write(value);
            for (const auto& [key, child] : *value.dictionaryPtr()) walk(child);
        } else if (value.isArray()) {
            for (const auto& child : *value.arrayPtr()) walk(child);
        }
    };
    if (parsed) walk(parsed.value());
    return found;
}

// A page document as the client's page kit builds it (nullptr when it is none).
std::shared_ptr<QDPageTable> builtPageTable(const std::string& document) {
    auto parsed = JSON::parse(document);
    // Returns nullptr for a document that does not parse or is not an object at its top. It also
    // returns nullptr when the page kit builds something other than a QDPageTable.
    if (!parsed || !parsed->isDictionary()) return nullptr;
    return std::dynamic_pointer_cast<QDPageTable>(NSDictionaryPageView::toObject(*parsed->dictionaryPtr()));
}

// `request` names the row and becomes its test name. `check` runs inside a freshly set-up fixture.
struct ContractRow {
    const char* request;
    std::function<void(MarketplaceContract&)> check;
};

// gtest accepts only letters, digits and underscores in parameter names. Every other byte becomes
// '_', including each byte of UTF-8 text and each blank; for example, "/sug" becomes "_sug". The
// names must still differ within one instantiation.
std::string contractRowName(const ::testing::TestParamInfo<ContractRow>& info) {
    std::string name;
    for (char c : std::string(info.param.request)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

const ContractRow kContractRows[] = {
    {"com.quenda.favorite.api.addCollect / getCollects / deleteCollect",
     [](MarketplaceContract& t) {
         // In the fresh home the favourites start empty, so the sets below hold exactly what this
         // row adds.
         t.logIn();
         auto add = std::make_shared<QDFavoriteAddItemModel>();
         ASSERT_TRUE(t.load(add, [&] { add->addFavoriteItemType(kContractItem, "1"); }));
         ASSERT_TRUE(t.load(add, [&] { add->addFavoriteItemType(kContractShop, "0"); }));
         // A collect id joins the id and its kind, so the item's id is kContractItem + "1" and the
         // shop's is kContractShop + "0". Each list holds only its own kind.
         EXPECT_EQ(t.favourites("1"), std::set<std::string>{std::string(kContractItem) + "1"});
         EXPECT_EQ(t.favourites("0"), std::set<std::string>{std::string(kContractShop) + "0"}) << "shops apart from items";

         auto shops = std::make_shared<QDFavoriteItemListModel>("0");
         ASSERT_TRUE(t.load(shops));
         // at(0) throws on an empty list, and gtest reports the exception as a failure of the row.
         auto shop = shops->favoriteItemList().at(0)->shopItem();
         ASSERT_TRUE(shop);
         EXPECT_EQ(shop->title, kContractSellerNick);
         EXPECT_EQ(shop->nick, kContractSellerNick);
         // The shop's credit grade as the favourite reads it; a grade of zero would show no credit
         // at all.
         EXPECT_GT(shop->sellerGrade(), 0u);

         auto items = std::make_shared<QDFavoriteItemListModel>("1");
         ASSERT_TRUE(t.load(items));
         auto item = items->favoriteItemList().at(0);
         EXPECT_EQ(item->title(), kContractItemTitle);
         EXPECT_EQ(item->price(), "59.00");
         EXPECT_EQ(item->ownernick, kContractSellerNick);
         EXPECT_EQ(item->ownerNumid, kContractSeller);

         auto remove = std::make_shared<QDFavoriteDeleteItemModel>();
         // The delete uses the collect id with its kind suffix, as the list names it. The shop
         // favourite must survive the item's deletion.
         ASSERT_TRUE(t.load(remove, [&] { remove->deleteFavoriteItemType(std::string(kContractItem) + "1", "1"); }));
         EXPECT_TRUE(t.favourites("1").empty()) << "a deleted favourite stays away";
         EXPECT_EQ(t.favourites("0").size(), 1u);
     }},
    {"kapi.common.uploadResourceConfig (the usage traces: a multipart POST with the package as its file)",
     [](MarketplaceContract& t) {
         // Two events are recorded so that the package the upload sends is not empty.
         QDUserTrack::addTraceRecordEventId("SYSTEM", QDUserTrack::kEventLaunched);
         QDUserTrack::addTraceRecordEventId("SYSTEM", QDUserTrack::kEventBecameActive);
         QDUserTrack::uploadTracePackage();
         // Waits on the client's in-flight flag, because the upload reports through no model
         // delegate.
         ASSERT_TRUE(t.main->runUntil([] { return !QDUserTrack::uploadInFlight(); }, 10)) << "no answer";
         // Taken: the client lets the uploaded package go (a refusal other than "FAIL" keeps it for
         // another upload, which would be refused again).
         std::error_code error;
         // The error_code overload reports a missing file through `error` instead of throwing. A
         // size of 0 means the client emptied the package after the server took it.
         const auto left = std::filesystem::file_size(t.home.path() + "/Library/" + QDUserTrack::kTraceFileName, error);
         EXPECT_FALSE(error) << error.message();
         EXPECT_EQ(left, 0u) << "the upload was refused";
         // An empty list also shows that the multipart POST reached a handler the marketplace
         // knows.
         EXPECT_TRUE(t.market->unknownRequests().empty());
     }},
    {"kapi.favorite.checkUserCollect",
     [](MarketplaceContract& t) {
         // Checked before the favourite, the heart is empty; after it, filled. Each check reloads
         // the same model.
         t.logIn();
         auto item = std::make_shared<QDItemCollectionCheckModel>();
         ASSERT_TRUE(t.load(item, [&] { item->checkoutItemIsCollected(kContractItem); }));
         EXPECT_FALSE(item->isCollected());
         auto add = std::make_shared<QDFavoriteAddItemModel>();
         ASSERT_TRUE(t.load(add, [&] { add->addFavoriteItemType(kContractItem, "1"); }));
         ASSERT_TRUE(t.load(item, [&] { item->checkoutItemIsCollected(kContractItem); }));
         EXPECT_TRUE(item->isCollected()) << "the heart fills";
         // The item's page counts the favourite (收藏人气).
         auto detail = std::make_shared<QDKapiItemDetailModel>(std::string(kContractItem));
         ASSERT_TRUE(t.load(detail));
         ASSERT_TRUE(detail->item);
         // The count is "1" because the fresh home holds only this row's favourite.
         EXPECT_EQ(detail->item->favcount, "1");
         auto shop = std::make_shared<QDShopCollectionCheckModel>();
         // The shop of the favourited item must still report no favourite, so item favourites and
         // shop favourites stay apart.
         ASSERT_TRUE(t.load(shop, [&] { shop->checkoutShopIsCollected(kContractShop); }));
         EXPECT_FALSE(shop->isCollected()) << "the item's favourite is not its shop's";
     }},
    {"com.quenda.search.api.getShopList",
     [](MarketplaceContract& t) {
         auto model = std::make_shared<QDXShopSearchModel>();
         // "小铺" is part of the seller's nick, and exactly one shop of the catalogue matches it.
         model->searchRequest()->setQ(std::string("小铺"));
         ASSERT_TRUE(t.load(model));
         EXPECT_EQ(model->totalCount(), 1);
         ASSERT_EQ(model->shopList().size(), 1u);
         auto shop = model->shopList()[0];
         EXPECT_EQ(shop->title, kContractSellerNick);
         EXPECT_EQ(shop->sellerId, kContractSeller);
         ASSERT_TRUE(shop->sid);
         EXPECT_EQ(shop->sid->stringValue(), kContractShop);
         EXPECT_EQ(shop->location, "浙江 杭州");
         EXPECT_GT(shop->sellerGrade(), 0u);
         // The row's picture, at the address the shop row asks (its size suffix), is the shop's badge.
         auto row = HTTPRequest::requestWithURL(NSURL::URLWithString(shop->pic_path().value_or("") + "_160x160.jpg"));
         // Both picture requests run synchronously, so no run loop is needed before their bytes
         // are compared below.
         row->startSynchronous();
         EXPECT_EQ(row->responseStatusCode(), 200);
         // The expected picture: the shop's badge on the pictures host, with the same size suffix.
         auto badge = HTTPRequest::requestWithURL(NSURL::URLWithString(
             t.market->origin(LocalMarketplace::Host::Pictures) + "/shop/70001.png_160x160.jpg"));
         badge->startSynchronous();
         EXPECT_EQ(badge->responseStatusCode(), 200);
         EXPECT_FALSE(row->responseData().empty());
         // Byte-for-byte equality of the two responses. It shows that the row's picture is the
         // shop's own badge rather than some other picture.
         EXPECT_TRUE(row->responseData() == badge->responseData())
             << "the shop row shows " << shop->pic_path().value_or("") << ", not the shop's badge";
     }},
    {"kapi.wdetail.getItemRates",
     [](MarketplaceContract& t) {
         auto model = std::make_shared<QDItemRateListModel>(std::string(kContractItem));
         // The first load asks page one. loadMore(0, true) then appends page two, so itemRates
         // holds both pages.
         ASSERT_TRUE(t.load(model));
         ASSERT_TRUE(t.load(model, [&] { model->loadMore(0, true); }));
         EXPECT_EQ(model->totalCount(), 173);
         // The good, normal and bad counts add up to the total: 173 in all.
         EXPECT_EQ(model->goodCount() + model->normalCount() + model->badCount(), 173);
         ASSERT_EQ(model->itemRates().size(), 40u) << "two pages of twenty";
         std::set<std::string> buyers;
         for (auto& rate : model->itemRates()) {
             EXPECT_FALSE(rate->feedback.value_or("").empty());
             EXPECT_EQ(rate->feedbackDate.value_or("").size(), 19u) << "a date and time";
             buyers.insert(rate->userNick.value_or(""));
         }
         // Forty distinct nicks over two pages of twenty: no buyer repeats, so page two is not
         // page one again.
         EXPECT_EQ(buyers.size(), 40u) << "each page its own buyers";

         // rateType "-1" is the 差评 filter. The reload starts again from page one with it.
         model->setParams(Dictionary{{"rateType", Value("-1")}});
         ASSERT_TRUE(t.load(model));
         EXPECT_EQ(model->totalCount(), model->badCount());
         ASSERT_FALSE(model->itemRates().empty());
         for (auto& rate : model->itemRates()) EXPECT_EQ(rate->rateType, "-1") << "差评 lists bad rates only";

         // An item without a bad rate answers "NO_RATES" under 差评, which the list shows as "暂无差评".
         auto few = std::make_shared<QDItemRateListModel>(std::string("1000000777"));
         // The recorder is added by hand, because load would count the expected NO_RATES error as
         // a failure.
         few->setParams(Dictionary{{"rateType", Value("-1")}});
         auto recorder = std::make_shared<ModelEventRecorder>();
         few->addDelegate(recorder);
         few->loadMore(0, false);
         EXPECT_TRUE(t.main->runUntil([&] { return recorder->ended(0); }, 10)) << "no answer";
         few->removeDelegate(recorder.get());
         ASSERT_EQ(recorder->errors.size(), 1u);
         auto noRates = std::dynamic_pointer_cast<QDErrorResponse>(recorder->errors[0]);
         ASSERT_TRUE(noRates);
         EXPECT_EQ(noRates->code(), "NO_RATES");
         // Empty parameters drop the filter, and the same item then lists its three rates.
         few->setParams(Dictionary{});
         ASSERT_TRUE(t.load(few)) << "its rates of every type still list";
         EXPECT_EQ(few->itemRates().size(), 3u);
     }},
    {"kapi.shop.getSellerRate",
     [](MarketplaceContract& t) {
         auto model = std::make_shared<QDShopRateModel>(std::string(kContractSeller));
         ASSERT_TRUE(t.load(model));
         auto rates = model->currentRateList();
         ASSERT_TRUE(rates);
         // The tab's first rate must name its content, its date and the title of the item it
         // rates.
         ASSERT_FALSE(rates->empty()) << "the shop's rating tab lists rates";
         EXPECT_FALSE(rates->at(0)->rateContent.value_or("").empty());
         EXPECT_FALSE(rates->at(0)->rateDate.value_or("").empty());
         EXPECT_FALSE(rates->at(0)->auctionTitle.value_or("").empty());
         // The total over all kinds of rate; it must be above zero because the list is not empty.
         EXPECT_GT(model->totalForType(QDShopRateModel::kAllRates).intValue(), 0);
     }},
    {"kapi.shop.getWapShopInfo",
     [](MarketplaceContract& t) {
         auto model = std::make_shared<QDShopInfoModel>(std::string(kContractSeller));
         // The nick is set before the load, beside the seller id the model was built with.
         model->setSellerNick(std::string(kContractSellerNick));
         ASSERT_TRUE(t.load(model));
         auto info = model->shopInfo();
         ASSERT_TRUE(info);
         EXPECT_EQ(info->shopId, kContractShop);
         EXPECT_EQ(info->title, kContractSellerNick);
         EXPECT_EQ(info->prov, "浙江");
         EXPECT_FALSE(info->starts.value_or("").empty());
         ASSERT_TRUE(info->shopDSRScore);
         EXPECT_FALSE(info->shopDSRScore->merchandisScore.value_or("").empty());
         // The card's 好评 line: the share of the seller's rates that are good.
         const std::string good = info->shopDSRScore->sellerGoodPercent.value_or("");
         ASSERT_FALSE(good.empty());
         EXPECT_EQ(good.back(), '%');
         // std::stod reads the leading number and stops at the "%". For example, "98.5%" gives
         // 98.5, which must lie in (0, 100].
         EXPECT_GT(std::stod(good), 0);
         EXPECT_LE(std::stod(good), 100);
     }},
    {"kapi.wdetail.getItemDetail (a promotion)",
     [](MarketplaceContract& t) {
         auto detail = std::make_shared<QDKapiItemDetailModel>(std::string(kContractPromotionItem));
         ASSERT_TRUE(t.load(detail));
         // The line joins the promotion's name and its offer with ": ".
         EXPECT_EQ(detail->promotionInfo(), "限时折扣: 限时8折") << "the page's promotion line names the offer";
     }},
    {"com.quenda.search.api.getCatInfoInShop",
     [](MarketplaceContract& t) {
         auto model = std::make_shared<QDShopCateModel>(std::string(kContractSnackSeller));
         ASSERT_TRUE(t.load(model));
         // The snack seller's tree holds exactly one category, its own. The row's name and id must
         // be filled.
         ASSERT_EQ(model->shopCatArray().size(), 1u) << "a snack shop's tree holds its own category";
         EXPECT_EQ(model->shopCatArray()[0]->name, "零食");
         EXPECT_TRUE(model->shopCatArray()[0]->catId);
     }},
    {"com.quenda.search.api.getShopItemByCatId",
     [](MarketplaceContract& t) {
         auto model = std::make_shared<QDKapiShopItemListModel>(std::string(kContractSeller));
         ASSERT_TRUE(t.load(model));
         ASSERT_FALSE(model->itemList().empty());
         std::set<std::string> pictures;
         for (auto& item : model->itemList()) {
             EXPECT_FALSE(item->title().value_or("").empty());
             // A missing price reads as "0" and so fails. A price that is not a number makes stod
             // throw, which gtest also reports as a failure.
             EXPECT_GT(std::stod(item->price().value_or("0")), 0) << "a price beside the ¥";
             pictures.insert(item->pic_url().value_or(""));
         }
         // One picture per row: a shared or repeated picture collapses in the set, and the two
         // counts then differ.
         EXPECT_EQ(pictures.size(), model->itemList().size()) << "each row its own picture";
         EXPECT_EQ(model->shopTitle(), kContractSellerNick);
     }},
    {"/search.htm",
     [](MarketplaceContract& t) {
         auto search = std::make_shared<KAPISearchRequest>();
         search->setKeyword(std::string("女装"));
         Value answer = t.send(search);
         // More than one result is required, so the distinct-picture check below means something.
         ASSERT_GT(answer["items"].count(), 1u);
         std::set<std::string> pictures;
         for (auto& entry : *answer["items"].arrayPtr()) {
             auto item = entry.objectAs<QDWapItem>();
             ASSERT_TRUE(item);
             pictures.insert(item->pic_url().value_or(""));
             // Only the contract item has a known postage, ¥6.00, to compare.
             if (item->num_iid() && item->num_iid()->stringValue() == kContractItem)
                 EXPECT_EQ(item->post_fee(), "6.00") << "the row shows the postage";
         }
         EXPECT_EQ(pictures.size(), answer["items"].count()) << "every result its own picture";
         // No result may have an empty picture.
         EXPECT_EQ(pictures.count(""), 0u);
     }},
    {"kapi.wdetail.getItemDetail (the prices every listing names)",
     [](MarketplaceContract& t) {
         for (const auto& priced : kPagePrices) {
             auto detail = std::make_shared<QDKapiItemDetailModel>(std::string(priced.item));
             ASSERT_TRUE(t.load(detail)) << priced.title;
             // The page's selling price is its promotion price, and its struck price is the lower
             // end of its price range.
             EXPECT_EQ(detail->promotionPrice(), priced.selling) << priced.title;
             const std::string range = detail->itemPriceRange().value_or("");
             // Keeps the text before the first '~' of the range; for example, "¥29.90~¥39.90"
             // gives "¥29.90". A range without '~' is kept whole, because find yields npos.
             EXPECT_EQ(range.substr(0, range.find('~')), priced.struck) << priced.title;
         }
     }},
    {"/search.htm (the page's prices)",
     [](MarketplaceContract& t) {
         for (const auto& priced : kPagePrices) {
             auto search = std::make_shared<KAPISearchRequest>();
             search->setKeyword(std::string(priced.title));
             const auto items = wapItemsOf(t.send(search)["items"]);
             // The same items are checked as a list row and as a grid tile, since the two may
             // render different texts.
             expectListedAtThePagesPrice(items, priced, false, "the search list");
             expectListedAtThePagesPrice(items, priced, true, "the search list");
         }
     }},
    {"quenda.items.search (the page's prices)",
     [](MarketplaceContract& t) {
         for (const auto& priced : kPagePrices) {
             auto search = std::make_shared<VOXSearchRequest>();
             search->setKeyword(std::string(priced.title));
             // The open-platform search is checked as list rows only.
             expectListedAtThePagesPrice(wapItemsOf(t.send(search)["items"]), priced, false, "the open search");
         }
     }},
    {"com.quenda.search.api.getShopItemList (the page's prices)",
     [](MarketplaceContract& t) {
         for (const auto& priced : kPagePrices) {
             // The shop's grid, and the search inside the shop.
             auto shop = std::make_shared<QDKapiShopItemListModel>(std::string(priced.seller));
             // First the seller's whole listing, as grid and as list, then a search for the title
             // inside the shop, as tiles.
             ASSERT_TRUE(t.load(shop));
             expectListedAtThePagesPrice(shop->itemList(), priced, true, "the shop's grid");
             expectListedAtThePagesPrice(shop->itemList(), priced, false, "the shop's list");
             auto search = std::make_shared<QDKapiShopItemListModel>(std::string(priced.seller));
             search->searchRequest()->setKeyword(std::string(priced.title));
             ASSERT_TRUE(t.load(search));
             expectListedAtThePagesPrice(search->itemList(), priced, true, "the search in the shop");
         }
     }},
    {"com.quenda.search.api.getShopItemByCatId (the page's prices)",
     [](MarketplaceContract& t) {
         for (const auto& priced : kPagePrices) {
             // Asks the item's seller category directly, with forty items to a page. Only the
             // first page is read, so the item must be on it.
             auto request = std::make_shared<KAPIShopItemsRequest>();
             request->setShopOwnerUserId(std::string(priced.seller));
             request->setCategoryId(std::string(priced.cid));
             request->setPageSize(40);
             expectListedAtThePagesPrice(wapItemsOf(t.send(request)["items"]), priced, true, "the shop's category");
         }
     }},
    {"com.quenda.favorite.api.getCollects (the page's prices)",
     [](MarketplaceContract& t) {
         t.logIn();
         for (const auto& priced : kPagePrices) {
             auto add = std::make_shared<QDFavoriteAddItemModel>();
             // All seven favourites are added first, so that one list load must carry every item.
             ASSERT_TRUE(t.load(add, [&] { add->addFavoriteItemType(priced.item, "1"); }));
         }
         auto list = std::make_shared<QDFavoriteItemListModel>("1");
         ASSERT_TRUE(t.load(list));
         for (const auto& priced : kPagePrices) {
             auto at = std::find_if(list->favoriteItemList().begin(), list->favoriteItemList().end(),
                                    [&](const auto& entry) { return entry->collectInfoId == std::string(priced.item) + "1"; });
             ASSERT_NE(at, list->favoriteItemList().end()) << priced.title;
             // 宝贝收藏 shows the entry's one price.
             EXPECT_EQ("¥" + (*at)->price().value_or(""), priced.selling) << priced.title;
         }
     }},
    {"quenda.bee.todayitems.get (the page's prices)",
     [](MarketplaceContract& t) {
         // The group-buy cards are fetched once and searched for each item.
         Value cards = t.send(VOXRequest::requestWithMethod("quenda.bee.todayitems.get"))["item_list"]["item_data"];
         for (const auto& priced : kPagePrices) {
             auto swarm = std::make_shared<QDKapiItemDetailModel>(std::string(priced.item));
             ASSERT_TRUE(t.load(swarm));
             std::shared_ptr<QDSwarmItem> card;
             for (size_t i = 0; i < cards.count(); ++i)
                 if (auto read = QDModel::modelWithJSON<QDSwarmItem>(cards[i]);
                     read && read->item_id && read->item_id->stringValue() == priced.item)
                     card = read;
             // An item has a card exactly when its page carries group-buy info, so the card list
             // and the item pages agree on which items are group buys.
             EXPECT_EQ(bool(card), bool(swarm->swarmItemInfo)) << "the group buys list " << priced.title;
             if (!card) continue;
             // Card prices are in hundredths. For example, an activity_price of 1194 divided by
             // 100 gives 11.94, written "¥11.94" for 1000000148.
             EXPECT_EQ("¥" + QDDataItem::moneyString(card->activity_price / 100.0), priced.selling) << priced.title;
             EXPECT_EQ("¥" + QDDataItem::moneyString(card->original_price / 100.0), priced.struck) << priced.title;
         }
     }},
    {"/go/rgn/quenda4ipad/home10.php, category.php, /album/items.json (the page's prices)",
     [](MarketplaceContract& t) {
         // The web host and the ipad pages' base path. home.php is fetched once and serves every
         // item below.
         const std::string web = t.market->origin(LocalMarketplace::Host::Web);
         const std::string pages = web + "/go/rgn/quenda4ipad/";
         const std::string home = marketplace_test::exchange(pages + "home.php")->responseString().value_or("");
         for (const auto& priced : kPagePrices) {
             // The album query is a JSON object (category, empty shop, order "1"). It is
             // percent-escaped so that it travels as one query value.
             const std::string album = NSString::stringByAddingPercentEscapes(
                 JSON::write(Value::dictionary({{"cid", Value(priced.cid)}, {"shop", Value("")}, {"order", Value("1")}})),
                 NSUTF8StringEncoding, NSString::kURLReservedCharacters);
             // Its category, its brand's page and the category's album list it at the page's price.
             for (const std::string& url : {pages + "category.php?cid=" + priced.cid,
                                            pages + "category.php?cid=&shop=" + priced.shop,
                                            web + "/album/items.json?data=" + album}) {
                 // Each page must have a row naming the title, and that row must carry the selling
                 // price and not the struck one: a listing shows one price.
                 const std::string row =
                     pageRowNaming(marketplace_test::exchange(url)->responseString().value_or(""), priced.title);
                 ASSERT_FALSE(row.empty()) << url << " lists " << priced.title;
                 EXPECT_NE(row.find(priced.selling), std::string::npos) << row;
                 EXPECT_EQ(row.find(priced.struck), std::string::npos) << row;
             }
             // The home page's sections, where they list it.
             const std::string row = pageRowNaming(home, priced.title);
             // The home page features only some items, so a missing row there is skipped rather
             // than failed.
             if (row.empty()) continue;
             EXPECT_NE(row.find(priced.selling), std::string::npos) << row;
             EXPECT_EQ(row.find(priced.struck), std::string::npos) << row;
         }
     }},
    {"/go/rgn/quenda4ipad/category.php (the site's own ids: every row of the built-in home and featured categories)",
     [](MarketplaceContract& t) {
         // The documents as a screen seeds them after a failed load: the deployment's hosts in place.
         size_t followed = 0;
         for (const char* document : {"home.json", "featured_categories.json"}) {
             // Each built-in document is read from the resources directory, at most 4 MiB (4 <<
             // 20).
             auto bytes = AtomicFile::read(ApplicationEnvironment::resourcesDirectory() + "/" + document, size_t(4) << 20);
             ASSERT_TRUE(bytes) << document;
             // The host placeholders are filled as the screen fills them, before the page kit
             // builds the table.
             auto page = builtPageTable(Configuration::withConfiguredHosts(std::string(bytes->begin(), bytes->end())));
             ASSERT_TRUE(page) << document;
             std::vector<std::shared_ptr<QDTableRow>> rows;
             for (const auto& section : page->sections())
                 for (const auto& row : section->rows()) {
                     rows.push_back(row);
                     // A featured category row carries subrows, and these are followed as well.
                     if (auto category = std::dynamic_pointer_cast<QDXFeaturedCategoryRow>(row))
                         rows.insert(rows.end(), category->subrows().begin(), category->subrows().end());
                 }
             for (const auto& row : rows) {
                 auto url = NSURL::URLWithString(row->url().value_or(""));
                 // Rows whose address is not a tablepage address are not followed.
                 if (!url || url->scheme() != "tablepage") continue;
                 // The row opens the page as the client does: its address over HTTP.
                 auto pageURL = NSURLQDXAdditions::changeSchemeWith(*url, "http");
                 ASSERT_TRUE(pageURL);
                 // Counted before the page loads, so a page that then fails still counts toward
                 // the total checked at the end.
                 ++followed;
                 auto shown = builtPageTable(marketplace_test::exchange(pageURL->absoluteString())->responseString().value_or(""));
                 ASSERT_TRUE(shown) << pageURL->absoluteString();
                 // A page that shows nothing would open an empty screen.
                 EXPECT_FALSE(shown->showsNothing()) << document << ": " << pageURL->absoluteString() << " lists no goods";
                 // Each row an item's page; the first opens with the item.
                 std::vector<std::string> items;
                 for (const auto& section : shown->sections())
                     for (const auto& item : section->rows()) {
                         // The row's launching URL, as a tap opens it: the item's page.
                         auto launched = QDURLAction::actionWithURLPathTargetTransitionStyleSourceView(
                                             item->url(), std::nullopt, QDTransitionStyle(-1), nullptr)
                                             ->launchingNavigationURLAction();
                         // A row whose action yields no launching URL, or a URL that is not an
                         // item page, fails with that row's url.
                         auto itemURL = launched ? launched->URL() : nullptr;
                         ASSERT_TRUE(itemURL && NSURLQDXAdditions::isItemURL(*itemURL)) << item->url().value_or("");
                         items.push_back(NSURLQDXAdditions::itemId(*itemURL).value_or(""));
                     }
                 // Pages whose rows open nothing are skipped. Otherwise the first item's page must
                 // load and carry its item.
                 if (items.empty()) continue;
                 auto detail = std::make_shared<QDKapiItemDetailModel>(items.front());
                 ASSERT_TRUE(t.load(detail)) << pageURL->absoluteString();
                 EXPECT_TRUE(detail->item) << pageURL->absoluteString();
             }
         }
         // The home document's 4 tablepage rows plus the featured document's 22, subrows included:
         // 26 in all. Any change to either document moves this count.
         EXPECT_EQ(followed, 4u + 22u) << "the home's categories and the featured ones with their subcategories";
     }},
    {"/search.htm with location and filters",
     [](MarketplaceContract& t) {
         auto located = std::make_shared<KAPISearchRequest>();
         located->setKeyword(std::string("女装"));
         located->setLocation(std::string("北京"));
         // The location filters by the shop's city, and no women's-wear result has a shop in 北京.
         EXPECT_EQ(t.send(located)["items"].count(), 0u) << "no shop is in 北京";
         located->setLocation(std::string("杭州"));
         Value hangzhou = t.send(located);
         ASSERT_GT(hangzhou["items"].count(), 0u);
         // Every result of the located search shows the Hangzhou location text.
         for (auto& entry : *hangzhou["items"].arrayPtr())
             EXPECT_EQ(entry.objectAs<QDWapItem>()->locationString(), "浙江 杭州");

         auto filtered = std::make_shared<KAPISearchRequest>();
         filtered->setKeyword(std::string("女装"));
         // Free shipping and a price window of 60 to 200 apply together, and every result must
         // satisfy both.
         filtered->setIsFreeShipping(true);
         filtered->setStartPrice(60);
         filtered->setEndPrice(200);
         Value answer = t.send(filtered);
         ASSERT_GT(answer["items"].count(), 0u);
         for (auto& entry : *answer["items"].arrayPtr()) {
             auto item = entry.objectAs<QDWapItem>();
             // The price the row shows, after its "¥".
             double price = std::stod(QDItemListCellSupport::priceTextsOfItem(*item, false).price.substr(2));
             // The price text starts with "¥", two bytes in UTF-8, so substr(2) leaves the number;
             // for example, "¥79.20" gives 79.20.
             EXPECT_TRUE(price >= 60 && price <= 200) << price;
             // A missing postage reads as "1" and so fails; a free-shipping result shows a postage
             // of 0.
             EXPECT_EQ(std::stod(item->post_fee().value_or("1")), 0) << "免运费";
         }
     }},
    {"/client/search.do",
     [](MarketplaceContract& t) {
         auto model = std::make_shared<QDKAPISmartNavigationModel>();
         model->searchRequest()->setKeyword(std::string("女装"));
         ASSERT_TRUE(t.load(model));
         // Each row of the category panel must have a name and a category id.
         ASSERT_FALSE(model->categoryList().empty());
         for (auto& category : model->categoryList()) {
             EXPECT_FALSE(category->name.value_or("").empty()) << "the category panel names its rows";
             EXPECT_FALSE(category->categoryId.value_or("").empty());
         }
     }},
    {"/json/show_buyer_list.htm",
     [](MarketplaceContract& t) {
         auto detail = std::make_shared<QDKapiItemDetailModel>(std::string(kContractItem));
         ASSERT_TRUE(t.load(detail));
         // The record model is built from the item that the detail loaded, so the detail must load
         // first.
         auto records = std::make_shared<QDItemSellRecordModel>(detail->qdWapItem());
         ASSERT_TRUE(t.load(records));
         // One page holds 15 records, and with 299 deals more remain.
         ASSERT_EQ(records->sellRecordList().size(), 15u);
         EXPECT_TRUE(records->hasMoreData()) << "299 deals";
         auto first = records->sellRecordList()[0];
         EXPECT_FALSE(first->buyer.value_or("").empty());
         EXPECT_EQ(first->price, "59.00");
         EXPECT_EQ(first->quantity, "1");
         // 19 characters: a date and a time with seconds.
         EXPECT_EQ(first->time.value_or("").size(), 19u);
         EXPECT_FALSE(first->skuInfo.value_or("").empty());
     }},
    {"kapi.wdetail.getItemDetail (group buy)",
     [](MarketplaceContract& t) {
         auto detail = std::make_shared<QDKapiItemDetailModel>(std::string(kContractSwarmItem));
         ASSERT_TRUE(t.load(detail));
         ASSERT_TRUE(detail->swarmItemInfo);
         // The times come in milliseconds and are divided by 1000. 7 × 86400 = 604800 seconds,
         // with 120 seconds of slack for the time the row takes.
         const double now = VOX::timestamp().timeIntervalSince1970;
         const double end = std::stod(detail->swarmItemInfo->onlineEndTime.value_or("0")) / 1000;
         const double start = std::stod(detail->swarmItemInfo->onlineStartTime.value_or("0")) / 1000;
         EXPECT_NEAR(end - now, 7 * 86400, 120) << "seven days left, in milliseconds";
         EXPECT_LT(start, now);

         // The group-buying card strikes through the price the item's page shows.
         auto request = VOXRequest::requestWithMethod(QDSwarmItemsForIdsModel::kMethod);
         // The card model's method asked for just the group-buy item, which yields one card.
         request->addParam(Value(std::string(kContractSwarmItem)), "ids");
         Value cards = t.send(request)["item_list"]["item_data"];
         ASSERT_EQ(cards.count(), 1u);
         auto card = QDModel::modelWithJSON<QDSwarmItem>(cards[0]);
         ASSERT_TRUE(card);
         // The card's struck price equals the lower end of the page's range, and its group price
         // equals the page's promotion price. Both card prices are read in hundredths.
         EXPECT_EQ("¥" + QDDataItem::moneyString(card->original_price / 100.0),
                   detail->itemPriceRange().value_or("").substr(0, detail->itemPriceRange().value_or("").find('~')));
         EXPECT_EQ(detail->promotionPrice(), "¥" + QDDataItem::moneyString(card->activity_price / 100.0));
     }},
    {"quenda.bee.group.join, then the order form and the order with its key",
     [](MarketplaceContract& t) {
         t.logIn();
         // The address is kept before the join so that the order below has one to go to.
         auto address = t.market->keepAddress(kContractBuyer, "王小明", "文三路 90 号");
         ASSERT_TRUE(address);
         auto joined = contractJoin(t, kContractSwarmItem);
         ASSERT_TRUE(joined);
         // kJoinedCode is the code on which the page goes on to the buy.
         EXPECT_EQ(joined->result_code, QDText(QDXItemDetailViewController::kJoinedCode)) << "the page goes on to buy";
         auto promotion = joined->itemPromotionObject();
         ASSERT_TRUE(promotion && promotion->hasSwarmsalePromotion()) << "the key the buy panel passes on";
         // The key handed from the join's promotion to the order form and to the order; "" when
         // there is none.
         const std::string key = promotion->swarm_prom()->swarmKey.value_or("");

         // The order form asked with the key ("tgKey") prices the pieces at the group buy's price.
         auto info = QDCreateTradeInfo::initWithAuctionIdAndQuantityAndSelectedSkuIdAndServiceIdAndActivityIdAndtgKeyAndExtraProperty(
             std::string(kContractSwarmItem), 2, std::string(kContractSwarmSku), std::nullopt, std::nullopt, std::nullopt,
             {{"swarmKey", key}});
         // Two pieces of the SKU, with the key passed as the extra "swarmKey" property.
         auto form = std::make_shared<QDXOrderConfirmModel>(info);
         ASSERT_TRUE(t.load(form));
         ASSERT_TRUE(form->createTradeData() && form->createTradeData()->itemInfo);
         // promPrice 23.88 = 2 × 11.94, and the struck price 39.80 = 2 × 19.90.
         EXPECT_EQ(form->createTradeData()->itemInfo->promPrice, "23.88") << "two pieces at ¥11.94";
         EXPECT_EQ(form->createTradeData()->itemInfo->price, "39.80") << "struck: two at ¥19.90";

         // The order submitted with the key ("swarmKey") costs what the form showed.
         auto order = KAPIRequest::requestWithMethod("kapi.trade.createTradeOrder");
         for (const auto& [name, value] : std::initializer_list<std::pair<const char*, std::string>>{
                  {"itemId", kContractSwarmItem}, {"skuId", kContractSwarmSku}, {"quantity", "2"},
                  {"addressId", *address}, {"swarmKey", key}})
             order->addParam(Value(value), name);
         // The pay number, used below to pay the trade at the web cashier.
         const std::string payNumber = t.send(order)["coinwellOrderId"].asString().value_or("");
         ASSERT_FALSE(payNumber.empty());
         Value waiting = contractTrades(t, "WAIT_BUYER_PAY");
         ASSERT_EQ(waiting.count(), 1u);
         // The unpaid trade's total is the group price of two pieces, the amount the form showed.
         EXPECT_EQ(waiting[0]["total_fee"].asString(), std::optional<std::string>("23.88"));

         // Joining again while that order waits: "ORDER_MADE" with the time it must be paid by,
         // which the page turns into its message.
         auto unpaid = contractJoin(t, kContractSwarmItem);
         ASSERT_TRUE(unpaid);
         EXPECT_EQ(unpaid->result_code, QDText("ORDER_MADE"));
         // The message carries the pay-by time in milliseconds. It must lie about 30 × 60 = 1800
         // seconds ahead, within 120.
         const double payBy = std::stod(unpaid->message.value_or("0")) / 1000;
         EXPECT_NEAR(payBy - VOX::timestamp().timeIntervalSince1970, 30 * 60, 120) << "half an hour to pay";
         // rfind(prefix, 0) == 0 tests that the text begins with the prefix.
         EXPECT_EQ(QDXItemDetailViewController::joinResultText(*unpaid).rfind("您已下单，但未付款，请在", 0), 0u);

         // Paid, the buyer has bought the two pieces a buyer may: "ORDER_PAID".
         auto paid = HTTPRequest::requestWithURL(
             NSURL::URLWithString(t.market->origin(LocalMarketplace::Host::Web) + "/w/pay_submit.do"));
         // The pay form names the pay number and the current session id. Paying moves the trade
         // out of WAIT_BUYER_PAY.
         const std::string payForm = "trade_nos=" + payNumber + "&s_id=" + VOX::wapSID();
         paid->setRequestMethod("POST");
         paid->addRequestHeaderValue("Content-Type", "application/x-www-form-urlencoded");
         paid->setPostBody(Bytes(payForm.begin(), payForm.end()));
         paid->startSynchronous();
         ASSERT_EQ(contractTrades(t, "WAIT_BUYER_PAY").count(), 0u);
         // With two pieces bought and two allowed per buyer, a further join answers ORDER_PAID.
         auto bought = contractJoin(t, kContractSwarmItem);
         ASSERT_TRUE(bought);
         EXPECT_EQ(bought->result_code, QDText("ORDER_PAID"));
         EXPECT_EQ(QDXItemDetailViewController::joinResultText(*bought), "抱歉，您已经购买过这个宝贝了。");
     }},
    {"com.quenda.kapi.cart.addCart / updateCartCount: more than is left",
     [](MarketplaceContract& t) {
         t.logIn();
         // The cart takes the one piece left; a second is refused with the code the item page
         // and the cart's stepper put in their words (库存不足).
         auto add = std::make_shared<QDAuctionAddCartModel>();
         // Adds the SKU that has one piece left; the same lambda runs twice.
         auto addOne = [&] { add->addCartItemItemSKU(kContractShortItem, Value(kContractOneLeftSku)); };
         EXPECT_EQ(contractRefusal(t, add, addOne), "");
         // The second add asks for a second piece of one. It is refused with the code the screens
         // word as 库存不足.
         EXPECT_EQ(contractRefusal(t, add, addOne), QDXItemDetailTabBarController::kQuantityLackCode);
         auto cart = std::make_shared<QDCartModel>();
         ASSERT_TRUE(t.load(cart));
         ASSERT_EQ(cart->validCartItemList.size(), 1u);
         ASSERT_EQ(cart->validCartItemList[0]->items.size(), 1u);
         auto entry = cart->validCartItemList[0]->items[0];
         EXPECT_EQ(entry->quantity, QDText("1"));
         auto update = std::make_shared<QDCartUpdateItemModel>();
         // Raising the one cart line to 2 is refused with the cart's own code, and the reload
         // shows the line unchanged.
         EXPECT_EQ(contractRefusal(t, update, [&] { update->updateItemQuantity(entry, 2); }), "CART_ITEM_QUANTITY_LACK");
         ASSERT_TRUE(t.load(cart));
         EXPECT_EQ(cart->validCartItemList.at(0)->items.at(0)->quantity, QDText("1")) << "the line keeps its one";
     }},
    {"kapi.trade.queryTradeBuy / createTradeOrder, cart.buildConfirmOrderInfo / createCartOrder: more than is left",
     [](MarketplaceContract& t) {
         t.logIn();
         // The buyer's address is kept first, since the order form's load needs one.
         ASSERT_TRUE(t.market->keepAddress(kContractBuyer, "王小明", "文三路 90 号"));
         // The order form of three of the two left: its error view's title names what is left.
         auto formOf = [](const char* quantity) {
             // The form model for the two-left SKU, with the quantity passed as a number through
             // stoi.
             return std::make_shared<QDXOrderConfirmModel>(
                 QDCreateTradeInfo::initWithAuctionIdAndQuantityAndSelectedSkuIdAndServiceIdAndActivityIdAndtgKeyAndExtraProperty(
                     std::string(kContractShortItem), std::stoi(quantity), std::string(kContractTwoLeftSku), std::nullopt,
                     std::nullopt, std::nullopt, {}));
         };
         auto three = formOf("3");
         // Three asked of two left: the refusal names the item, the SKU and the two that remain.
         EXPECT_EQ(contractRefusal(t, three, [&] { three->loadMore(0, false); }),
                   "库存不足，轻薄风衣 女装7号（藏青/M）仅剩2件");
         // The form of two loads; one of them sold meanwhile, its order is refused with the words
         // the form's tip shows.
         auto two = formOf("2");
         ASSERT_TRUE(t.load(two));
         // One of the two is bought through a direct order, leaving one. The form already loaded
         // for two is now stale.
         ASSERT_TRUE(contractBuyNow(t, kContractShortItem, kContractTwoLeftSku, "1"));
         auto submit = std::make_shared<QDXOrderSubmitModel>(two);
         // The submit of the stale form is refused, naming the one piece left.
         EXPECT_EQ(contractRefusal(t, submit, [&] { submit->loadMore(0, false); }),
                   "库存不足，轻薄风衣 女装7号（藏青/M）仅剩1件");

         // The cart's order of the one piece left, built; the piece sold meanwhile: its creation is
         // refused, and so is building it again (the confirmation's overlay title).
         auto add = std::make_shared<QDAuctionAddCartModel>();
         // The one-left SKU goes into the cart. Its line's cartId is then read from the cart.
         ASSERT_EQ(contractRefusal(t, add, [&] { add->addCartItemItemSKU(kContractShortItem, Value(kContractOneLeftSku)); }), "");
         auto cart = std::make_shared<QDCartModel>();
         ASSERT_TRUE(t.load(cart));
         const std::string cartId = cart->validCartItemList.at(0)->items.at(0)->cartId.value_or("");
         auto addresses = t.market->keepAddress(kContractBuyer, "王小明", "文三路 90 号");
         ASSERT_TRUE(addresses);
         auto build = std::make_shared<QDBuildCartOrderModel>();
         auto buildIt = [&] { build->buildOrderWithCartItemIdsAddressIdCartType(cartId, *addresses, std::nullopt); };
         // Building the cart order succeeds while the piece is still in stock.
         ASSERT_EQ(contractRefusal(t, build, buildIt), "");
         // The last piece is sold directly. Both the creation from the built order and a fresh
         // build are then refused as sold out.
         ASSERT_TRUE(contractBuyNow(t, kContractShortItem, kContractOneLeftSku, "1"));
         auto create = std::make_shared<QDCreateCartOrderModel>();
         EXPECT_EQ(contractRefusal(t, create, [&] {
                       create->createOrderWithCartTypeCartItemsAddressIdOrderHiddenAttributes(
                           std::nullopt, build->cartOrderItems, *addresses, build->cartAllOrderHiddenAttributes);
                   }),
                   "库存不足，轻薄风衣 女装7号（米白/M）已售完");
         EXPECT_EQ(contractRefusal(t, build, buildIt), "库存不足，轻薄风衣 女装7号（米白/M）已售完");
     }},
    {"com.quenda.kapi.deliver.getProvince / getDivisionChild",
     [](MarketplaceContract& t) {
         auto regions = std::make_shared<QDRegionModel>();
         // Provinces first. Zhejiang's code is found by its name, then its cities are asked, then
         // the districts of its first city.
         ASSERT_TRUE(t.load(regions, [&] { regions->getAllProvince(); }));
         ASSERT_FALSE(regions->provinceArray().empty()) << "the region picker lists provinces";
         std::string zhejiang;
         for (auto& province : regions->provinceArray())
             if (province["divisionName"].stringValue() == "浙江省") zhejiang = province["divisionCode"].stringValue();
         ASSERT_FALSE(zhejiang.empty());
         ASSERT_TRUE(t.load(regions, [&] { regions->getCityWithDivisionCode(zhejiang); }));
         ASSERT_FALSE(regions->cityArray().empty());
         EXPECT_EQ(regions->cityArray()[0]["divisionName"].stringValue(), "杭州市");
         ASSERT_TRUE(t.load(regions, [&] { regions->getDistrictWithDivisionCode(regions->cityArray()[0]["divisionCode"].stringValue()); }));
         EXPECT_FALSE(regions->districtArray().empty());
     }},
    {"com.quenda.client.user.getUserInfo",
     [](MarketplaceContract& t) {
         // One order shipped, one received: the main screen's trade badges read their counts.
         ASSERT_TRUE(t.market->placeEarlierOrder(kContractBuyer, "1000000111", false));
         // Placed through the marketplace before logIn, not through the client.
         ASSERT_TRUE(t.market->placeEarlierOrder(kContractBuyer, "1000000037", true));
         t.logIn();
         auto model = std::make_shared<QDKAPIUserInfoModel>();
         ASSERT_TRUE(t.load(model));
         // The badge counts: nothing unpaid and nothing awaiting shipment, one trade to confirm
         // and one finished, matching the two orders.
         EXPECT_EQ(model->toPayBiz(), 0u);
         EXPECT_EQ(model->hasPaid(), 0u);
         EXPECT_EQ(model->toConfirmBiz(), 1u);
         EXPECT_EQ(model->successBiz(), 1u);
     }},
    {"quenda.user.get",
     [](MarketplaceContract& t) {
         t.logIn();
         auto model = std::make_shared<QDUserInfoModel>();
         // The nick is set before the load; the model asks for the user of that nick.
         model->nick = kContractBuyer;
         ASSERT_TRUE(t.load(model));
         auto user = model->userInfo();
         ASSERT_TRUE(user);
         EXPECT_EQ(user->nick, kContractBuyer);
         EXPECT_FALSE(user->avatar.value_or("").empty());
         ASSERT_TRUE(user->buyer_credit);
         // A level above 0 means the screen shows the buyer's credit.
         EXPECT_GT(user->buyer_credit->level, 0);
     }},
    {"/sug",
     [](MarketplaceContract& t) {
         auto model = std::make_shared<QDKeyWordSuggestModel>();
         // One character typed. The first suggestion's second member is its count as text, which
         // must be above zero.
         model->setKeyword("连");
         ASSERT_TRUE(t.load(model));
         ASSERT_FALSE(model->keywordResult().empty()) << "typing 连 suggests";
         EXPECT_EQ(model->keywordResult()[0].first, "连衣裙");
         EXPECT_GT(std::stoi(model->keywordResult()[0].second), 0);
     }},
    {"/go/rgn/mobile/iphone_hotsearch.html",
     [](MarketplaceContract& t) {
         // The mobile site speaks HTTPS with the certificate the written configuration names.
         auto pem = AtomicFile::read(t.market->paymentCertificatePath(), 1u << 20);
         ASSERT_TRUE(pem);
         // The certificate file was read up to 1 MiB (1u << 20). Adding it to the engine's trusted
         // certificates lets the HTTPS exchange with the mobile site succeed.
         HTTPEngine::shared().addTrustedCertificatePEM(std::string(pem->begin(), pem->end()));
         auto model = std::make_shared<QDVozSearchModel>();
         ASSERT_TRUE(t.load(model));
         ASSERT_TRUE(model->hotKeyword().isArray());
         ASSERT_GT(model->hotKeyword().count(), 0u) << "the search guide shows hot words";
         // The first hot word is 连衣裙.
         EXPECT_EQ(model->hotKeyword()[0]["key"].stringValue(), "连衣裙");
     }},
    {"kapi.ecard.charge.getChargeCatList",
     [](MarketplaceContract& t) {
         auto model = std::make_shared<QDChargeCatListModel>();
         model->setType(std::string("1"));
         // Type "1" with the face-values flag asks for the phone carriers together with their face
         // values.
         model->setHasFaceValues(std::string("1"));
         ASSERT_TRUE(t.load(model));
         // Three carriers; the first one's name and its first face value are checked below.
         ASSERT_EQ(model->catDataArray().size(), 3u) << "three carriers";
         EXPECT_EQ(model->chargeNameArray().at(0), "中国移动");
         ASSERT_FALSE(model->catDataArray()[0]->faceValues.empty()) << "top-up shows its face values";
         EXPECT_EQ(model->catDataArray()[0]->faceValues[0]->faceName, "30元");

         // The phone form offers the first carrier's face values for any number: each is sold for
         // a number of every carrier.
         t.logIn();
         for (const char* number : {"13812345678", "13012345678", "13312345678", "18912345678"})
             for (const auto& face : model->catDataArray()[0]->faceValues) {
                 // SCOPED_TRACE names the pair of number and face value in any failure; every pair
                 // must load a card.
                 SCOPED_TRACE(std::string(number) + " " + face->faceName.value_or(""));
                 auto card = std::make_shared<QDMobileEcardModel>();
                 card->setAccount(std::string(number));
                 card->setFaceVid(face->faceVID);
                 ASSERT_TRUE(t.load(card));
                 ASSERT_TRUE(card->mobileEcard());
             }
     }},
    {"kapi.ecard.charge.getMobileEcardItemInfo / com.quenda.kzr.api.charge.createOrder",
     [](MarketplaceContract& t) {
         t.logIn();
         auto card = std::make_shared<QDMobileEcardModel>();
         card->setAccount(std::string("13812345678"));
         // Face value id "100", priced 98.50. The card's name must name its carrier and carry the
         // item id that the order needs.
         card->setFaceVid(std::string("100"));
         ASSERT_TRUE(t.load(card));
         ASSERT_TRUE(card->mobileEcard());
         EXPECT_EQ(card->mobileEcard()->price, "98.50");
         EXPECT_NE(card->mobileEcard()->name.value_or("").find("移动"), std::string::npos);
         EXPECT_FALSE(card->mobileEcard()->itemId.value_or("").empty());

         auto order = std::make_shared<QDChargeCreateOrderModel>();
         order->setAccount(std::string("13812345678"));
         order->setType(std::string("1"));
         // The order uses the account, the type and the card's item id. Its trade number then
         // opens the cashier.
         order->setItemId(card->mobileEcard()->itemId);
         ASSERT_TRUE(t.load(order));
         ASSERT_FALSE(order->tradeNo().value_or("").empty());
         // The order is paid at the web cashier like any other.
         auto cashier = HTTPRequest::requestWithURL(NSURL::URLWithString(VOX::tradePayURL(*order->tradeNo())));
         cashier->startSynchronous();
         EXPECT_EQ(cashier->responseStatusCode(), 200);
         // The cashier page must show the same 98.50 the card was priced at.
         EXPECT_NE(cashier->responseString().value_or("").find("98.50"), std::string::npos);
     }},
    {"kapi.ecard.charge.getGameQQEcardItemInfo / com.quenda.kzr.api.charge.getSecSections",
     [](MarketplaceContract& t) {
         t.logIn();
         auto card = std::make_shared<QDGameQQEcardModel>();
         // Type "2", category "2001" and face value "30" ask for a game card priced 29.40, with
         // SKU info and areas.
         card->setType(std::string("2"));
         card->setChargeCatId(std::string("2001"));
         card->setFaceVid(std::string("30"));
         ASSERT_TRUE(t.load(card));
         ASSERT_TRUE(card->gameQQEcard());
         EXPECT_EQ(card->gameQQEcard()->price, "29.40");
         ASSERT_FALSE(card->gameQQEcard()->skuInfo.empty());
         ASSERT_FALSE(card->gameSection().empty()) << "a game's areas";
         auto servers = std::make_shared<QDChargeGetSecSectionsModel>();
         // The servers of the card's first area, asked with the card's brand.
         servers->setBrandId(card->gameQQEcard()->brandId);
         servers->setFirstSectionId(card->gameSection()[0]->info_id);
         ASSERT_TRUE(t.load(servers));
         ASSERT_FALSE(servers->gameSection().empty());
         EXPECT_FALSE(servers->gameSection()[0]->info_name.value_or("").empty());
     }},
    {"/api/ticket/orders",
     [](MarketplaceContract& t) {
         t.logIn();
         // Six orders through the flight module, as the order form sends them.
         for (int n = 0; n < 6; ++n)
             ASSERT_EQ(marketplace_test::flightAction(
                           300005, Value::dictionary(
                                       {{"depart_date", Value("2013-05-01")}, {"depart_flight_id", Value("HU8568-2013-05-01")},
                                        {"depart_cabin_id", Value("Y1")}, {"depart_contact_name", Value("李四")},
                                        {"depart_contact_phone", Value("13800000000")}, {"token", Value(VOX::wapSID())},
                                        {"depart_passengers", Value("张三;0;110105198001010024;1980-01-01;0")}}))
                           .first,
                       "finish")
                 << "order " << n;
         // The order list asks its first page as it opens, then the next one.
         auto list = std::dynamic_pointer_cast<QDFlightOrderViewController>(
             QDTripViewController::controllerWithClassNameFrame("QDFlightOrderViewController",
                                                                CGRectMake(0, 0, 1024, 748)));
         // The controller asks for its first page when it is created. pageIndex 2 with no load in
         // flight marks page one done.
         ASSERT_TRUE(list);
         ASSERT_TRUE(t.main->runUntil([&] { return list->pageIndex() == 2 && !list->isLoading(); }, 10));
         // Five to a page, newest first: page one holds five of the six orders, so a next page
         // exists.
         ASSERT_EQ(list->orderInfoArray().count(), 5u) << "the first page holds the newest five";
         EXPECT_TRUE(list->hasNextPage());
         const Value first = list->orderInfoArray()[0];
         EXPECT_FALSE(first["id"].description().empty());
         EXPECT_EQ(first["depart_city_name"].stringValue(), "北京");
         EXPECT_EQ(first["flight"][0]["flight_name"].stringValue(), "HU8568");
         EXPECT_EQ(first["passengers"][0]["passenger_name"].stringValue(), "张三");
         // The next page is asked by hand. pageIndex 3 marks it done, and the array then holds all
         // six orders.
         list->getOrderInfo();
         ASSERT_TRUE(t.main->runUntil([&] { return list->pageIndex() == 3 && !list->isLoading(); }, 10));
         ASSERT_EQ(list->orderInfoArray().count(), 6u) << "the second page holds the sixth";
         EXPECT_FALSE(list->hasNextPage());
         std::set<std::string> ids;
         // Ids are compared by description, so numeric ids compare as text. Six distinct ids mean
         // no order came twice across the pages.
         for (const auto& order : *list->orderInfoArray().arrayPtr()) ids.insert(order["id"].description());
         EXPECT_EQ(ids.size(), 6u) << "no order twice";
     }},
    {"/api/ticket/order/submit (the passengers' names)",
     [](MarketplaceContract& t) {
         t.logIn();
         // The session id serves as the flight API's token.
         const Value token = Value(VOX::wapSID());
         // A passenger kept by the add-passenger form's action, as the chooser lists him back.
         const Value kept = keptAdultPassenger(token, "王五", "110105198001010024");
         // A fresh home holds exactly one kept passenger after one keep.
         ASSERT_EQ(kept.count(), 1u);
         // The order form sends him (his id first) and a new passenger (her name first).
         const Value added = Value::dictionary({{"name", Value("李四")},
                                                {"certificate_type", Value("0")},
                                                {"certificate_id", Value("110105198001010040")},
                                                {"birthday", Value("1980-01-01")},
                                                {"type", Value("成人")}});
         const std::string passengers = QDFlightHelper::passengerStringFromArray(Value::array({kept[0], added}));
         // A kept passenger's entry in the passenger string starts with his id and then his name.
         // rfind(…, 0) == 0 checks that the string begins that way.
         ASSERT_EQ(passengers.rfind(textOfContract(kept[0]["id"]) + ";王五;", 0), 0u) << passengers;
         // Both passengers travel in one order.
         ASSERT_EQ(marketplace_test::flightAction(
                       300005, Value::dictionary({{"depart_date", Value("2013-05-01")},
                                                  {"depart_flight_id", Value("HU8568-2013-05-01")},
                                                  {"depart_cabin_id", Value("Y1")},
                                                  {"depart_contact_name", Value("李四")},
                                                  {"depart_contact_phone", Value("13800000000")},
                                                  {"token", token},
                                                  {"depart_passengers", Value(passengers)}}))
                       .first,
                   "finish");
         // 订单详情 of the order list's card names both, each by name.
         auto list = std::dynamic_pointer_cast<QDFlightOrderViewController>(
             QDTripViewController::controllerWithClassNameFrame("QDFlightOrderViewController", CGRectMake(0, 0, 1024, 748)));
         ASSERT_TRUE(list);
         ASSERT_TRUE(t.main->runUntil([&] { return list->pageIndex() == 2 && !list->isLoading(); }, 10));
         ASSERT_EQ(list->orderInfoArray().count(), 1u);
         const std::string detail = QDFlightOrderCell::detailTextOfOrder(list->orderInfoArray()[0]);
         // The detail text lists both names, comma-separated, after "登机人:" and before " \r\n".
         EXPECT_NE(detail.find("登机人:王五,李四 \r\n"), std::string::npos) << detail;
     }},
    {"/api/ticket/order/submit (one traveller twice)",
     [](MarketplaceContract& t) {
         t.logIn();
         const Value token = Value(VOX::wapSID());
         // A kept passenger and a new one with his certificate (a small x in hers): one traveller.
         const Value kept = keptAdultPassenger(token, "王五", "11010519800101003X");
         ASSERT_EQ(kept.count(), 1u);
         // Each call builds the passenger string from the array, as the form does, and submits one
         // order.
         auto order = [&](const Value& passengers) {
             return marketplace_test::flightAction(
                 300005, Value::dictionary({{"depart_date", Value("2013-05-01")},
                                            {"depart_flight_id", Value("HU8568-2013-05-01")},
                                            {"depart_cabin_id", Value("Y1")},
                                            {"depart_contact_name", Value("李四")},
                                            {"depart_contact_phone", Value("13800000000")},
                                            {"token", token},
                                            {"depart_passengers", Value(QDFlightHelper::passengerStringFromArray(passengers))}}));
         };
         // An adult of the given name, certificate type and number.
         auto passenger = [](const char* name, const char* type, const char* number) {
             return Value::dictionary({{"name", Value(name)}, {"certificate_type", Value(type)},
                                       {"certificate_id", Value(number)}, {"birthday", Value("1980-01-01")},
                                       {"type", Value("成人")}});
         };
         // The first pair is a kept passenger with a capital X and a new one with a small x on the
         // same number. The second pair is two identical type "1" entries. Both must be refused.
         const Value twice[] = {Value::array({kept[0], passenger("王五", "0", "11010519800101003x")}),
                                Value::array({passenger("赵六", "1", "G1234567"), passenger("赵六", "1", "G1234567")})};
         for (const Value& passengers : twice) {
             auto [ended, table] = order(passengers);
             ASSERT_EQ(ended, "failed") << passengers.description();
             // The form's alert: the message table's words for the refusal.
             EXPECT_EQ(table["errorInfo"]["title"].asString(), std::optional<std::string>("登机人重复"));
             // The alert's message must be filled as well as its title.
             EXPECT_FALSE(table["errorInfo"]["msg"].stringValue().empty());
         }
         // One number of two certificate types is two certificates.
         EXPECT_EQ(order(Value::array({kept[0], passenger("王五", "1", "11010519800101003X")})).first, "finish");
         // Only the order pairing type "1" with the kept type "0" was made, so the list counts one
         // order.
         EXPECT_EQ(marketplace_test::flightAction(300007, Value::dictionary({{"token", token}, {"page_number", Value("1")}}))
                       .second["results"]["orders"].count(),
                   1u)
             << "the refused orders were not made";
     }},
    {"/api/ticket/search / search/agent / price_calendar / order/submit / order/pay (a flight that has left)",
     [](MarketplaceContract& t) {
         t.logIn();
         // Moving time needs the current clock to be a VirtualClock; otherwise the assertion stops
         // the row.
         auto clock = std::dynamic_pointer_cast<VirtualClock>(Clock::current());
         ASSERT_TRUE(clock);
         const double start = clock->timeIntervalSince1970();  // 2013-01-01 08:00 in Shanghai
         // The guard puts the clock back to its start when the lambda returns, including on a
         // failed ASSERT, so later rows see the usual time.
         struct Restore {
             VirtualClock& clock;
             double at;
             ~Restore() { clock.setTimeIntervalSince1970(at); }
         } restore{*clock, start};
         const Value token = Value(VOX::wapSID());
         // 北京 to 杭州 today: 3U8241 leaves at 08:45, CA1950 at 17:30; it is 10:00.
         clock->setTimeIntervalSince1970(start + 2 * 3600);
         const Value route = Value::dictionary({{"depart_city_code", Value("BJS")}, {"arrive_city_code", Value("HGH")}});
         // Copies the base and adds the extra keys, so the shared `route` is never changed between
         // calls.
         auto with = [&](const Value& base, std::initializer_list<std::pair<std::string, Value>> more) {
             Value all = base.copy();
             for (auto& [key, value] : more) all.setObjectForKey(value, key);
             return all;
         };
         auto [searched, found] = marketplace_test::flightAction(300001, with(route, {{"depart_dates", Value("2013-01-01")}}));
         ASSERT_EQ(searched, "finish");
         // Two hours on, the morning flight has left, so the search yields one result: the evening
         // one.
         ASSERT_EQ(found["results"].count(), 1u) << "only the flight still to leave";
         EXPECT_EQ(found["results"][0]["flight_name"].stringValue(), "CA1950");
         // Yields the first day the calendar offers, or "" when it offers none.
         auto calendar = [&] {
             auto [ended, days] = marketplace_test::flightAction(
                 300017, with(route, {{"begin_date", Value("2013-01-01")}, {"day_number", Value("180")}}));
             EXPECT_EQ(ended, "finish");
             return days["results"].count() ? days["results"][0]["depart_date"].stringValue() : std::string();
         };
         EXPECT_EQ(calendar(), "2013-01-01") << "today is offered while a flight is still to leave";
         auto order = [&](const char* flight) {
             return contractFlightOrder(token, "2013-01-01", flight, "张三;0;110105198001010024;1980-01-01;0");
         };
         // The one that has left: its fares and an order of it are refused in words the screens show.
         auto [agents, agentTable] = marketplace_test::flightAction(
             300002, with(route, {{"depart_dates", Value("2013-01-01")}, {"flight_name", Value("3U8241")}}));
         // Asking for the departed flight's fares is refused with the same title as the order.
         EXPECT_EQ(agents, "failed");
         EXPECT_EQ(agentTable["errorInfo"]["title"].asString(), std::optional<std::string>("航班已起飞"));
         auto [refused, refusal] = order("3U8241");
         ASSERT_EQ(refused, "failed");
         EXPECT_EQ(refusal["errorInfo"]["title"].asString(), std::optional<std::string>("航班已起飞"));
         EXPECT_FALSE(refusal["errorInfo"]["msg"].stringValue().empty());
         // The evening flight is ordered; once it has left, the order is closed: no payment.
         auto [made, created] = order("CA1950");
         ASSERT_EQ(made, "finish");
         // The order id is kept for the payment below.
         const Value orderId = created["results"]["order_id"];
         // Ten hours on is past the evening departure, so the calendar moves to the next day and
         // the payment is refused.
         clock->setTimeIntervalSince1970(start + 10 * 3600);  // 18:00
         EXPECT_EQ(calendar(), "2013-01-02") << "today's flights have all left";
         auto [paid, payTable] = marketplace_test::flightAction(300006, Value::dictionary({{"order_id", orderId}, {"token", token}}));
         EXPECT_EQ(paid, "failed");
         EXPECT_EQ(payTable["errorInfo"]["title"].asString(), std::optional<std::string>("航班已起飞"));
         const Value listed = marketplace_test::flightAction(300007, Value::dictionary({{"token", token}, {"page_number", Value("1")}}))
                                  .second["results"]["orders"];
         ASSERT_EQ(listed.count(), 1u);
         // The listed order's status maps to 失败.
         EXPECT_EQ(QDFlightHelper::getPayStatus(listed[0]["status"].integerValue()), "失败") << "closed, not 未付款";
     }},
    {"/api/ticket/search / search/agent / detail / order/submit (children)",
     [](MarketplaceContract& t) {
         t.logIn();
         const Value token = Value(VOX::wapSID());
         const Value route = Value::dictionary({{"depart_city_code", Value("BJS")}, {"arrive_city_code", Value("HGH")},
                                                {"depart_dates", Value("2013-05-01")}});
         auto [searched, found] = marketplace_test::flightAction(300001, route);
         ASSERT_EQ(searched, "finish");
         // The list hands each flight over as the order form reads it: the flight's fields, then
         // its cabin's.
         std::map<std::string, Value> informations;
         // For each flight the fares are asked, and the first cabin's keys are laid over a copy of
         // the flight, later keys winning. This builds the information the order form reads.
         for (const Value& flight : *found["results"].arrayPtr()) {
             Value agentsAsked = route.copy();
             agentsAsked.setObjectForKey(flight["flight_name"], "flight_name");
             auto [ended, agents] = marketplace_test::flightAction(300002, agentsAsked);
             ASSERT_EQ(ended, "finish");
             Value information = flight.copy();
             for (const auto& [key, value] : *agents["results"]["cabins"][0].dictionaryPtr())
                 information.setObjectForKey(value, key);
             informations[flight["flight_name"].stringValue()] = information;
         }
         // Two flights serve the route that day.
         ASSERT_EQ(informations.size(), 2u);
         EXPECT_EQ(informations["CA1950"]["support_children"].intValue(), 1) << "takes children";
         EXPECT_EQ(informations["CA1950"]["isSupport_child"].intValue(), 1);
         EXPECT_EQ(informations["3U8241"]["support_children"].intValue(), 0) << "one that does not, and says so";
         EXPECT_EQ(informations["3U8241"]["isSupport_child"].intValue(), 0);

         // The fares: a child pays the child fare; an adult with a child is ordered at both.
         const auto priced = marketplace_test::flightAction(
             300004, Value::dictionary({{"flight_id", informations["CA1950"]["flight_id"]}, {"cabin_id", Value("Y1")}}));
         ASSERT_EQ(priced.first, "finish");
         const Value prices = priced.second;
         // One passenger kind's fare: price + fees + taxes.
         auto unit = [&](const char* kind) {
             const Value p = prices["results"][kind];
             return p["price"].doubleValue() + p["fees"].doubleValue() + p["taxes"].doubleValue();
         };
         const Value adult = Value::dictionary({{"name", Value("张三")}, {"certificate_type", Value("0")},
                                                {"certificate_id", Value("110105198001010024")},
                                                {"birthday", Value("1980-01-01")}, {"type", Value("成人")}});
         const Value child = Value::dictionary({{"name", Value("张小")}, {"certificate_type", Value("0")},
                                                {"certificate_id", Value("110105200801010011")},
                                                {"birthday", Value("2008-01-01")}, {"type", Value("儿童")}});
         // The birth date makes this passenger a child as of the departure day.
         ASSERT_EQ(QDFlightHelper::getPassengerTypeDepartDate(child, "2013-05-01"), QDFlightHelper::kChild);
         auto order = [&](const char* flight, const Value& passengers) {
             return contractFlightOrder(token, "2013-05-01", flight, QDFlightHelper::passengerStringFromArray(passengers));
         };
         const struct {
             const char* what;
             const char* flight;
             Value passengers;
             const char* refusal;  // nullptr: ordered
         } cases[] = {
             {"a child alone", "CA1950", Value::array({child}), "儿童票不能单独购买"},
             {"a child on a flight without children", "3U8241", Value::array({adult, child}), "此商家不售儿童票"},
             {"an adult with a child", "CA1950", Value::array({adult, child}), nullptr},
         };
         // The cases run in order, and only the last one makes an order.
         for (const auto& c : cases) {
             SCOPED_TRACE(c.what);
             auto [ended, table] = order(c.flight, c.passengers);
             if (c.refusal) {
                 EXPECT_EQ(ended, "failed");
                 EXPECT_EQ(table["errorInfo"]["msg"].asString(), std::optional<std::string>(c.refusal));
                 continue;
             }
             ASSERT_EQ(ended, "finish");
         }
         const Value listed = marketplace_test::flightAction(300007, Value::dictionary({{"token", token}, {"page_number", Value("1")}}))
                                  .second["results"]["orders"];
         // After the two refusals, one order remains. Its price is the adult's unit fare plus the
         // child's.
         ASSERT_EQ(listed.count(), 1u) << "the refused orders were not made";
         EXPECT_EQ(listed[0]["price"].doubleValue(), unit("adultPrice") + unit("childPrice"))
             << "the adult's fare and the child's, as the form adds them up";
     }},
    {"/api/ticket/order/submit / passenger/add / passengers (one certificate, however typed)",
     [](MarketplaceContract& t) {
         t.logIn();
         const Value token = Value(VOX::wapSID());
         // The first keep gives the id that every later keep must reuse.
         const Value kept = keptAdultPassenger(token, "李思远", "31010419920815109X");
         ASSERT_EQ(kept.count(), 1u);
         // Kept again with a small x: still the one kept traveller, under his id.
         const Value again = keptAdultPassenger(token, "李思远", "31010419920815109x");
         ASSERT_EQ(again.count(), 1u) << "常用登机人 lists him once";
         // Compared as text, because an id may come back as a number.
         EXPECT_EQ(textOfContract(again[0]["id"]), textOfContract(kept[0]["id"]));
         // Kept again with a blank or joiner that cannot be seen, or hyphens, inside: still him alone.
         for (const char* typed : {"310104\u00A019920815109X", "310104\u200B19920815109X", "310104-19920815-109X"}) {
             // Each hidden blank, joiner or hyphen must resolve to the one kept traveller.
             SCOPED_TRACE(typed);
             const Value keptAgain = keptAdultPassenger(token, "李思远", typed);
             ASSERT_EQ(keptAgain.count(), 1u) << "常用登机人 lists him once";
             EXPECT_EQ(textOfContract(keptAgain[0]["id"]), textOfContract(kept[0]["id"]));
         }
         // A new adult of the kept traveller's name and birthday, with a given certificate type
         // and number.
         auto passenger = [](const char* type, const char* number) {
             return Value::dictionary({{"name", Value("李思远")}, {"certificate_type", Value(type)},
                                       {"certificate_id", Value(number)}, {"birthday", Value("1992-08-15")},
                                       {"type", Value("成人")}});
         };
         const struct {
             const char* what;
             Value second;
         } typings[] = {
             {"a blank inside", passenger("0", "310104 19920815109X")},
             {"blanks at either end", passenger("0", " 31010419920815109X ")},
             {"full-width digits", passenger("0", "３１０１０４１９９２０８１５１０９Ｘ")},
             {"a no-break space inside", passenger("0", "310104\u00A019920815109X")},
             {"a zero-width space inside", passenger("0", "310104\u200B19920815109X")},
             {"hyphens inside", passenger("0", "310104-19920815-109X")},
             {"the type with a blank", passenger("0 ", "31010419920815109X")},
         };
         for (const auto& typing : typings) {
             // Each typing beside the kept passenger in one order must be refused as the same
             // traveller.
             SCOPED_TRACE(typing.what);
             auto [ended, table] = contractFlightOrder(
                 token, "2013-05-01", "HU8568", QDFlightHelper::passengerStringFromArray(Value::array({kept[0], typing.second})));
             EXPECT_EQ(ended, "failed");
             EXPECT_EQ(table["errorInfo"]["title"].asString(), std::optional<std::string>("登机人重复"));
         }
     }},
    {"/api/v2/account/profile.json / /api/v2/users/quenda/profile.json (the own profile)",
     [](MarketplaceContract& t) {
         t.logIn();
         // The avatar 我的信息 shows.
         auto me = std::make_shared<QDUserInfoModel>();
         // The nick is set before the load; the avatar the model reads is the expected one below.
         me->nick = kContractBuyer;
         ASSERT_TRUE(t.load(me));
         ASSERT_TRUE(me->userInfo() && me->userInfo()->avatar);
         // The messaging client logged in with a messaging token, asking its own profiles as at its login.
         const std::string token = t.send(KAPIRequest::requestWithMethod("com.quenda.wireless.sys.getLoginImToken"))["token"].stringValue();
         // The token from getLoginImToken logs the messaging client in.
         ASSERT_FALSE(token.empty());
         // The own messaging id is the site prefix followed by the buyer's name.
         const std::string own = std::string(LocalMarketplace::kMessagingSitePrefix) + kContractBuyer;
         auto env = DataEnvironment::sharedDataEnvironment();
         // Stores that id as the messaging client's logged-in user id and nickname. updateUserInfo
         // then makes it the current user row that getUserInfo reads below.
         env->saveLoginedUserInfoUseridNicknameLogintokenLoginSrvs(own, own, kContractBuyer, token,
                                                                   Value::array({Value("127.0.0.1:1")}));
         env->updateUserInfo();
         auto profileEnd = std::make_shared<ContractRequestEnd>();
         // The profile request starts on creation, and only its end is awaited.
         auto profile = GetUserProfileDataRequest::requestWithDelegate(profileEnd);
         ASSERT_TRUE(t.main->runUntil([&] { return profileEnd->ended; }, 10));
         EXPECT_TRUE(profile->isSuccess()) << profile->resultDic().description();
         auto siteEnd = std::make_shared<ContractRequestEnd>();
         // The site profile asked for by the own messaging id.
         auto site = GetQuendaProfileDataRequest::requestWithDelegateWithParameters(
             siteEnd, Value::dictionary({{"qd_id", Value(own)}}));
         ASSERT_TRUE(t.main->runUntil([&] { return siteEnd->ended; }, 10));
         EXPECT_TRUE(site->isSuccess()) << site->resultDic().description();
         // The chat shows the own messages with the UserInfo row's product-site avatar: the user's own.
         auto row = env->getUserInfo();
         ASSERT_TRUE(row);
         // Both avatar fields must equal the avatar that 我的信息 showed, and the name must be the
         // buyer's.
         EXPECT_EQ(row->valueForKey("avatarQV").asString(), me->userInfo()->avatar);
         EXPECT_EQ(row->valueForKey("avatar").asString(), me->userInfo()->avatar);
         EXPECT_EQ(row->valueForKey("name").asString(), std::optional<std::string>(kContractBuyer));
     }},
    {"kapi.trade.createTradeOrder (freight insurance) / quenda.trades.bought.get",
     [](MarketplaceContract& t) {
         t.logIn();
         auto address = t.market->keepAddress(kContractBuyer, "王小明", "文三路 90 号");
         ASSERT_TRUE(address);
         // A ¥39.00 item without postage, ordered with the return insurance switched on.
         auto create = KAPIRequest::requestWithMethod("kapi.trade.createTradeOrder");
         create->addParam(Value(std::string(kContractInsuredItem)), "itemId");
         create->addParam(Value("1"), "quantity");
         create->addParam(Value(*address), "addressId");
         // returnPostInsurance "1" switches the insurance on.
         create->addParam(Value("1"), "returnPostInsurance");
         auto created = QDModel::modelWithJSON<QDCreateOrderResult>(t.send(create));
         ASSERT_TRUE(created);
         const std::vector<std::string> numbers = created->coinwellOrderIdArray();
         // Two pay numbers: the trade's first and the insurance's second, as the checks below
         // index them.
         ASSERT_EQ(numbers.size(), 2u) << "the trade and its insurance, each paid as an order";

         auto trades = std::make_shared<QDTradeHistoryModel>();
         trades->setStatus("WAIT_BUYER_PAY");
         ASSERT_TRUE(t.load(trades));
         ASSERT_EQ(trades->tradeArray().size(), 1u);
         const QDTrade& trade = *trades->tradeArray()[0];
         EXPECT_TRUE(trade.has_yfx);
         EXPECT_EQ(trade.yfx_fee, "1.00");
         EXPECT_EQ(trade.payment, "39.00") << "the trade's own payment, without the insurance";
         // The trade row: 总价 with the insurance, which its shipping text names apart.
         EXPECT_EQ(QDTradeDataSource::feeWithPaymentYfx(trade.payment, trade.yfx_fee), "40.00");
         EXPECT_NE(QDTradeDataSource::shippingStringWithTrade(trade).find(" 运费险:￥1.00"), std::string::npos);
         // Its payment: the trade's number, and the insurance's as an order of its own.
         const auto orders = QDXCoinwellUtility::paymentOrdersOfTradeAction(trade, 1);
         ASSERT_EQ(orders.size(), 2u);
         // The payment orders follow the order of the created numbers, and the trade's yfx_id is
         // the insurance's number.
         EXPECT_EQ(orders[0]->tradeNum(), numbers[0]);
         EXPECT_EQ(orders[1]->tradeNum(), numbers[1]);
         EXPECT_EQ(trade.yfx_id, numbers[1]);
         // The cashier lists both apart and charges the row's 总价.
         const std::string page = marketplace_test::exchange(VOX::batchPayURL(numbers))->responseString().value_or("");
         EXPECT_NE(page.find("新款风衣 女装3号 × 1 ¥39.00"), std::string::npos) << page;
         EXPECT_NE(page.find("退货运费险 ¥1.00"), std::string::npos) << page;
         EXPECT_NE(page.find("应付 ¥40.00"), std::string::npos) << page;
         // The pay form names both numbers, comma-separated.
         const std::string result =
             marketplace_test::exchange(t.market->origin(LocalMarketplace::Host::Web) + "/w/pay_submit.do",
                                        "trade_nos=" + numbers[0] + "," + numbers[1] + "&s_id=" + VOX::wapSID())
                 ->responseString()
                 .value_or("");
         // The result lists what was paid: the item and the insurance paid with it.
         EXPECT_NE(result.find("付款成功"), std::string::npos) << result;
         EXPECT_NE(result.find("新款风衣 女装3号 × 1 ¥39.00"), std::string::npos) << result;
         EXPECT_NE(result.find("退货运费险 ¥1.00 已付款"), std::string::npos) << result;
         int64_t charged = 0;
         // The charges are summed in hundredths: 4000 = ¥40.00 = ¥39.00 for the item + ¥1.00 for
         // the insurance.
         for (const Value& charge : t.market->chargesOf("")) charged += charge["fen"].integerValue();
         EXPECT_EQ(charged, 4000);
     }},
    {"/api/v2/users/quenda/profiles.json",
     [](MarketplaceContract& t) {
         // The chat asks the profiles of the people it shows by messaging id: a seller, a demo
         // user and someone nobody knows.
         const std::string prefix = LocalMarketplace::kMessagingSitePrefix;
         auto end = std::make_shared<ContractRequestEnd>();
         // The ids are joined by commas, with a trailing one. The unknown id yields no user.
         auto request = GetQuendaUsersProfileDataRequest::requestWithDelegateWithParameters(
             end, Value::dictionary({{"qd_ids", Value(prefix + kContractSellerNick + "," + prefix + "小青," + prefix +
                                                      "无此人,")}}));
         ASSERT_TRUE(t.main->runUntil([&] { return end->ended; }, 10)) << "no answer";
         ASSERT_TRUE(request->isSuccess()) << request->resultDic().description();
         const Value users = request->resultDic()["data"]["users"];
         ASSERT_EQ(users.count(), 2u) << "the seller and the demo user, nobody else";
         // Users come back in the asked order, the seller first.
         EXPECT_EQ(users[0]["qd_id"].stringValue(), prefix + kContractSellerNick);
         EXPECT_EQ(users[0]["qd_nick"].stringValue(), kContractSellerNick);
         EXPECT_EQ(users[1]["qd_id"].stringValue(), prefix + "小青");
         // The seller's face is the one the contacts list shows, a picture of its own.
         const std::string avatar = users[0]["avatar"].stringValue();
         // The avatar URL is the pictures host's avatar path for the seller's id.
         EXPECT_EQ(avatar, t.market->origin(LocalMarketplace::Host::Pictures) + "/avatar/" + kContractSeller + ".jpg");
         auto picture = HTTPRequest::requestWithURL(NSURL::URLWithString(avatar));
         picture->startSynchronous();
         EXPECT_EQ(picture->responseStatusCode(), 200);
         // The other user's avatar differs from the seller's: each has a picture of their own.
         EXPECT_NE(users[1]["avatar"].stringValue(), avatar);
     }},
    {"/api/ticket/relations/list",
     [](MarketplaceContract& t) {
         t.logIn();
         // Three orders with two contact persons, the first one twice.
         const std::pair<const char*, const char*> contacts[] = {
             {"李四", "13800000000"}, {"王五", "13911112222"}, {"李四", "13800000000"}};
         // The three orders are made in order, so the first contact is also the newest.
         for (const auto& [name, phone] : contacts)
             ASSERT_EQ(marketplace_test::flightAction(
                           300005, Value::dictionary(
                                       {{"depart_date", Value("2013-05-01")}, {"depart_flight_id", Value("HU8568-2013-05-01")},
                                        {"depart_cabin_id", Value("Y1")}, {"depart_contact_name", Value(name)},
                                        {"depart_contact_phone", Value(phone)}, {"token", Value(VOX::wapSID())},
                                        {"depart_passengers", Value("张三;0;110105198001010024;1980-01-01;0")}}))
                           .first,
                       "finish")
                 << name;
         // The contact chooser's list: the persons of the orders, the newest first, each once.
         auto [ended, table] = marketplace_test::flightAction(300018, Value::dictionary({{"token", Value(VOX::wapSID())}}));
         ASSERT_EQ(ended, "finish");
         const Value relations = table["results"];
         // Two distinct persons. The contact used first and last is the newest and comes first;
         // the other comes second.
         ASSERT_EQ(relations.count(), 2u) << relations.description();
         EXPECT_EQ(relations[0]["relation_name"].stringValue(), "李四");
         EXPECT_EQ(relations[0]["relation_phone"].stringValue(), "13800000000");
         EXPECT_EQ(relations[1]["relation_name"].stringValue(), "王五");
         EXPECT_EQ(relations[1]["relation_phone"].stringValue(), "13911112222");
     }},
    {"kapi.qv.login / getGroupList / getFriendList / searchFriend",
     [](MarketplaceContract& t) {
         t.logIn();
         auto contacts = std::make_shared<QDHolloModel>();
         // The steps reuse the same model, and login comes first because the lists depend on it.
         ASSERT_TRUE(t.load(contacts, [&] { contacts->login(); }));
         EXPECT_TRUE(contacts->hasLoggedIn());
         ASSERT_TRUE(t.load(contacts, [&] { contacts->getGroupList(); }));
         // Two groups; the friends of group 2 are the four sellers.
         ASSERT_EQ(contacts->groupList().size(), 2u);
         EXPECT_FALSE(contacts->groupList()[1]->name.value_or("").empty());
         ASSERT_TRUE(t.load(contacts, [&] { contacts->getFriendListWithGroupId(2); }));
         // at() throws when the model holds no list for "2", which gtest reports as a failure.
         const auto& sellers = contacts->friendListDictionary().at("2");
         ASSERT_EQ(sellers.size(), 4u) << "the marketplace's sellers";
         EXPECT_FALSE(sellers[0]->nickName.value_or("").empty());
         // Searching "小铺" finds only the contract seller.
         ASSERT_TRUE(t.load(contacts, [&] { contacts->searchFriendWithKey(std::string("小铺")); }));
         ASSERT_EQ(contacts->searchedFriendList().size(), 1u);
         EXPECT_EQ(contacts->searchedFriendList()[0]->nickName, kContractSellerNick);
     }},
};

// The payment kit's host in the lapsed-session row: keeps the screens the kit hands it.
class ContractPaymentHost : public NSObject, public SPForQuendaLibDelegate {
public:
    // Each screen the kit hands over, with the type the kit gave it, in order.
    std::vector<std::pair<int32_t, std::shared_ptr<UIViewController>>> shown;
    // The types the kit closed. The payment result is ignored.
    std::vector<int32_t> closed;
    void viewControllerWithOrderViewControllerAndviewControllerType(const SPOrderList&,
                                                                    const std::shared_ptr<UIViewController>& screen,
                                                                    int32_t type) override {
        shown.emplace_back(type, screen);
    }
    void destoryViewControllerWithType(int32_t type) override { closed.push_back(type); }
    void paymentReslutStatusType(int32_t) override {}
};

// A payment of the numbers through the kit with the session id the host hands it; answers the
// first screen the kit shows.
std::pair<int32_t, std::shared_ptr<UIViewController>> contractKitPayment(MarketplaceContract& t,
                                                                         const std::string& number,
                                                                         const std::string& sid) {
    // A new host for each payment, so its lists hold only this payment's screens.
    auto host = std::make_shared<ContractPaymentHost>();
    // Reset before initialising, so state left by an earlier payment in the same row does not
    // decide what the kit shows.
    SPForQuendaLib::resetForTesting();
    SPLibService::initialSPServiceWithOrderWithSessionIDDelegate(
        {SPOrder::initWithImageTradeNum(QDXCoinwellUtility::placeholderPictureURL(), number)}, sid, host);
    EXPECT_TRUE(t.main->runUntil([&] { return !host->shown.empty(); }, 10)) << "the kit showed nothing";
    // The kit's loading view is dismissed so that it does not linger over the next payment.
    SPLoadingView::share()->dismissLoading();
    // {-1, nullptr} when nothing was shown; the callers' casts then fail.
    if (host->shown.empty()) return {-1, nullptr};
    return host->shown.front();
}

// Every service answers a lapsed session in its own terms, read by the client as the call
// that renews it (the gateway and the open platform: "27", on which the silent log-in opens a
// new session and the call goes once more; the flight API: "unauthorized", on which the same
// happens) or as the payment kit's own tip that ends the payment (for a host that does not say
// its login was renewed); after the renewal the same call goes through.
const ContractRow kLapsedSessionRows[] = {
    {"lapsed session: com.quenda.favorite.api.getCollects (gateway, ERR_SID_INVALID)",
     [](MarketplaceContract& t) {
         auto list = std::make_shared<QDFavoriteItemListModel>("1");
         // The favourites list is the load that meets the lapsed session.
         ASSERT_TRUE(t.lapsedLoadRenewsTheSession(list, [&] { list->loadMore(0, false); }));
     }},
    {"lapsed session: quenda.trades.bought.get (open platform)",
     [](MarketplaceContract& t) {
         auto trades = std::make_shared<QDTradeHistoryModel>();
         trades->setStatus("WAIT_BUYER_PAY");
         ASSERT_TRUE(t.lapsedLoadRenewsTheSession(trades, [&] { trades->loadMore(0, false); }));
         // A second load on the renewed session must also finish.
         EXPECT_TRUE(t.load(trades)) << "the list's reload goes through";
     }},
    {"lapsed session: quenda.bee.group.join (open platform)",
     [](MarketplaceContract& t) {
         // The join reports through selectors, not model delegates, so load cannot serve here; the
         // row waits on the screen's vectors instead.
         const std::string lapsed = t.lapsedLogin();
         auto screen = std::make_shared<ContractJoinScreen>();
         auto model = std::make_shared<QDSwarmJoinGroupForItemModel>();
         model->setActionDelegate(screen);
         model->setActionFinishedSelector("joinGroupSuccess:");
         model->setActionFailedSelector("joinGroupFailed:");
         auto item = std::make_shared<QDSwarmItem>();
         item->item_id = NSDecimalNumber::decimalNumberWithString(kContractSwarmItem);
         model->joinGroupForItem(item);
         ASSERT_TRUE(t.main->runUntil([&] { return !screen->finished.empty() || !screen->failed.empty(); }, 10));
         ASSERT_TRUE(t.renewedAfter(lapsed)) << "the join's refusal renews the session";
         // The screen must not hear of the refusal, only of the retried join's success.
         EXPECT_EQ(screen->failed.size(), 0u);
         EXPECT_EQ(screen->finished.size(), 1u) << "the join went once more on the renewed session";
     }},
    {"lapsed session: /api/ticket/order/submit (flight API)",
     [](MarketplaceContract& t) {
         const std::string lapsed = t.lapsedLogin();
         // Reads wapSID at call time, so the first call sends the lapsed id.
         auto order = [&] {
             return marketplace_test::flightAction(
                 300005, Value::dictionary({{"depart_date", Value("2013-05-01")},
                                            {"depart_flight_id", Value("HU8568-2013-05-01")},
                                            {"depart_cabin_id", Value("Y1")},
                                            {"depart_contact_name", Value("李四")},
                                            {"depart_contact_phone", Value("13800000000")},
                                            {"token", Value(VOX::wapSID())},
                                            {"depart_passengers", Value("张三;0;110105198001010024;1980-01-01;0")}}));
         };
         // Refused as "unauthorized", the order waits for the silent log-in and goes once more.
         auto [ended, table] = order();
         EXPECT_EQ(ended, "finish") << table.description();
         ASSERT_TRUE(t.renewedAfter(lapsed));
     }},
    {"lapsed session: kapi.qv.login (messaging)",
     [](MarketplaceContract& t) {
         auto contacts = std::make_shared<QDHolloModel>();
         ASSERT_TRUE(t.lapsedLoadRenewsTheSession(contacts, [&] { contacts->login(); }));
         // The model's logged-in state shows that the retried login completed.
         EXPECT_TRUE(contacts->hasLoggedIn()) << "the contacts' login went once more on the renewed session";
     }},
    {"lapsed session: /gateway.do initial validate (payment kit)",
     [](MarketplaceContract& t) {
         t.logIn(true);
         // A cart line and an address are set up on the server, so the cart order below has both.
         auto line = t.market->putInCart(kContractBuyer, kContractItem, 1);
         auto address = t.market->keepAddress(kContractBuyer, "王小明", "文三路 90 号");
         ASSERT_TRUE(line && address);
         auto create = KAPIRequest::requestWithMethod("com.quenda.kapi.cart.createCartOrder");
         create->addParam(Value(*line), "cartIds");
         create->addParam(Value(*address), "addressId");
         const std::string number = t.send(create)["orderIds"]["coinwellOrderIds"].asString().value_or("");
         ASSERT_FALSE(number.empty());
         // The certificate is read up to 64 KiB (1 << 16) and trusted, so the kit can talk to the
         // payment host.
         auto certificate = AtomicFile::read(t.market->paymentCertificatePath(), 1 << 16);
         ASSERT_TRUE(certificate);
         HTTPEngine::shared().addTrustedCertificatePEM(std::string(certificate->begin(), certificate->end()));
         // The id is captured before the sessions end, so the kit is handed an id the server
         // refuses.
         const std::string lapsed = VOX::wapSID();
         t.market->endSessionsOf(kContractBuyer, LocalMarketplace::AutoLogin::keep);

         // The kit's own terms: a tip with the service's message whose confirmation ends the payment.
         auto [type, screen] = contractKitPayment(t, number, lapsed);
         // Given the lapsed id, the kit shows its tip screen, which it hands over with type 2.
         auto tip = std::dynamic_pointer_cast<SPTipdialogViewController>(screen);
         ASSERT_TRUE(tip) << "a tip, as a bottom sheet";
         EXPECT_EQ(type, 2);
         EXPECT_EQ(tip->dialoginfo()->title(), "登录信息已过期，请重新登录后再付款。");
         EXPECT_EQ(tip->dialoginfo()->statusType(), "force_exit");
         // After a renewal the kit, handed the new session, starts the payment.
         t.callGateway();
         ASSERT_TRUE(t.renewedAfter(lapsed));
         auto [nextType, next] = contractKitPayment(t, number, VOX::wapSID());
         EXPECT_TRUE(std::dynamic_pointer_cast<SPSafecertifyViewController>(next)) << "the identity check";
         EXPECT_EQ(nextType, 1);
         // This cleanup runs only when no assertion above has stopped the row.
         SPForQuendaLib::resetForTesting();
         HTTPEngine::shared().removeAdditionalTrustedCertificates();
     }},
};

// A fixture that carries one row; each row runs in a freshly set-up fixture.
class MarketplaceContractRow : public MarketplaceContract, public ::testing::WithParamInterface<ContractRow> {};

TEST_P(MarketplaceContractRow, TheClientReadsTheAnswerFilled) { GetParam().check(*this); }

// The two tables become two suites, "Requests" and "LapsedSession". Each row's test name comes
// from contractRowName.
INSTANTIATE_TEST_SUITE_P(Requests, MarketplaceContractRow, ::testing::ValuesIn(kContractRows), contractRowName);
INSTANTIATE_TEST_SUITE_P(LapsedSession, MarketplaceContractRow, ::testing::ValuesIn(kLapsedSessionRows), contractRowName);

}  // namespace

namespace {

// What the roads fail on: a method no table has and a path no server has are kept by name.
TEST_F(MarketplaceContract, RequestsItCannotAnswerAreKeptByName) {
    // Nothing is unknown before the three requests below.
    EXPECT_TRUE(market->unknownRequests().empty());
    // A gateway method the marketplace has no table for. The wait ends on either outcome, because
    // only the record matters.
    auto unknownGateway = KAPIRequest::requestWithMethod("kapi.nothing.here");
    bool done = false;
    unknownGateway->setSuccessBlock([&](const std::shared_ptr<VOXRequest>&) { done = true; });
    unknownGateway->setFailBlock([&](const std::shared_ptr<VOXRequest>&) { done = true; });
    unknownGateway->sendRequest();
    ASSERT_TRUE(main->runUntil([&] { return done; }, 10));
    auto unknownOpen = VOXRequest::requestWithMethod("quenda.nothing.get");
    done = false;
    unknownOpen->setSuccessBlock([&](const std::shared_ptr<VOXRequest>&) { done = true; });
    unknownOpen->setFailBlock([&](const std::shared_ptr<VOXRequest>&) { done = true; });
    unknownOpen->sendRequest();
    ASSERT_TRUE(main->runUntil([&] { return done; }, 10));
    // A path that no page serves, on the main web host that the override configured.
    auto page = HTTPRequest::requestWithURL(
        NSURL::URLWithString(Configuration::stringForKeyPath("hosts.mainWebBaseURL") + "/no/such/page.htm"));
    page->startSynchronous();
    EXPECT_EQ(page->responseStatusCode(), 404);
    // Kept in the order sent, each prefixed by the road it came by.
    EXPECT_EQ(market->unknownRequests(), (std::vector<std::string>{"gateway kapi.nothing.here",
                                                                   "open platform quenda.nothing.get",
                                                                   "web 404 /no/such/page.htm"}));
}

// A cart order of two items of one shop is one trade: the cashier names both lines beside the
// whole amount, and the trade carries the receiver it goes to.
TEST_F(MarketplaceContract, TheCashierNamesEveryLineAndTheTradeItsReceiver) {
    logIn();
    auto first = market->putInCart(kContractBuyer, kContractItem, 1);
    auto second = market->putInCart(kContractBuyer, "1000000111", 1);
    auto address = market->keepAddress(kContractBuyer, "王小明", "文三路 90 号");
    ASSERT_TRUE(first && second && address);
    auto create = KAPIRequest::requestWithMethod("com.quenda.kapi.cart.createCartOrder");
    // Both cart lines go into one order, joined by ",".
    create->addParam(Value(*first + "," + *second), "cartIds");
    create->addParam(Value(*address), "addressId");
    Value created = send(create);
    const std::string payNumber = created["orderIds"]["coinwellOrderIds"].asString().value_or("");
    // A comma would mean more than one pay number, and so more than one trade.
    ASSERT_EQ(payNumber.find(','), std::string::npos) << "one trade: " << payNumber;
    auto cashier = HTTPRequest::requestWithURL(NSURL::URLWithString(VOX::tradePayURL(payNumber)));
    cashier->startSynchronous();
    const std::string page = cashier->responseString().value_or("");
    EXPECT_NE(page.find(kContractItemTitle), std::string::npos) << page;
    EXPECT_NE(page.find("新款风衣 女装3号"), std::string::npos) << "the second line too";

    auto trades = VOXRequest::requestWithMethod("quenda.trades.bought.get");
    // The only bought trade carries the kept receiver, including the kept address's city.
    Value trade = send(trades)["trades"]["trade"][0];
    EXPECT_EQ(trade["receiver_name"].asString(), std::optional<std::string>("王小明"));
    EXPECT_EQ(trade["receiver_address"].asString(), std::optional<std::string>("文三路 90 号"));
    EXPECT_EQ(trade["receiver_city"].asString(), std::optional<std::string>("杭州市"));
}

}  // namespace

namespace {

// What a person sees of the answers through the client's readers, where the marketplace once
// answered otherwise than they read.
class MarketplaceReaders : public MarketplaceContract {
public:
    // A plain exchange with one of the marketplace's web hosts (a form when one is given).
    std::shared_ptr<HTTPRequest> fetch(const std::string& url, const std::string& form = "") {
        // Exchanges with a marketplace URL, posting `form` when one is given.
        return marketplace_test::exchange(url, form);
    }
    std::string page(const std::string& url, const std::string& form = "") {
        // The page's text, or "" when the response has none.
        return fetch(url, form)->responseString().value_or("");
    }
    // Sends the web cashier's form for the payment numbers ("pay" or "confirm").
    std::string sendCashierForm(const char* kind, const std::string& numbers, const std::string& token = "") {
        // For example, kind "pay" posts to "/w/pay_submit.do". The form token is added only when
        // one is given.
        return page(market->origin(LocalMarketplace::Host::Web) + "/w/" + kind + "_submit.do",
                    "trade_nos=" + numbers + "&s_id=" + VOX::wapSID() + (token.empty() ? "" : "&form_token=" + token));
    }
    // A cart order of one of the item, to the buyer's kept address: its payment number (empty when refused).
    std::string cartOrderOf(const std::string& itemId) {
        // Puts one piece in the cart and keeps an address. It returns "" when either fails, before
        // any order is asked.
        auto line = market->putInCart(kContractBuyer, itemId, 1);
        auto address = market->keepAddress(kContractBuyer, "王小明", "文三路 90 号");
        if (!line || !address) return "";
        auto create = KAPIRequest::requestWithMethod("com.quenda.kapi.cart.createCartOrder");
        create->addParam(Value(*line), "cartIds");
        create->addParam(Value(*address), "addressId");
        return send(create)["orderIds"]["coinwellOrderIds"].asString().value_or("");
    }
    // The token of one rendering of the web cashier's form (empty: the page offers no form).
    static std::string formTokenOf(const std::string& cashier) {
        const std::string marker = "name=\"form_token\" value=\"";
        const auto at = cashier.find(marker);
        if (at == std::string::npos) return "";
        // Takes the text between the marker and the next quote; for example, name="form_token"
        // value="abc" yields "abc".
        return cashier.substr(at + marker.size(), cashier.find('"', at + marker.size()) - at - marker.size());
    }
    // Runs a model's load and answers its failure (nullptr when it finished).
    std::shared_ptr<NSError> failureOf(const std::shared_ptr<Model>& model, const std::function<void()>& start) {
        auto recorder = std::make_shared<ModelEventRecorder>();
        model->addDelegate(recorder);
        start();
        EXPECT_TRUE(main->runUntil([&] { return recorder->ended(0); }, 10)) << "no answer";
        model->removeDelegate(recorder.get());
        // Unlike failureOfLoad, any error type is returned as it is, without a check of its type.
        return recorder->errors.empty() ? nullptr : recorder->errors[0];
    }
    // The bought trades of a status, as the trades lists read them.
    std::shared_ptr<QDTradeHistoryModel> trades(const char* status) {
        auto model = std::make_shared<QDTradeHistoryModel>();
        model->setStatus(status);
        // A failed load is recorded, and the model is returned either way.
        EXPECT_TRUE(load(model));
        return model;
    }
    static Value highestChoice(const QDOrderRateInfoScoreOption& score) {
        // The last entry of the score's choices, the value the form's highest mark sends.
        return score.choiceValueEnum[score.choiceValueEnum.count() - 1];
    }
    // Every score of a rating form starred fully and each item rated with the result, words and
    // anonymity given: the two texts the rating screen sends.
    static std::pair<std::string, std::string> rating(const QDOrderRateInfo& form, const std::string& result,
                                                      const std::string& words, bool anonymous) {
        Value main = Value::dictionary();
        // Only the scores present in the form are set. A form without a logistics score, such as a
        // top-up's, sends none for it.
        if (auto part = form.mainOrderRateInfo) {
            const std::pair<const char*, std::shared_ptr<QDOrderRateInfoScoreOption>> scores[] = {
                {"orderMerchandiseScore", part->orderMerchandiseScore},
                {"serviceQualityScore", part->serviceQualityScore},
                {"saleConsignmentScore", part->saleConsignmentScore},
                {"logisticsServiceScore", part->logisticsServiceScore}};
            for (const auto& [key, score] : scores)
                if (score) main.setObjectForKey(highestChoice(*score), key);
        }
        Value subs = Value::array();
        // One entry per rated item, keyed as the form keys it, each scored highest with the given
        // result, words and anonymity.
        for (const auto& part : form.subOrderRateInfos)
            subs.addObject(Value::dictionary({{"key", Value(part->key.value_or(""))},
                                              {"orderMerchandiseScore", highestChoice(*part->orderMerchandiseScore)},
                                              {"rateResult", Value(result)},
                                              {"feedback", Value(words)},
                                              {"rateAnnoy", Value(anonymous ? "1" : "0")}}));
        return {JSON::write(main), JSON::write(subs)};
    }
};

// The rating form names each of its scores apart; a buyer's rate is kept and listed first
// under the item's 评价 (anonymous: the nick masked), counted with the others; a trade is
// rated once.
TEST_F(MarketplaceReaders, ARatingFormNamesEachScoreAndTheRateShowsUnderTheItemsRates) {
    // An order already received, placed before logIn, which makes the trade ready to rate.
    auto tid = market->placeEarlierOrder(kContractBuyer, kContractItem, true);
    ASSERT_TRUE(tid);
    logIn();
    auto form = std::make_shared<QDOrderRateModel>(*tid);
    ASSERT_TRUE(load(form, [&] { form->getRateInfo(); }));
    auto info = form->rateInfo();
    ASSERT_TRUE(info && info->mainOrderRateInfo);
    ASSERT_EQ(info->subOrderRateInfos.size(), 1u);
    std::vector<std::string> names;
    for (const auto& score : {info->mainOrderRateInfo->orderMerchandiseScore, info->mainOrderRateInfo->serviceQualityScore,
                              info->mainOrderRateInfo->saleConsignmentScore, info->mainOrderRateInfo->logisticsServiceScore,
                              info->subOrderRateInfos[0]->orderMerchandiseScore}) {
        ASSERT_TRUE(score);
        names.push_back(score->showName.value_or(""));
    }
    // Duplicate titles collapse in the set, so its size equals the list's only when all five
    // differ.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size())
        << "each row of the form its own title: " << testing::PrintToString(names);

    // Result "-1" is a bad rate, given anonymously.
    auto [main, subs] = rating(*info, "-1", "颜色比图片暗一些。", true);
    // Init-captures copy the two texts because structured bindings cannot be named in a lambda
    // capture before C++20.
    ASSERT_TRUE(load(form, [&, main = main, subs = subs] { form->doRateWithMainOrderRateInfoSubOrderRateInfo(main, subs); }));
    // The same rating sent again must fail with the service's own error.
    auto again = failureOf(form, [&, main = main, subs = subs] { form->doRateWithMainOrderRateInfoSubOrderRateInfo(main, subs); });
    ASSERT_TRUE(std::dynamic_pointer_cast<QDErrorResponse>(again)) << "a trade is rated once";

    auto rates = std::make_shared<QDItemRateListModel>(std::string(kContractItem));
    ASSERT_TRUE(load(rates));
    // 173 + 1 = 174 rates, 18 of them bad, this one included.
    EXPECT_EQ(rates->totalCount(), 174) << "the catalogue's 173 and the buyer's";
    EXPECT_EQ(rates->badCount(), 18);
    ASSERT_FALSE(rates->itemRates().empty());
    auto newest = rates->itemRates()[0];
    EXPECT_EQ(newest->feedback, "颜色比图片暗一些。");
    EXPECT_EQ(newest->rateType, "-1");
    // The first and last letters of "demo" around a mask: "d***o".
    EXPECT_EQ(newest->userNick, "d***o") << "an anonymous rate shows no nick";
    EXPECT_GT(std::stoi(newest->userStar.value_or("0")), 0) << "the rater's credit";
    EXPECT_EQ(newest->feedbackDate.value_or("").size(), 19u);
    // Under the bad filter, 18 rates are listed, with the newest first.
    rates->setParams(Dictionary{{"rateType", Value("-1")}});
    ASSERT_TRUE(load(rates));
    EXPECT_EQ(rates->totalCount(), 18);
    EXPECT_EQ(rates->itemRates().at(0)->feedback, "颜色比图片暗一些。") << "under 差评 too";

    auto detail = std::make_shared<QDKapiItemDetailModel>(std::string(kContractItem));
    ASSERT_TRUE(load(detail));
    // The item page's count takes in the new rate as well.
    EXPECT_EQ(detail->item->evaluateCount, "174");
    auto finished = trades("TRADE_FINISHED");
    ASSERT_EQ(finished->tradeArray().size(), 1u);
    // The trade is marked rated, and none of its orders still waits for a rate.
    EXPECT_TRUE(finished->tradeArray()[0]->buyer_rate);
    EXPECT_TRUE(finished->tradeArray()[0]->ordersNeedBuyerRate().empty());
}

// Listings (the category pages a person browses from the home page) sell an item at the price
// its page sells it: a promotion's while one runs.
TEST_F(MarketplaceReaders, ListingsAndTheItemPageSellAtOnePrice) {
    // The promotion item. Its page price, ¥79.20, is 80% of ¥99.00 (99 × 0.8 = 79.2), the 限时8折
    // offer.
    auto detail = std::make_shared<QDKapiItemDetailModel>(std::string("1000000074"));
    ASSERT_TRUE(load(detail));
    ASSERT_EQ(detail->promotionPrice(), "¥79.20") << "the page's price";
    const std::string web = market->origin(LocalMarketplace::Host::Web) + "/go/rgn/quenda4ipad/";
    auto rowOf = pageRowNaming;
    // The category page and the shop's brand page must both list it at the page's price only.
    for (const std::string& url : {web + "category.php?cid=50010850", web + "category.php?cid=&shop=70001"}) {
        const std::string row = rowOf(page(url), "女装2号");
        ASSERT_FALSE(row.empty()) << url;
        EXPECT_NE(row.find("¥79.20"), std::string::npos) << row;
        EXPECT_EQ(row.find("¥99.00"), std::string::npos) << row;
    }
}

// The top-up's confirmation names the province the person chose (归属地) by its name.
TEST_F(MarketplaceReaders, ThePhoneTopUpNamesTheChosenProvince) {
    logIn();
    struct Case {
        const char* area;
        const char* expected;  // nullptr: refused
    } cases[] = {{"", "浙江移动"}, {"29400", "北京移动"}, {"30520", "海南移动"}, {"12345", nullptr}};
    for (const auto& c : cases) {
        auto card = std::make_shared<QDMobileEcardModel>();
        card->setAccount(std::string("13801234567"));
        card->setFaceVid(std::string("100"));
        card->setCatId(std::string("1001"));
        // The area is set only when the case gives one.
        if (*c.area) card->setAreaId(std::string(c.area));
        if (!c.expected) {
            // The refused case must end with some error, of any type.
            EXPECT_TRUE(failureOf(card, [&] { card->loadMore(0, false); })) << c.area;
            continue;
        }
        ASSERT_TRUE(load(card)) << c.area;
        EXPECT_EQ(card->mobileEcard()->areaAndCatName, c.expected) << c.area;
    }
}

// 店铺收藏 shows a shop's credit as its page and the shop search do.
TEST_F(MarketplaceReaders, AFavouriteShopShowsTheShopsOwnCredit) {
    logIn();
    auto add = std::make_shared<QDFavoriteAddItemModel>();
    ASSERT_TRUE(load(add, [&] { add->addFavoriteItemType(kContractShop, "0"); }));
    auto favourites = std::make_shared<QDFavoriteItemListModel>("0");
    ASSERT_TRUE(load(favourites));
    ASSERT_EQ(favourites->favoriteItemList().size(), 1u);
    auto kept = favourites->favoriteItemList()[0]->shopItem();
    auto search = std::make_shared<QDXShopSearchModel>();
    search->searchRequest()->setQ(std::string(kContractSellerNick));
    ASSERT_TRUE(load(search));
    ASSERT_EQ(search->shopList().size(), 1u);
    ASSERT_TRUE(kept);
    // The favourite must show the same credit grade as the shop search.
    EXPECT_EQ(kept->sellerGrade(), search->shopList()[0]->sellerGrade());
}

// A top-up is a trade of one line, the card, delivered without shipping: once received it can
// be rated (its form without a logistics score), and its logistics hold no waybill and no steps,
// with the card in the trade block.
TEST_F(MarketplaceReaders, ATopUpTradeCarriesItsCardAndNoLogistics) {
    logIn();
    auto card = std::make_shared<QDMobileEcardModel>();
    card->setAccount(std::string("13812345678"));
    // Face value id "50", the card ordered and paid below.
    card->setFaceVid(std::string("50"));
    ASSERT_TRUE(load(card));
    auto order = std::make_shared<QDChargeCreateOrderModel>();
    order->setAccount(std::string("13812345678"));
    order->setType(std::string("1"));
    order->setItemId(card->mobileEcard()->itemId);
    ASSERT_TRUE(load(order));
    const std::string number = order->tradeNo().value_or("");
    // Paid through the cashier form without a token.
    EXPECT_NE(sendCashierForm("pay", number).find("付款成功"), std::string::npos);

    // Once paid, the trade waits for the buyer's confirmation.
    auto shipped = trades("WAIT_BUYER_CONFIRM_GOODS");
    ASSERT_EQ(shipped->tradeArray().size(), 1u);
    auto trade = shipped->tradeArray()[0];
    ASSERT_EQ(trade->orders.size(), 1u) << "the card is the trade's line";
    EXPECT_NE(trade->orders[0]->title.value_or("").find("中国移动 50元"), std::string::npos);
    EXPECT_FALSE(trade->orders[0]->pic_path.value_or("").empty());
    EXPECT_EQ(trade->orders[0]->num, 1u);
    EXPECT_NE(QDTradeDataSource::shippingStringWithTrade(*trade).find("虚拟发货"), std::string::npos);

    // Its logistics, as the quick view's column reads them.
    auto trace = std::make_shared<QDTraceModel>();
    // The trace is keyed by the trade id and the seller's nick.
    trace->setTradeId(trade->tid->stringValue());
    trace->setSellerNick(trade->seller_nick.value_or(""));
    ASSERT_TRUE(load(trace));
    ASSERT_TRUE(trace->traceResult());
    EXPECT_TRUE(trace->traceResult()->out_sid.value_or("").empty()) << "no waybill";
    EXPECT_TRUE(trace->stepInfo().empty()) << "no transit steps";
    auto column = QDTraceDataSource::initWithModel(trace);
    column->setSignalBill(true);
    column->setTrade(trade);
    // The column is built as the quick view builds it, from a loaded model and the trade.
    column->tableViewDidLoadModel(nullptr);
    // The first item is the shipment block: its first entry is the card's row and its second the
    // summary.
    auto block = std::dynamic_pointer_cast<QDTraceShipmentItem>(column->items().at(0));
    ASSERT_TRUE(block);
    auto line = std::dynamic_pointer_cast<QDTraceSingleOrderItem>(block->itemsArray().at(0));
    ASSERT_TRUE(line) << "the card's row, not an empty row of pictures";
    EXPECT_EQ(line->text(), trade->orders[0]->title.value_or(""));
    auto summary = std::dynamic_pointer_cast<QDTraceSummaryItem>(block->itemsArray().at(1));
    ASSERT_TRUE(summary);
    // ">1<" in the markup: a count of one piece.
    EXPECT_NE(summary->text().find(">1<"), std::string::npos) << summary->text();
    // The last item of the column says there is no waybill.
    EXPECT_EQ(dynamic_cast<TableTextItem&>(*column->items().back()).text(), "运单号码:无");

    // Confirming receipt finishes the trade.
    EXPECT_NE(sendCashierForm("confirm", number).find("交易完成"), std::string::npos);
    auto finished = trades("TRADE_FINISHED");
    ASSERT_EQ(finished->tradeArray().size(), 1u);
    auto list = QDTradeDataSource::initWithModel(finished);
    // Before any rating, the first button offers 评价.
    EXPECT_EQ(list->fuctionButtonWithTradeIndex(*finished->tradeArray()[0], 0)->titleForState(0), "评价")
        << "never rated";

    auto form = std::make_shared<QDOrderRateModel>(trade->tid->stringValue());
    ASSERT_TRUE(load(form, [&] { form->getRateInfo(); }));
    ASSERT_TRUE(form->rateInfo() && form->rateInfo()->mainOrderRateInfo);
    // No logistics score, so rating() leaves that key out.
    EXPECT_FALSE(form->rateInfo()->mainOrderRateInfo->logisticsServiceScore) << "nothing was shipped";
    ASSERT_EQ(form->rateInfo()->subOrderRateInfos.size(), 1u);
    auto [main, subs] = rating(*form->rateInfo(), "1", "", false);
    ASSERT_TRUE(load(form, [&, main = main, subs = subs] { form->doRateWithMainOrderRateInfoSubOrderRateInfo(main, subs); }));
    finished = trades("TRADE_FINISHED");
    // After rating, the same button reads 已评价.
    EXPECT_EQ(list->fuctionButtonWithTradeIndex(*finished->tradeArray()[0], 0)->titleForState(0), "已评价");
}

// The web cashier of a trade already paid says so and offers nothing to pay; its form is settled
// once, and sending it again (a double tap on 确认付款) shows the first result.
TEST_F(MarketplaceReaders, APaidTradesCashierSaysItIsPaidAndAFormIsSettledOnce) {
    logIn();
    const std::string number = cartOrderOf(kContractItem);
    ASSERT_FALSE(number.empty());
    // Drops the first character of the pay number; for example, "P9999999999" gives "9999999999".
    const std::string tid = number.substr(1);

    const std::string cashier = page(VOX::tradePayURL(number));
    ASSERT_NE(cashier.find("确认付款"), std::string::npos) << cashier;
    // The token of this rendering of the form; the same token is sent twice below.
    const std::string token = formTokenOf(cashier);
    ASSERT_FALSE(token.empty()) << cashier;
    const std::string first = sendCashierForm("pay", number, token);
    EXPECT_NE(first.find("付款成功"), std::string::npos) << first;
    // The second send must show the first result, not "nothing was processed".
    const std::string repeat = sendCashierForm("pay", number, token);
    EXPECT_NE(repeat.find("付款成功"), std::string::npos) << repeat;
    EXPECT_EQ(repeat.find("没有交易被处理"), std::string::npos);
    // One charge for the trade despite the two sends.
    EXPECT_EQ(market->chargesOf(tid).size(), 1u) << "charged once";

    const std::string paid = page(VOX::tradePayURL(number));
    EXPECT_NE(paid.find("已付款"), std::string::npos) << paid;
    EXPECT_EQ(paid.find("确认付款"), std::string::npos) << "nothing to pay: " << paid;
    // The paid page contains no form at all.
    EXPECT_EQ(paid.find("<form"), std::string::npos);
    EXPECT_NE(paid.find(LocalMarketplace::kCashierWayBack), std::string::npos) << "it tells the way back";
}

// A cashier page opened before its trade was paid elsewhere (another page, another device) answers
// its form with where the trade stands, and a result says only what happened: a seller who ships
// later has not shipped yet.
TEST_F(MarketplaceReaders, ACashierFormOfATradePaidMeanwhileSaysItIsPaid) {
    logIn();
    const std::string number = cartOrderOf("1000001406");  // a seller who ships half an hour later
    ASSERT_FALSE(number.empty());
    const std::string tid = number.substr(1);
    // Two renderings of the form. The first one's token goes stale once the second one's settles
    // the trade.
    const std::string stale = formTokenOf(page(VOX::tradePayURL(number)));
    const std::string current = formTokenOf(page(VOX::tradePayURL(number)));
    ASSERT_FALSE(stale.empty() || current.empty());

    // Paid with the newer token.
    const std::string first = sendCashierForm("pay", number, current);
    EXPECT_NE(first.find("付款成功"), std::string::npos) << first;
    EXPECT_NE(first.find("等待卖家发货"), std::string::npos) << first;
    EXPECT_EQ(first.find("卖家已发货"), std::string::npos) << "he ships later: " << first;

    // The stale token then answers with where the trade stands: already paid.
    const std::string late = sendCashierForm("pay", number, stale);
    EXPECT_EQ(late.find("没有交易被处理"), std::string::npos) << late;
    EXPECT_NE(late.find("已付款"), std::string::npos) << late;
    EXPECT_EQ(late.find("确认付款"), std::string::npos) << late;
    // One charge for the trade despite the stale form.
    EXPECT_EQ(market->chargesOf(tid).size(), 1u) << "charged once";

    // A form for nothing of the user's still settles nothing and says so.
    EXPECT_NE(sendCashierForm("pay", "P9999999999").find("没有交易被处理"), std::string::npos);
}

}  // namespace
