// The local marketplace, started in-process on loopback ports, answered through the
// project's own request classes with the configuration it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <set>
#include <mutex>
#include <string>

#include "Libraries/QDSDK/Classes/Models/QDItem.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/NSMutableURLRequest+Parameters.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAConsumer.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OADataFetcher.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAMutableURLRequest.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAServiceTicket.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAToken.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/RLYDecryption.h"
#include "Libraries/QDRelayer/Relayer/Core/RLY.h"
#include "Libraries/QDRelayer/Relayer/Core/RLYOAuthSharer.h"
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYOAuthView.h"
#include "Libraries/QDSDK/Classes/KAPILoginRequest.h"
#include "Libraries/QDShell/QDXLoginViewController.h"
#include "Libraries/QDShell/QDURLAction.h"
#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Libraries/QDSDK/Classes/QDSession.h"
#include "Libraries/QDSDK/Classes/Requests/KAPIAddCartRequest.h"
#include "Libraries/QDSDK/Classes/Requests/KAPIItemDetailRequest.h"
#include "Libraries/QDSDK/Classes/Requests/KAPIQueryTradeBuyRequest.h"
#include "Libraries/QDSDK/Classes/Requests/KAPISearchRequest.h"
#include "Libraries/QDSDK/Classes/Requests/VOXSearchRequest.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDShell/Portal/QDXPortalConfiguration.h"
#include "Platform/Foundation/Base64.h"
#include "XQMessengerKit/DataService/Audio/AudioPlayer.h"
#include "Platform/Foundation/NSString.h"
#include "Support/Runtime/TestJSON.h"
#include "MarketplaceExchanges.h"
#include "Libraries/QDTrip/Common/API/CommonUtility.h"
#include "Libraries/QDTrip/Common/API/QDFlightModule.h"
#include "Libraries/QDTrip/Common/API/QDTripCore.h"
#include "Libraries/QDTrip/EasyCore/EasyAction.h"
#include "Libraries/QDTrip/EasyCore/EasyCore.h"
#include "Libraries/QDSDK/Classes/VOXRequest.h"
#include "Libraries/QDXScreens/ItemDetail/QDItemDetailWebDescModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItem.h"
#include "Libraries/QDXScreens/Order/QDCreateOrderResult.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeData.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCheckButton.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Network/HTTPEngine.h"
#include "Platform/Network/HTTPRequest.h"
#include "Platform/Network/NetworkQueue.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/VirtualClock.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWebView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Tools/LocalMarketplace/LocalMarketplace.h"
#include "XQMessengerKit/inet/IosNet.h"
#include "XQMessengerKit/inet/inetcore/ImCommands.h"
#include "XQMessengerKit/inet/inetcore/INetImpl.h"
#include "XQMessengerKit/inet/inetcore/MessageRecords.h"

namespace {

// The buyer account most tests log in as. logIn uses this pair by default, and the messaging
// client logs in with the same nick behind LocalMarketplace::kMessagingSitePrefix.
constexpr const char* kBuyer = "demo";
constexpr const char* kPassword = "demo1234";
// The detail test expects this item's first SKU to be kSkuOfItem and its cart line's properties to
// name a colour. The cart and order-form tests use it wherever a SKU has to be chosen.
constexpr const char* kSkuItem = "1000000037";  // an item with SKUs in the catalogue
// Like every SKU id in these tests, it is its item's id with one more digit. The add-to-cart,
// order-form and createTradeOrder requests send it next to kSkuItem.
constexpr const char* kSkuOfItem = "10000000370";
// The cart test checks that a line of this item has no "skuInfo" at all. The order tests use it
// wherever no SKU should be chosen.
constexpr const char* kPlainItem = "1000000111";  // one without SKUs

// Records what the OAuth fetcher reports, through registered selectors.
class OAuthRecorder : public NSObject {
    // Registered by QD_REGISTER_CLASS below, so the OAuth fetcher can reach finished and fail
    // through selector names instead of a C++ interface.
    QD_CLASS(OAuthRecorder, NSObject)
public:
    // Empty unless a ticket finished and succeeded. requestToken reads an empty body as "no
    // token", whether the request failed or the site refused the consumer.
    std::string body;
    bool failed = false;
    // Keeps the bytes only when the data holds bytes, the ticket is present and it succeeded. A
    // finished but unsuccessful ticket leaves body empty, so a refusal looks the same as a
    // failure.
    void finished(std::shared_ptr<OAServiceTicket> ticket, Value data) {
        if (auto bytes = data.dataPtr(); bytes && ticket && ticket->didSucceed()) body.assign(bytes->begin(), bytes->end());
    }
    // Records only that a failure came; the ticket and the error are dropped.
    void fail(std::shared_ptr<OAServiceTicket>, std::shared_ptr<NSError>) { failed = true; }
};

}  // namespace

// The selector strings must match exactly the ones passed to
// fetchDataWithRequestDelegateDidFinishSelectorDidFailSelector in the OAuth step of the flight
// test; otherwise the fetcher finds no method to call and body stays empty.
QD_REGISTER_CLASS(OAuthRecorder, b) {
    b.selector("ticket:didFinishWithData:", &OAuthRecorder::finished);
    b.selector("ticket:didFailWithError:", &OAuthRecorder::fail);
}

namespace {

// One virtual clock for the binary, installed before the flight module starts its threads.
class Environment : public ::testing::Environment {
public:
    // Runs once, before the first test. Besides installing the virtual clock, it fixes the default
    // time zone, so every formatted time the tests expect ("pay_time", "consign_time", trace
    // steps) is read in that zone, whatever the machine's zone is.
    void SetUp() override {
        clock = VirtualClock::install();
        NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("Asia/Shanghai"));
    }
    // Kept for the whole binary. Tests reach it as environment->clock to advance it or set its
    // wall time, and WallTimeRestorer puts that wall time back.
    std::shared_ptr<VirtualClock> clock;
};
// Registering from a namespace-scope initializer runs before main, so the environment is set up
// before any test. gtest owns the object; the pointer is kept only to reach clock.
[[maybe_unused]] Environment* const environment =
    static_cast<Environment*>(::testing::AddGlobalTestEnvironment(new Environment));

// Outcome of one request. ok is set only by the success block, json by both blocks (a refusal's
// body is often JSON as well), and error only by the fail block. After a timeout all three keep
// their defaults.
struct Reply {
    bool ok = false;
    Value json;
    std::shared_ptr<QDErrorResponse> error;
};

// Puts the clock's wall time back as it was when a test that moves it ends.
struct WallTimeRestorer {
    VirtualClock& clock;
    double before = clock.timeIntervalSince1970();
    // Runs at scope exit, also when an ASSERT returns early, so a test that jumps the clock by
    // days does not leave later tests at a far later instant.
    ~WallTimeRestorer() { clock.setTimeIntervalSince1970(before); }
};

// Each test gets a fresh fixture: its own TemporaryHome, and a marketplace started by SetUp on
// that home's data folder.
class LocalMarketplaceTest : public ::testing::Test {
protected:
    // The marketplace keeps its state under home.path() + "/market". A new home per test keeps
    // carts, sessions and orders from leaking between tests, while start(false) within a test
    // keeps them.
    TemporaryHome home;
    std::unique_ptr<LocalMarketplace> market;
    // Answers and notifications arrive through the main run loop. Every wait pumps it with
    // runUntil until a condition holds or the bound of 10 runs out.
    std::shared_ptr<NSRunLoop> main = NSRunLoop::mainRunLoop();
    // Copied into the options only when start runs. A test that sets it has to call start again,
    // as the double-order test does, for the running marketplace to call it.
    std::function<void(const char*)> groupBuyOrderStep;  // given to the marketplace start() starts

    // Not a reset: on the fresh home the data folder is new, and start(false) keeps what an
    // earlier start in the same test wrote.
    void SetUp() override { start(false); }

    // Waits for the HTTP engine to have no active transfer before it clears the session and
    // configuration overrides and destroys the marketplace, so a transfer a test left running ends
    // while its server still exists.
    void TearDown() override {
        main->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }, 10);
        VOX::clearSession();
        Configuration::clearOverrides();
        market.reset();
    }

    // Starts the marketplace on the home's data folder and gives the client its configuration.
    void start(bool reset, double sellerFollowUpSeconds = 0) {
        // The previous instance is destroyed before the new one is built on the same data folder,
        // so two marketplaces never share that folder.
        market.reset();
        LocalMarketplace::Options options;
        options.dataFolder = home.path() + "/market";
        options.reset = reset;
        options.sellerFollowUpSeconds = sellerFollowUpSeconds;
        // sessionLifetime is read here, so a test that changes it calls start again (as the
        // lapsed-session test does). 0 means sessions do not lapse.
        options.sessionLifetimeSeconds = sessionLifetime;
        options.groupBuyOrderStep = groupBuyOrderStep;
        market = std::make_unique<LocalMarketplace>(options);
        auto st = market->start();
        ASSERT_TRUE(st) << st.error()->localizedDescription();
        // The order matters: the marketplace first writes its hosts and signing material as
        // configuration overrides, and then the SDK reads the configuration. Reconfiguring before
        // the overrides would leave the client pointing at the old material.
        market->overrideConfiguration();
        QDSDKConfigureAppFromConfiguration();
    }

    // Blocks the test, by pumping the main loop, until the request's success or fail block runs.
    // reply and done are shared_ptrs captured by value, so a block that fires after a timeout
    // still writes to live objects and not to this returned frame.
    Reply send(const std::shared_ptr<VOXRequest>& request) {
        auto reply = std::make_shared<Reply>();
        auto done = std::make_shared<bool>(false);
        request->setSuccessBlock([=](const std::shared_ptr<VOXRequest>& r) {
            reply->ok = true;
            reply->json = r->responseJSON();
            *done = true;
        });
        request->setFailBlock([=](const std::shared_ptr<VOXRequest>& r) {
            reply->error = r->responseError();
            reply->json = r->responseJSON();
            *done = true;
        });
        request->sendRequest();
        // A timeout is a test failure here. The copy returned then has ok false and no error, so
        // callers that read error must check ok first.
        EXPECT_TRUE(main->runUntil([&] { return *done; }, 10)) << "no answer";
        return *reply;
    }

    // Each entry of data becomes a parameter named by its key. With no data, only the method is
    // sent.
    Reply gateway(const std::string& method, Dictionary data = {}) {
        auto request = KAPIRequest::requestWithMethod(method);
        for (auto& [key, value] : data) request->addParam(value, key);
        return send(request);
    }

    // A login's session lifetime for the next start (0: no end).
    double sessionLifetime = 0;

    // Logs in; a remembered login keeps the user's name and auto-login token for the silent
    // log-in.
    void logIn(const std::string& nick = kBuyer, const std::string& password = kPassword, bool remember = false) {
        // Waits for whichever login notification comes first. A success adds 1 and a logout adds
        // 100, so the assert passes only on exactly one success and no logout: a success followed
        // by a logout gives 101, a timeout gives 0.
        auto login = std::make_shared<KAPILoginRequest>();
        login->setUsername(nick);
        login->setPassword(password);
        login->setRememberMe(remember);
        // The counter is atomic because the notification blocks and the wait below both read it.
        std::atomic<int> reports{0};
        auto token = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
            "QD_NOTIFICATION_USER_LOGGED_IN", Value(), [&](const std::shared_ptr<NSNotification>&) { ++reports; });
        auto failed = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
            "QD_NOTIFICATION_USER_LOGGED_OUT", Value(), [&](const std::shared_ptr<NSNotification>&) { reports += 100; });
        login->sendRequest();
        // The result is ignored: a timeout leaves reports at 0, and the assert below reports it.
        main->runUntil([&] { return reports > 0; }, 10);
        // Both observers are removed before the asserts. A failed ASSERT returns at once, and
        // blocks that capture this frame's locals must not outlive it.
        NSNotificationCenter::defaultCenter()->removeObserver(token);
        NSNotificationCenter::defaultCenter()->removeObserver(failed);
        ASSERT_EQ(reports.load(), 1) << "the login did not succeed";
        ASSERT_TRUE(VOX::isLoggedIn());
    }

    // A plain exchange with one of the marketplace's web hosts.
    std::shared_ptr<HTTPRequest> fetch(const std::string& url, const std::string& form = "") {
        // Goes to the marketplace's hosts through MarketplaceExchanges.h. The tests pass a form
        // for the cashier's POST pages and none for plain page reads.
        return marketplace_test::exchange(url, form);
    }

    // A flight action through the flight module: how it ended ("finish", "failed" or "" when it
    // did not) and its table.
    std::pair<std::string, Value> flightAction(uint32_t id, const Value& parameters) {
        // Also from MarketplaceExchanges.h. Callers check the event for "finish" before they read
        // the table.
        return marketplace_test::flightAction(id, parameters);
    }

    // An empty or unparsable body gives a default Value. Tests chain lookups on the result and
    // compare counts or strings, so a bad page fails a check instead of throwing.
    static Value parsed(const std::shared_ptr<HTTPRequest>& request) {
        auto value = JSON::parse(request->responseString().value_or(""));
        return value ? value.value() : Value();
    }
};

// Covers the client's own request classes against the gateway: a login, an item detail read into
// the client's model, the SKU, seller and trade parts, plus the timestamp, a shop and a refusal.
TEST_F(LocalMarketplaceTest, TheProjectsGatewayRequestsLogInAndReadTheCatalogueInTheirShapes) {
    logIn();
    EXPECT_EQ(VOX::userNick(), kBuyer);

    auto detail = std::make_shared<KAPIItemDetailRequest>();
    detail->setItemNumId(std::string(kSkuItem));
    Reply item = send(detail);
    ASSERT_TRUE(item.ok);
    // Reads the "item" part through QDModel, as the item screen would, so the test checks that the
    // shape maps onto the client's model and not only that the keys exist.
    auto record = QDModel::modelWithJSON<QDKapiItem>(item.json["item"]);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->itemNumId, std::optional<std::string>(kSkuItem));
    // The first SKU listed for kSkuItem must be kSkuOfItem; the cart and order tests rely on that
    // pairing.
    EXPECT_EQ(item.json["sku"]["skus"][0]["skuId"].asString(), std::optional<std::string>(kSkuOfItem));
    EXPECT_FALSE(item.json["sku"]["props"][0]["propName"].asString().value_or("").empty());
    EXPECT_EQ(item.json["seller"]["nick"].asString(), std::optional<std::string>("青禾小铺"));
    EXPECT_TRUE(item.json["trade"]["buySupport"].asString() == std::optional<std::string>("true"));

    // Server time, shop and an unknown item.
    EXPECT_GT(gateway("kapi.common.getTimestamp").json["t"].asString().value_or("").size(), 12u);
    // The shop is read through the generic gateway helper, with its id given as a string
    // parameter.
    EXPECT_EQ(gateway("kapi.shop.getWapShopInfo", {{"shopId", Value("70002")}}).json["title"].asString(),
              std::optional<std::string>("山月数码专营店"));
    // Item "1" is not in the catalogue. The refusal carries the error code the item screen reads
    // for a failed detail query.
    Reply missing = gateway("kapi.wdetail.getItemDetail", {{"itemNumId", Value("1")}});
    ASSERT_FALSE(missing.ok);
    EXPECT_EQ(missing.error->code(), std::optional<std::string>("ERRCODE_QUERY_DETAIL_FAIL"));
}

TEST_F(LocalMarketplaceTest, AWrongSignatureIsRefusedAndAWrongPasswordDoesNotLogIn) {
    // The application's own signing material (another secret) signs what this marketplace refuses.
    Configuration::setOverride("serviceClient.signingKeyText", Value("5A1C93E07B2D48F6A9C03E17D2B65F84"));
    Configuration::setOverride("serviceClient.signingBlock1", Value("pFhZscybsOz2w1KVlClznzFSgXkYKoT7fy5OrWc8p5c="));
    Configuration::setOverride("serviceClient.signingBlock2", Value("4GD+dLA/HJ9kwh3m7wCHVE5p5Xyjqg/iSBqVwQsLdYU="));
    // Reconfiguring right after the overrides makes the SDK sign with the other material. The
    // gateway refuses with its illegal-sign code and the open platform with "25", two different
    // shapes of refusal from two hosts.
    QDSDKConfigureAppFromConfiguration();
    Reply gatewayRefusal = gateway("kapi.common.getTimestamp");
    ASSERT_FALSE(gatewayRefusal.ok);
    EXPECT_EQ(gatewayRefusal.error->code(), std::optional<std::string>("FAIL_SYS_ILLEGAL_SIGN"));
    auto search = std::make_shared<VOXSearchRequest>();
    search->setKeyword(std::string("连衣裙"));
    Reply openRefusal = send(search);
    ASSERT_FALSE(openRefusal.ok);
    EXPECT_EQ(openRefusal.error->code(), std::optional<std::string>("25"));

    // start writes the marketplace's overrides again and reconfigures the SDK, so the timestamp
    // call that follows is signed in a way the gateway accepts.
    start(false);  // the marketplace's material again
    EXPECT_TRUE(gateway("kapi.common.getTimestamp").ok);
    // The failed login is sent by hand rather than through logIn, because logIn asserts success.
    // Here the logged-out notification is the outcome being waited for.
    auto login = std::make_shared<KAPILoginRequest>();
    login->setUsername(kBuyer);
    login->setPassword("not-the-password");
    bool loggedOut = false;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        "QD_NOTIFICATION_USER_LOGGED_OUT", Value(), [&](const std::shared_ptr<NSNotification>&) { loggedOut = true; });
    login->sendRequest();
    EXPECT_TRUE(main->runUntil([&] { return loggedOut; }, 10));
    NSNotificationCenter::defaultCenter()->removeObserver(token);
    EXPECT_FALSE(VOX::isLoggedIn());
    // The refusal's detail is where the login screen reads its message from.
    ASSERT_TRUE(login->responseError());
    // The message is the refusal's sub_msg; the login screen reads it from there.
    EXPECT_EQ(login->responseError()->sub_msg(), std::optional<std::string>("您输入的账户名和密码不匹配"));
    // Calls that need a user answer the expired-session code without one.
    Reply cart = gateway("com.quenda.kapi.cart.queryCartList");
    ASSERT_FALSE(cart.ok);
    EXPECT_EQ(cart.error->code(), std::optional<std::string>("27"));
}

// One purchase from end to end: a new address, a cart line, the buy-now form, the order with a
// chosen delivery and a paid service, payment through the web cashier, a logistics trace, and
// receipt confirmed on a web page. The trade moves through three status lists on the way.
TEST_F(LocalMarketplaceTest, CartOrderFormOrderAndWebCashierCarryOnePurchaseThrough) {
    logIn();
    Reply address = gateway("com.quenda.kapi.deliver.createAddress",
                            {{"fullName", Value("张三")}, {"mobile", Value("13800000000")}, {"post", Value("310000")},
                             {"divisionCode", Value("330106")}, {"addressDetail", Value("文三路1号")}});
    ASSERT_TRUE(address.ok);
    // Kept for the order below, which sends this new address rather than the buyer's starting one.
    std::string deliverId = address.json["deliverId"].asString().value_or("");

    auto add = std::make_shared<KAPIAddCartRequest>();
    add->setItemNumId(std::string(kSkuItem));
    add->setSkuId(std::string(kSkuOfItem));
    // Two units, so the line's promPrice can be checked as twice the unit price.
    add->setQuantity(2);
    ASSERT_TRUE(send(add).ok);
    Reply cart = gateway("com.quenda.kapi.cart.queryCartList");
    ASSERT_TRUE(cart.ok);
    Value line = cart.json["CartList"]["validList"][0]["cartList"][0];
    EXPECT_EQ(line["cartItemHiddenPart"]["itemId"].asString(), std::optional<std::string>(kSkuItem));
    EXPECT_EQ(line["cartItemDisplayPart"]["quantity"].asString(), std::optional<std::string>("2"));
    // Money in fen, as the cart reads it: one unit's price, and the line's for both units.
    std::string unitFen = line["cartItemHiddenPart"]["oldPrice"].asString().value_or("");
    ASSERT_FALSE(unitFen.empty());
    EXPECT_EQ(unitFen.find('.'), std::string::npos) << unitFen;
    // Fen are integers. If oldPrice were "12900", the line's promPrice must be exactly "25800"; a
    // decimal point in either would fail.
    EXPECT_EQ(line["cartItemDisplayPart"]["promPrice"].asString(), std::optional<std::string>(std::to_string(2 * std::stoll(unitFen))));
    EXPECT_EQ(cart.json["CartList"]["validList"][0]["cartConfig"]["name"].asString(), std::optional<std::string>("青禾小铺"));
    // The chosen SKU's properties name the entry; an entry without SKUs carries no "skuInfo" at all.
    EXPECT_NE(line["cartItemDisplayPart"]["skuInfo"].asString().value_or("").find("米白"), std::string::npos);
    // Goes straight to the marketplace, not through the client. The plain item may sit in another
    // seller's group, so the loop below scans every group and every entry.
    ASSERT_TRUE(market->putInCart(kBuyer, kPlainItem, 1));
    bool plainSeen = false;
    const Value groups = gateway("com.quenda.kapi.cart.queryCartList").json["CartList"]["validList"];
    for (size_t g = 0; g < groups.count(); ++g)
        for (size_t e = 0; e < groups[g]["cartList"].count(); ++e)
            if (Value entry = groups[g]["cartList"][e];
                entry["cartItemHiddenPart"]["itemId"].asString() == std::optional<std::string>(kPlainItem)) {
                plainSeen = true;
                // An entry without SKUs must not carry "skuInfo" at all; an empty string there
                // would fail as well.
                EXPECT_TRUE(entry["cartItemDisplayPart"]["skuInfo"].isNil()) << entry["cartItemDisplayPart"].description();
            }
    EXPECT_TRUE(plainSeen);

    auto form = std::make_shared<KAPIQueryTradeBuyRequest>();
    form->setItemId(std::string(kSkuItem));
    form->setSkuId(std::string(kSkuOfItem));
    form->setQuantity(std::string("1"));
    Reply buy = send(form);
    ASSERT_TRUE(buy.ok);
    auto data = QDModel::modelWithJSON<QDCreateTradeData>(buy.json);
    ASSERT_TRUE(data && data->itemInfo);
    EXPECT_TRUE(data->auctionNeedAddress());
    EXPECT_EQ(data->itemInfo->quantity, std::optional<std::string>("1"));
    // The demo buyer starts with one default address (see the address test), and one more was
    // created above.
    ASSERT_EQ(data->deliverList.size(), 2u) << "the address the buyer started with and the new one";
    ASSERT_EQ(data->payInfo.size(), 1u);
    EXPECT_EQ(data->hidden()["itemId"].asString(), std::optional<std::string>(kSkuItem));
    // The delivery modes, the dearer one last; the one chosen prices the trade's post.
    const auto& postage = data->deliverList[0]->postage;
    ASSERT_EQ(postage.size(), 2u);
    ASSERT_TRUE(postage[1]->shipping && postage[1]->price);
    // The cheaper mode's price may be absent and then counts as "0"; the dearer one must have a
    // price above it.
    EXPECT_GT(std::stod(*postage[1]->price), std::stod(postage[0]->price.value_or("0")));

    Dictionary order;
    // The order starts from the form's hidden fields, as the client submits them, and then the
    // chosen address and delivery mode overwrite their keys.
    for (auto& [key, value] : *data->hidden().dictionaryPtr()) order.set(key, value);
    order.set("deliverId", Value(deliverId));
    order.set("shipping", Value(*postage[1]->shipping));
    // The paid service the form offers with a switch, switched on.
    auto service = std::find_if(data->promInfo.begin(), data->promInfo.end(), [](const QDCreateTradeNodePtr& node) {
        return std::dynamic_pointer_cast<QDCreateTradeNodeTypeCheckButton>(node) != nullptr;
    });
    ASSERT_NE(service, data->promInfo.end());
    auto serviceSwitch = std::static_pointer_cast<QDCreateTradeNodeTypeCheckButton>(*service);
    EXPECT_FALSE(serviceSwitch->selected) << "off at first";
    serviceSwitch->selected = true;
    ASSERT_TRUE(serviceSwitch->key && serviceSwitch->value && serviceSwitch->dictionaryNeedToSubmit());
    // Switching the node on is what makes the client submit its key and value, so the order
    // carries the service exactly as the form would send it.
    order.set(*serviceSwitch->key, Value(*serviceSwitch->value));
    Reply created = gateway("kapi.trade.createTradeOrder", order);
    ASSERT_TRUE(created.ok);
    auto result = QDModel::modelWithJSON<QDCreateOrderResult>(created.json);
    ASSERT_TRUE(result && result->bizOrderId);
    std::string tid = *result->bizOrderId;

    // Lists the buyer's trades in one status through the open platform; each step below expects
    // the trade under a different status.
    auto trades = [&](const char* status) {
        auto request = VOXRequest::requestWithMethod("quenda.trades.bought.get");
        request->addParam(Value(status), "status");
        return send(request);
    };
    Value waiting = trades("WAIT_BUYER_PAY").json["trades"]["trade"][0];
    EXPECT_EQ(waiting["tid"].asString(), std::optional<std::string>(tid));
    // The post fee is the chosen (dearer) mode's price. Payment is the goods plus that fee; for
    // example, a total_fee of 129.00 and post of 15.00 must give 144.00.
    EXPECT_EQ(waiting["post_fee"].asString(), postage[1]->price);
    EXPECT_DOUBLE_EQ(std::stod(waiting["payment"].asString().value_or("0")),
                     std::stod(waiting["total_fee"].asString().value_or("0")) + std::stod(*postage[1]->price));
    // The service switched on is the trade's freight insurance, paid apart.
    EXPECT_EQ(waiting["has_yfx"], Value(true));
    // The freight insurance's fee equals the price of the feature behind the switch that was
    // turned on.
    EXPECT_EQ(waiting["yfx_fee"].asString(), serviceSwitch->feature()->price);

    // The web cashier at the address the client builds: its form "pays", then redirects.
    std::string payNumber = created.json["coinwellOrderId"].asString().value_or("");
    // The client builds the cashier's address from coinwellOrderId; the page must be served and
    // must show its pay button text.
    auto cashier = fetch(VOX::tradePayURL(payNumber));
    EXPECT_EQ(cashier->responseStatusCode(), 200);
    EXPECT_NE(cashier->responseString().value_or("").find("确认付款"), std::string::npos);
    // The cashier's form is posted by hand with the pay number and the current wap session id, as
    // the page would submit it.
    auto paid = fetch(market->origin(LocalMarketplace::Host::Web) + "/w/pay_submit.do",
                      "trade_nos=" + payNumber + "&s_id=" + VOX::wapSID());
    EXPECT_NE(paid->responseString().value_or("").find("付款成功"), std::string::npos);
    EXPECT_NE(paid->responseString().value_or("").find(LocalMarketplace::kCashierWayBack), std::string::npos)
        << "the result page tells the way back";
    // Once paid, this trade lists under WAIT_BUYER_CONFIRM_GOODS right away, so its seller ships
    // at payment.
    EXPECT_EQ(trades("WAIT_BUYER_CONFIRM_GOODS").json["trades"]["trade"][0]["tid"].asString(), std::optional<std::string>(tid));
    Reply trace = gateway("kapi.logistic.getlogisticbyorder", {{"orderId", Value(tid)}});
    EXPECT_GT(trace.json["trace_list"]["transit_step_info"].count(), 0u);

    // Receipt is confirmed on the page whose address the gateway gives.
    Reply confirmPage = gateway("com.quenda.wireless.coinwell.getConfirmGoodsUrl", {{"payOrderId", Value(tid)}});
    // The confirm page's address is taken from the gateway's answer rather than built here.
    std::string confirmURL = confirmPage.json["result"].asString().value_or("");
    EXPECT_NE(fetch(confirmURL)->responseString().value_or("").find("确认收货"), std::string::npos);
    auto confirmed = fetch(market->origin(LocalMarketplace::Host::Web) + "/w/confirm_submit.do",
                           "trade_nos=" + payNumber + "&s_id=" + VOX::wapSID());
    EXPECT_NE(confirmed->responseString().value_or("").find("交易完成"), std::string::npos);
    EXPECT_NE(confirmed->responseString().value_or("").find(LocalMarketplace::kCashierWayBack), std::string::npos);
    // Exactly one trade is finished: the one bought here.
    EXPECT_EQ(trades("TRADE_FINISHED").json["trades"]["trade"].count(), 1u);
}

// Each case builds the cart confirmation for two units, writes the chosen delivery mode (or none)
// into the key ending in "post", creates the order, and checks the billed post fee and payment in
// yuan against the fen the confirmation offered.
TEST_F(LocalMarketplaceTest, ACartOrderIsBilledTheDeliveryChosenAmongThoseItsConfirmationOffered) {
    logIn();
    auto address = market->keepAddress(kBuyer, "王小明", "文三路 90 号");
    ASSERT_TRUE(address);
    // Turns fen into the yuan text the trade list shows: 2350 gives "23.50" and 1500 gives
    // "15.00".
    auto yuanText = [](int64_t fen) {
        char text[32];
        std::snprintf(text, sizeof text, "%lld.%02lld", (long long)(fen / 100), (long long)(fen % 100));
        return std::string(text);
    };
    struct Case {
        const char* name;
        std::optional<std::string> mode;  // what the client writes into the order's "…post" key
        std::optional<int64_t> extraFen;  // the fee above 快递's; nullopt: refused
    };
    // nullopt keeps the confirmation's own value for the post key, which must bill the first mode.
    // "9" is a mode not offered and must be refused without ordering anything.
    const Case cases[] = {
        {"nothing chosen: the first offered", std::nullopt, 0},
        {"快递", "1", 0},
        {"EMS", "7", 1500},
        {"a delivery not offered", "9", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new cart line every round: the earlier rounds ordered theirs, so each confirmation
        // covers just this line.
        auto line = market->putInCart(kBuyer, kPlainItem, 2);
        ASSERT_TRUE(line);
        Reply build = gateway("com.quenda.kapi.cart.buildConfirmOrderInfo",
                              {{"cartIds", Value(*line)}, {"addressId", Value(*address)}, {"cartType", Value("")}});
        ASSERT_TRUE(build.ok);
        Value order = build.json["confirmOrderInfo"]["cartOrderManifestPartList"][0];
        Value modes = order["cartOrderPostPart"]["orderPostInfoPartList"];
        ASSERT_EQ(modes.count(), 2u);
        EXPECT_EQ(modes[0]["name"].asString(), std::optional<std::string>("快递"));
        EXPECT_EQ(modes[1]["name"].asString(), std::optional<std::string>("EMS"));
        // The first offered mode sets the base fee, and EMS must cost 1500 fen more; the cases'
        // extraFen are measured against this base.
        const int64_t baseFee = std::stoll(modes[0]["postFee"].asString().value_or("0"));
        EXPECT_EQ(std::stoll(modes[1]["postFee"].asString().value_or("0")), baseFee + 1500);
        const int64_t itemsFen =
            std::stoll(order["cartOrderLevelPart"]["cartOrderDisplayPart"]["orderTotalPrice"].asString().value_or("0"));

        // The create request as the client makes it: every level's hidden attributes, the
        // chosen delivery written into the order's key that ends in "post".
        Dictionary data;
        // The create request is assembled as the client does it: the hidden attributes of all
        // orders first, the address, then the order's own hidden attributes.
        const Value allOrders = build.json["confirmOrderInfo"]["manifestPart"]["cartAllOrderHiddenData"]["attributes"];
        const Value ofOrder = order["cartOrderLevelPart"]["cartOrderHiddenData"]["attributes"];
        ASSERT_TRUE(allOrders.isDictionary() && ofOrder.isDictionary());
        for (auto& [key, value] : *allOrders.dictionaryPtr()) data.set(key, value);
        data.set("addressId", Value(*address));
        for (auto& [key, value] : *ofOrder.dictionaryPtr()) {
            // Matches on the last four characters: "xxxpost" is a post key, while "postxxx" and a
            // key shorter than four characters are not.
            const bool postKey = key.size() >= 4 && key.compare(key.size() - 4, 4, "post") == 0;
            data.set(key, postKey && c.mode ? Value(*c.mode) : value);
        }
        Reply created = gateway("com.quenda.kapi.cart.createCartOrder", data);
        // For the mode not offered, the refusal must leave the cart as it was: one valid group, so
        // nothing was ordered.
        if (!c.extraFen) {
            EXPECT_FALSE(created.ok);
            Reply cart = gateway("com.quenda.kapi.cart.queryCartList");
            EXPECT_EQ(cart.json["CartList"]["validList"].count(), 1u) << "nothing was ordered";
            continue;
        }
        ASSERT_TRUE(created.ok);
        // The cart order answers its order id under "bizOrderIds"; the trade is then looked up by
        // that id among those waiting for payment.
        std::string tid = created.json["orderIds"]["bizOrderIds"].asString().value_or("");
        auto request = VOXRequest::requestWithMethod("quenda.trades.bought.get");
        request->addParam(Value("WAIT_BUYER_PAY"), "status");
        Value trade;
        const Value trades = send(request).json["trades"]["trade"];
        for (size_t i = 0; i < trades.count(); ++i)
            if (trades[i]["tid"].asString() == std::optional<std::string>(tid)) trade = trades[i];
        ASSERT_FALSE(trade.isNil());
        // For EMS with base 1000 fen and goods 4600 fen, post_fee must read "25.00" and payment
        // "71.00".
        EXPECT_EQ(trade["post_fee"].asString(), std::optional<std::string>(yuanText(baseFee + *c.extraFen)));
        EXPECT_EQ(trade["payment"].asString(), std::optional<std::string>(yuanText(itemsFen + baseFee + *c.extraFen)));
    }
}

// Checks four kinds of answer: the site search read into the client's row model, two open-platform
// calls, the portal configuration decoded down to the two pages it names, and the page tables
// those pages serve, including a picture and a brand page.
TEST_F(LocalMarketplaceTest, SearchSiteOpenPlatformAndPageDocumentsAnswerInTheirShapes) {
    auto search = std::make_shared<KAPISearchRequest>();
    search->setKeyword(std::string("连衣裙"));
    Reply site = send(search);
    ASSERT_TRUE(site.ok);
    ASSERT_GT(site.json["items"].count(), 0u);
    // The first result is read through QDWapItem, so the test checks the fields the result row
    // shows: title and seller location.
    auto first = site.json["items"][0].objectAs<QDWapItem>();
    ASSERT_TRUE(first);
    EXPECT_NE(first->title().value_or("").find("连衣裙"), std::string::npos);
    EXPECT_FALSE(first->locationString().empty()) << "the result rows show where the seller is";

    auto open = std::make_shared<VOXSearchRequest>();
    open->setKeyword(std::string("耳机"));
    Reply items = send(open);
    ASSERT_TRUE(items.ok);
    EXPECT_GT(items.json["items"].count(), 0u);
    // Sent as a bare method with no parameters; a non-empty "number" list is enough.
    Reply swarm = send(VOXRequest::requestWithMethod("quenda.bee.itemids.get"));
    ASSERT_TRUE(swarm.ok);
    EXPECT_GT(swarm.json["item_ids"]["number"].count(), 0u);

    // The portal configuration: a split screen of the featured categories page and the home
    // page the marketplace serves, newer than the built-in document, with a notice.
    std::string web = Configuration::stringForKeyPath("hosts.mainWebBaseURL");
    Value portal = parsed(fetch(web + "/go/rgn/quenda4ipad/portal_configuration.php"));
    auto configuration = QDXPortalConfiguration::configurationWithDictionary(portal);
    ASSERT_TRUE(configuration->timestamp());
    EXPECT_GT(configuration->timestamp()->timeIntervalSince1970, 1325347200) << "later than the built-in document";
    EXPECT_TRUE(configuration->systemAlertEndDatetime());
    const std::string page = configuration->portalPageURL.value_or("");
    // The portal page is a controller URL whose _controllers argument is a percent-encoded JSON
    // array, decoded below into exactly two entries.
    const std::string splitPrefix = "controller://QDSplitViewController?_controllers=";
    ASSERT_EQ(page.rfind(splitPrefix, 0), 0u) << page;
    Value controllers = test_support::json(
        NSString::stringByReplacingPercentEscapesUsingEncoding(page.substr(splitPrefix.size()), NSUTF8StringEncoding)
            .value_or(""));
    ASSERT_EQ(controllers.count(), 2u);
    std::vector<std::string> pageURLs;
    for (const Value& entry : *controllers.arrayPtr()) {
        EXPECT_TRUE(entry["with_navigation_container"].boolValue());
        const std::string url = entry["url"].stringValue();
        // 18 is the length of "_initialArguments=". What follows, once unescaped, is a JSON array
        // whose first element is the page's URL.
        const std::string arguments = url.substr(url.find("_initialArguments=") + 18);
        pageURLs.push_back(test_support::json(NSString::stringByReplacingPercentEscapesUsingEncoding(arguments, NSUTF8StringEncoding)
                                                  .value_or(""))[0]
                               .stringValue());
    }
    EXPECT_EQ(controllers[0]["url"].stringValue().rfind("controller://QDXFeaturedCategoriesViewController?", 0), 0u);
    EXPECT_EQ(controllers[1]["url"].stringValue().rfind("controller://QDXHomeViewController?", 0), 0u);
    Value featured = parsed(fetch(pageURLs[0]));
    Value categories = featured["QDPageTable"]["_sections"][0]["QDTableSection"]["_rows"];
    ASSERT_GT(categories.count(), 1u);
    Value category = categories[1]["QDXFeaturedCategoryRow"];
    EXPECT_FALSE(category["_categoryId"].stringValue().empty());
    ASSERT_GT(category["_subrows"].count(), 0u);
    Value subrow = category["_subrows"][0]["QDXFeaturedSubCategoryRow"];
    EXPECT_EQ(parsed(fetch("http://" + subrow["_url"].stringValue().substr(12)))["QDPageTable"]["_sections"][0]
                  ["QDTableSection"]["_rows"].count() > 0,
              true);
    Value home = parsed(fetch(pageURLs[1]));
    ASSERT_TRUE(home["QDPageTable"]["_sections"].isArray());
    Value row = home["QDPageTable"]["_sections"][0]["QDTableSection"]["_rows"][0]["QDTableRow"];
    EXPECT_FALSE(row["_url"].asString().value_or("").empty());
    // The row's picture address plus a size suffix, as the client asks for a thumbnail.
    auto picture = fetch(row["_layout"]["QDImageLayout"]["_imageURL"].asString().value_or("") + "_120x120.jpg");
    EXPECT_EQ(picture->responseStatusCode(), 200);
    const Bytes& png = picture->responseData();
    ASSERT_GT(png.size(), 8u);
    // A PNG file starts with one byte followed by the letters "PNG", so bytes 1 to 3 are compared.
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    // A brand's page (a shop of the brand map, every category) is titled with the brand.
    Value brand = parsed(fetch(web + "/go/rgn/quenda4ipad/category.php?cid=&shop=70002"));
    EXPECT_EQ(brand["QDPageTable"]["_navigationTitle"].stringValue(), "山月数码专营店");
    EXPECT_GT(brand["QDPageTable"]["_sections"][0]["QDTableSection"]["_rows"].count(), 0u);
    Value appConfiguration = parsed(fetch(web + "/go/rgn/quenda4ipad/app_configurations.php"));
    EXPECT_TRUE(appConfiguration["h5_substitute_urls"]["detail"].isString());
}

// The site's own category ids (those the application's built-in pages name) list the goods of
// their kind under their own name: a subcategory those whose titles say what it is, 今日团购 the
// group buys.
TEST_F(LocalMarketplaceTest, TheSitesOwnCategoryIdsListTheirGoods) {
    // Each case gives a category id, the page title it must have, a word every row's layout must
    // contain, and an exact row count (0 meaning at least one row).
    const std::string pages = Configuration::stringForKeyPath("hosts.mainWebBaseURL") + "/go/rgn/quenda4ipad/category.php?cid=";
    const struct {
        const char* cid;
        const char* title;
        const char* word;  // in every listed title
        size_t count;
    } cases[] = {
        {"1", "女装", "女装", 12},      {"1-1", "连衣裙", "连衣裙", 3}, {"1-3", "半身裙", "半身裙", 3},
        {"2", "数码", "手机数码", 21},  {"2-1", "手机", "智能手机", 1}, {"2-11", "路由器", "路由器", 1},
        {"3-1", "床品", "抱枕", 3},     {"4-1", "今日团购", "", 0},     {"5", "美食", "零食", 12},
    };
    for (const auto& c : cases) {
        Value page = parsed(fetch(pages + c.cid))["QDPageTable"];
        EXPECT_EQ(page["_navigationTitle"].stringValue(), c.title) << c.cid;
        Value rows = page["_sections"][0]["QDTableSection"]["_rows"];
        // Only the group-buy case has count 0, so its length is not fixed, only that it is not
        // empty.
        if (c.count) EXPECT_EQ(rows.count(), c.count) << c.cid;
        else EXPECT_GT(rows.count(), 0u) << c.cid;
        for (size_t i = 0; i < rows.count(); ++i) {
            const std::string row = rows[i]["QDTableRow"]["_layout"]["QDImageLayout"].description();
            EXPECT_NE(row.find(c.word), std::string::npos) << c.cid << ": " << row;
            // For the empty word, find("") always matches at 0, so the word check passes; instead
            // every row must show the group-buy price label.
            if (!*c.word) EXPECT_NE(row.find("团购价"), std::string::npos) << c.cid << ": " << row;
        }
    }
    // An id the site does not hold lists nothing.
    EXPECT_EQ(parsed(fetch(pages + "9-9"))["QDPageTable"]["_sections"][0]["QDTableSection"]["_rows"].count(), 0u);
}

// The home page ends with About and feedback as the main screen's script actions; the login
// panel's "忘记密码?" and "注册" lead to pages of its own web site.
TEST_F(LocalMarketplaceTest, TheHomePagesFootAndTheLoginPanelsLinksAreItsOwn) {
    const std::string web = Configuration::stringForKeyPath("hosts.mainWebBaseURL");
    Value sections = parsed(fetch(web + "/go/rgn/quenda4ipad/home.php"))["QDPageTable"]["_sections"];
    ASSERT_GT(sections.count(), 0u);
    // The last section is the one the home page ends with; its title must be "更多".
    Value more = sections[sections.count() - 1]["QDTableSection"];
    EXPECT_EQ(more["_title"].stringValue(), "更多");
    std::vector<std::pair<std::string, std::string>> rows;
    for (size_t i = 0; i < more["_rows"].count(); ++i) {
        Value row = more["_rows"][i];
        // Each row's URL is parsed with the client's own QDURLAction, with no path, a style of -1
        // and no source view, so the check is on how the application reads the link.
        auto action = QDURLAction::actionWithURLPathTargetTransitionStyleSourceView(
            row["QDTableRow"]["_url"].asString(), std::nullopt, QDTransitionStyle(-1), nullptr);
        EXPECT_TRUE(action->isScriptAction());
        EXPECT_EQ(action->target(), std::optional<std::string>("_main"));
        // The script action's selector is what the main screen calls. An action without one
        // records "" and fails the comparisons below.
        const Value* selector = action->scriptData().find("selector");
        rows.emplace_back(selector ? selector->asString().value_or("") : "",
                          row["QDTableRow"]["_layout"]["QDImageLayout"].description());
    }
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].first, "showAboutInfo");
    EXPECT_NE(rows[0].second.find(LocalMarketplace::kAboutRowTitle), std::string::npos);
    EXPECT_EQ(rows[1].first, "showFeedback");
    EXPECT_NE(rows[1].second.find(LocalMarketplace::kFeedbackRowTitle), std::string::npos);

    // The login panel builds each link from a configuration key plus a path constant. Both keys
    // must resolve to the marketplace's web origin, and the page must carry its title.
    const struct {
        const char* key;
        const char* path;
        const char* title;
    } links[] = {{QDXLoginViewController::kAccountSecurityBaseURLKey, QDXLoginViewController::kForgetPasswordPath, "找回密码"},
                 {QDXLoginViewController::kMemberBaseURLKey, QDXLoginViewController::kRegisterPath, "注册新账号"}};
    for (const auto& link : links) {
        SCOPED_TRACE(link.key);
        const std::string base = Configuration::stringForKeyPath(link.key);
        EXPECT_EQ(base, market->origin(LocalMarketplace::Host::Web));
        auto page = fetch(base + link.path);
        EXPECT_EQ(page->responseStatusCode(), 200);
        EXPECT_NE(page->responseString().value_or("").find(link.title), std::string::npos);
    }
}

// The description model loads without a session. Its page must start with the item's text, hold a
// property table and the pictures, and the raw method must honour "fields" and refuse an unknown
// item.
TEST_F(LocalMarketplaceTest, TheItemPagesDescriptionModelReadsTheSellersDescription) {
    // Anyone may read it: the model asks without a session, as the item page does.
    auto model = std::make_shared<QDItemDetailWebDescModel>(kSkuItem);
    model->loadMore(0, false);
    // The model's request stopping counts as an answer; isLoaded then tells a success from a
    // failure.
    ASSERT_TRUE(main->runUntil([&] { return !model->request()->isRunning(); }, 10)) << "no answer";
    ASSERT_TRUE(model->isLoaded()) << "the description failed to load";
    const std::string page = model->webDesc().value_or("");
    EXPECT_EQ(page.rfind("<html><body><p>连衣裙：精选材料", 0), 0u) << page;
    // The item's properties in a styled table, as sellers lay them out.
    EXPECT_NE(page.find("<table class=\"props\">"), std::string::npos) << page;
    EXPECT_NE(page.find("<td class=\"name\">品牌</td><td>青禾</td>"), std::string::npos) << page;
    // Pictures live at "<origin>/pic/<item>_<n>.jpg". The first (0) and the fourth (3) must both
    // appear as img tags.
    const std::string pictures = market->origin(LocalMarketplace::Host::Pictures) + "/pic/" + kSkuItem + "_";
    EXPECT_NE(page.find("<img src=\"" + pictures + "0.jpg\""), std::string::npos) << page;
    EXPECT_NE(page.find("<img src=\"" + pictures + "3.jpg\""), std::string::npos) << page;

    // Only the fields asked; an unknown item is refused.
    auto get = [&](const char* id, const char* fields) {
        auto request = VOXRequest::requestWithMethod(QDItemDetailWebDescModel::kMethod);
        request->setNeedsUserSession(false);
        request->addParam(Value(fields), "fields");
        request->addParam(Value(id), "num_iid");
        return send(request);
    };
    Reply titleOnly = get(kSkuItem, "num_iid,title");
    ASSERT_TRUE(titleOnly.ok);
    EXPECT_EQ(titleOnly.json["item"]["title"].asString(), std::optional<std::string>("简约连衣裙 女装1号"));
    // num_iid comes back as a number and not as a string, which longLongValue reads.
    EXPECT_EQ(titleOnly.json["item"]["num_iid"].longLongValue(), 1000000037);
    EXPECT_TRUE(titleOnly.json["item"]["desc"].isNil());
    Reply missing = get("1", "num_iid,desc");
    ASSERT_FALSE(missing.ok);
    // The refusal carries the open platform's item-not-exist code.
    EXPECT_EQ(missing.error->code(), std::optional<std::string>("isv.item-not-exist"));
}

// The item link the client copies ("/item.htm?id=N" on the item site) and the short page
// address "/iN.htm" both show the item in a browser; an unknown item is "宝贝不存在".
TEST_F(LocalMarketplaceTest, TheCopiedItemLinkAndTheShortItemPageShowTheItem) {
    // An item model with just its num_iid: itemLinkForWeb builds the copied link from that id and
    // the configured host.
    auto item = QDModel::model<QDItem>();
    item->setNum_iid(Value(kSkuItem));
    const std::string web = market->origin(LocalMarketplace::Host::Web);
    struct Row {
        std::string url;
        int status;
        const char* shows;
    } rows[] = {
        {item->itemLinkForWeb(), 200, "简约连衣裙 女装1号"},
        {web + "/i" + kSkuItem + ".htm", 200, "简约连衣裙 女装1号"},
        {web + "/item.htm?id=1", 404, "宝贝不存在"},
        {web + "/item.htm", 404, "宝贝不存在"},
    };
    // Each row gives an address, the status it must answer and a text its page shows. Unknown and
    // missing ids are 404 pages that still say the item does not exist.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.url);
        auto page = fetch(row.url);
        EXPECT_EQ(page->responseStatusCode(), row.status);
        EXPECT_NE(page->responseString().value_or("").find(row.shows), std::string::npos);
    }
    // The copied link must start with the marketplace's web origin followed by "/item.htm?id=".
    EXPECT_EQ(item->itemLinkForWeb().rfind(web + "/item.htm?id=", 0), 0u) << "on the marketplace's web host";
}

// A messaging client of its own on the process's engine, logged in as a marketplace user; it keeps
// every notify and call answer the server sends it.
class MarketplaceMessagingClient {
public:
    // Receives both notifies and call answers for the client. received keeps every notify in
    // arrival order; answers counts only successful call answers, and failed ones are dropped.
    struct Sink : ClientAsyncNotifyServiceBase, AsyncCallbackBase {
        std::vector<std::pair<uint32_t, std::string>> received;
        size_t answers = 0;
        void notifyForParam(uint32_t cmdid, const std::string& param) override { received.emplace_back(cmdid, param); }
        void responseSuccessForReqParamForRspData(uint32_t, const std::string&, const std::string&) override { ++answers; }
        void responseFailForReqParamForError(uint32_t, const std::string&, const std::shared_ptr<NSError>&) override {}
    };

    // The device type, client version and sink are set before any login, on a fresh network engine
    // of the client's own.
    MarketplaceMessagingClient() : net(std::make_shared<IosNet>(std::make_shared<INetImpl>())) {
        net->setDevtype(5);
        net->setCliVersion("1.1.1_IPHONE_QD");
        net->setClientService(sink);
    }
    // shutdown, then runUntilIdle, so work the shutdown posted to the main loop runs while the
    // client and its sink still exist.
    ~MarketplaceMessagingClient() {
        net->shutdown();
        NSRunLoop::mainRunLoop()->runUntilIdle();
    }

    // Logs in; answers the login's token (empty when it failed).
    std::string logIn(const std::string& nick, const std::string& password) {
        // The login id is the site prefix plus the nick, and the allot address carries it, so the
        // marketplace can tell which user is connecting.
        const std::string loginId = LocalMarketplace::kMessagingSitePrefix + nick;
        net->setAllotSrv(IosNet::defaultAllotURL() + loginId);
        std::string token;
        bool success = false;
        // Added before initNet and the login start, so a success notification posted quickly is
        // not missed. It also records the token and the server's base number.
        auto observer = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
            kIOSNetNotificationLoginSuccess, Value(), [&](const std::shared_ptr<NSNotification>& note) {
                success = true;
                token = note->object()[kIOSNetKeyToken].asString().value_or("");
                baseNumber = note->object()[kIOSNetKeyBaseNumber].longLongValue();
            });
        net->initNet(1);
        // A password type of 3, no last server, check code or auth code URL, and a fixed device
        // id.
        net->startLoginWithLoginIdWithPwWithPwTypeWithLastSrvWithCheckcodeWithAuthCodeUrlWithUUID(
            loginId, password, 3, std::nullopt, std::nullopt, std::nullopt, std::string("uuid-1"));
        // On a timeout the token stays empty; callers assert it is not empty.
        EXPECT_TRUE(NSRunLoop::mainRunLoop()->runUntil([&] { return success; }, 10)) << "no messaging login";
        NSNotificationCenter::defaultCenter()->removeObserver(observer);
        return token;
    }
    // Answers reach sink as call answers, and notifies reach sink separately.
    void call(uint32_t cmdid, const std::string& body) { net->asyncCallForParamForCallbackForTimeout(cmdid, body, sink, 5); }
    // Sends a text to a seller; answers the first chat message notify (the seller's answer), waiting for it.
    std::optional<std::string> askSeller(const std::string& sellerId, const std::string& text, int msgId) {
        // The item's first field is the message type: 0 for text here, and 2 for voice as the
        // voice test checks on the answer.
        return askSellerWith(sellerId, SMsgItem{0, text, "", 0, 0}, msgId);
    }
    // Packs a one-item message body into a send request with the given message id, sends it and
    // waits for a chat notify. notified returns the first chat notify ever received, so a second
    // question on the same client gets the first answer again.
    std::optional<std::string> askSellerWith(const std::string& sellerId, const SMsgItem& item, int msgId) {
        CImReqSendimmessage message;
        message.receiverId = sellerId;
        message.sendFlag = 1;
        message.msgId = msgId;
        SMessageBody body;
        body.items.push_back(item);
        message.content = packStruct(body);
        std::string packed;
        message.packBody(packed);
        call(IM_REQ_SENDIMMESSAGE, packed);
        return notified(IM_NTF_IMMESSAGE);
    }
    // The first notify of the command, waiting for it.
    std::optional<std::string> notified(uint32_t cmdid) {
        // Scans every notify received so far in arrival order and points at the first body of the
        // command, or at nothing.
        auto find = [&]() -> const std::string* {
            for (auto& [id, body] : sink->received)
                if (id == cmdid) return &body;
            return nullptr;
        };
        // A timeout is not reported here; it surfaces as std::nullopt, which callers assert
        // against.
        NSRunLoop::mainRunLoop()->runUntil([&] { return find() != nullptr; }, 10);
        if (auto body = find()) return *body;
        return std::nullopt;
    }
    // The text of a chat message notify.
    static std::string chatText(const std::string& body, std::string* sender = nullptr) {
        CImNtfImmessage message;
        SMessageBody content;
        if (message.unpackBody(body) != 0 || unpackStruct(content, message.content) != 0 || content.items.size() != 1)
            return "";
        if (sender) *sender = message.senderId;
        return content.items[0].content;
    }

    std::shared_ptr<IosNet> net;
    std::shared_ptr<Sink> sink = std::make_shared<Sink>();
    // Set by the login observer, so it holds the last successful login's value; the timing test
    // expects it in units of 1/10000 second.
    int64_t baseNumber = 0;  // the last login's, from the server's time
};

// A messaging login, a question to a seller, and the seller's answer: it must come from that
// seller, quote the question, and both messages must be kept in the buyer's chat history.
TEST_F(LocalMarketplaceTest, MessagingLoginAndASellerWhoAnswersAChat) {
    MarketplaceMessagingClient client;
    ASSERT_FALSE(client.logIn(kBuyer, kPassword).empty());

    auto reply = client.askSeller("vovudura山月数码", "耳机有货吗？", 42);
    ASSERT_TRUE(reply) << "the seller did not answer";
    std::string sender;
    EXPECT_NE(MarketplaceMessagingClient::chatText(*reply, &sender).find("耳机有货吗？"), std::string::npos);
    EXPECT_EQ(sender, "vovudura山月数码");
    // The question and the answer, in that order: the question's text is the first kept entry.
    ASSERT_EQ(market->chatMessagesOf(kBuyer).size(), 2u) << "the question and the answer are kept";
    EXPECT_EQ(market->chatMessagesOf(kBuyer)[0]["text"].stringValue(), "耳机有货吗？");
}

// A voice message is answered with the sellers' voice: an AMR file on the picture host that the
// client's voice player downloads and decodes.
TEST_F(LocalMarketplaceTest, ASellerAnswersAVoiceMessageWithAVoiceTheClientPlays) {
    MarketplaceMessagingClient client;
    ASSERT_FALSE(client.logIn(kBuyer, kPassword).empty());
    const std::string sent = market->origin(LocalMarketplace::Host::Pictures) + "/upload/0123abcd.amr";
    // A voice item (type 2) whose content is the address of an uploaded voice; the answer must
    // also be a voice.
    auto reply = client.askSellerWith("vovudura山月数码", SMsgItem{2, sent, "", 1206, 3}, 43);
    ASSERT_TRUE(reply) << "the seller did not answer";
    CImNtfImmessage notify;
    SMessageBody content;
    ASSERT_EQ(notify.unpackBody(*reply), 0);
    ASSERT_EQ(unpackStruct(content, notify.content), 0);
    ASSERT_EQ(content.items.size(), 1u);
    const SMsgItem& voice = content.items[0];
    EXPECT_EQ(notify.senderId, "vovudura山月数码");
    EXPECT_EQ(voice.type, 2);
    EXPECT_EQ(voice.duration, LocalMarketplace::kSellerVoiceSeconds);
    // The answer's content is an address under the picture host's "/upload/" path, which the voice
    // player then downloads.
    EXPECT_EQ(voice.content.rfind(market->origin(LocalMarketplace::Host::Pictures) + "/upload/", 0), 0u) << voice.content;

    auto kept = market->chatMessagesOf(kBuyer);
    ASSERT_EQ(kept.size(), 2u) << "the voice and the answer are kept";
    EXPECT_EQ(kept[0]["voice"].stringValue(), sent);
    EXPECT_EQ(kept[1]["voice"].stringValue(), voice.content);

    // Download and decode go through the client's own voice code; an empty result means either
    // step failed.
    auto wav = AudioPlayer::wavDataForVoiceURL(voice.content);
    ASSERT_TRUE(wav) << "the answer's voice did not download or decode";
    AudioPlayer player(wav, {});
    // The decoded length must match the marketplace's answer length within 0.05.
    EXPECT_NEAR(player.getSoundTimeLenth(), double(LocalMarketplace::kSellerVoiceSeconds), 0.05);
    ASSERT_TRUE(player.startPlay());
    EXPECT_TRUE(player.isPlaying());
    player.stopPlaying();
}

// A seller writes while the buyer is away: the message is kept offline, announced by a tip at the
// next login, handed out by the web service only for the login's token, deleted by the client's
// request, and after that messages are pushed at once.
TEST_F(LocalMarketplaceTest, ASellerWritesToAUserWhoIsAwayAndTheMessageWaitsOffline) {
    constexpr const char* kSellerNick = "青禾小铺";
    const std::string buyerId = std::string(LocalMarketplace::kMessagingSitePrefix) + kBuyer;
    // The result is an error for an unknown seller. Otherwise it holds whether the message was
    // pushed: false here, since no buyer is connected.
    auto kept = market->sellerWrites(kSellerNick, kBuyer, "新款到货了");
    ASSERT_TRUE(kept) << kept.error()->localizedDescription();
    EXPECT_FALSE(*kept) << "nobody to push it to";
    EXPECT_EQ(market->offlineMessageCount(kBuyer), 1u);
    EXPECT_FALSE(market->sellerWrites("没有这个卖家", kBuyer, "x")) << "an unknown seller";

    MarketplaceMessagingClient client;
    const std::string token = client.logIn(kBuyer, kPassword);
    ASSERT_FALSE(token.empty());
    EXPECT_TRUE(market->isOnMessaging(kBuyer));
    // The login is told how many wait.
    auto tip = client.notified(IM_NTF_OPERATIONTIP);
    ASSERT_TRUE(tip) << "no offline-message tip after the login";
    CImNtfOperationtip operation;
    SOfflineMsgTip waiting;
    ASSERT_EQ(operation.unpackBody(*tip), 0);
    EXPECT_EQ(operation.tipType, 0);
    ASSERT_EQ(unpackStruct(waiting, operation.tipData), 0);
    EXPECT_EQ(waiting.msgCount, 1u);

    // The offline-message service hands them to the login's token alone.
    const std::string uid = NSString::stringByAddingPercentEscapes(Base64::encode(buyerId), NSUTF8StringEncoding,
                                                                   NSString::kURLReservedCharacters);
    const std::string service = market->origin(LocalMarketplace::Host::MessagingWeb) +
                                "/mobileimweb/offmsg/get?count=20&uid=" + uid + "&token=";
    // A token that is not the login's gets 401, so the service does not hand out another user's
    // messages.
    EXPECT_EQ(parsed(fetch(service + "0123"))["code"].intValue(), 401);
    Value batch = parsed(fetch(service + token));
    ASSERT_EQ(batch["code"].intValue(), 200) << batch.description();
    ASSERT_EQ(batch["data"].count(), 1u);
    Value entry = batch["data"][size_t(0)];
    EXPECT_EQ(entry["msgType"].intValue(), 0);
    // Both the sender and the content come Base64-encoded; the sender is the seller's nick behind
    // the site prefix.
    Bytes sender = Base64::decode(entry["loginId"].stringValue()), content = Base64::decode(entry["data"].stringValue());
    EXPECT_EQ(std::string(sender.begin(), sender.end()), LocalMarketplace::kMessagingSitePrefix + std::string(kSellerNick));
    SMessageBody text;
    ASSERT_EQ(unpackStruct(text, std::string(content.begin(), content.end())), 0);
    ASSERT_EQ(text.items.size(), 1u);
    EXPECT_EQ(text.items[0].content, "新款到货了");

    // The client's delete, up to the batch's last send time, removes them.
    CImReqDelofflinemsg done;
    // gmtSend is in milliseconds and the delete's lastTime in seconds, so it is divided by 1000.
    done.lastTime = uint32_t(entry["gmtSend"].longLongValue() / 1000);
    done.msgCount = 1;
    client.call(IM_REQ_DELOFFLINEMSG, done.packedBody());
    // The delete's success answer is counted by the sink; once it arrives, nothing may remain
    // offline.
    EXPECT_TRUE(main->runUntil([&] { return client.sink->answers > 0; }, 10));
    EXPECT_EQ(market->offlineMessageCount(kBuyer), 0u);

    // Connected now: pushed at once.
    auto pushed = market->sellerWrites(kSellerNick, kBuyer, "明天发货");
    ASSERT_TRUE(pushed && *pushed);
    auto message = client.notified(IM_NTF_IMMESSAGE);
    ASSERT_TRUE(message);
    EXPECT_EQ(MarketplaceMessagingClient::chatText(*message), "明天发货");
}

// A seller who answered writes again a little later: pushed to a buyer still connected,
// kept offline (and announced at the next login) for one who has gone.
TEST_F(LocalMarketplaceTest, ASellerWritesAgainLaterPushedOrKeptOffline) {
    constexpr double kLater = 3;  // short: a long jump of the clock would make the client's heartbeat time out
    constexpr const char* kSellerId = "vovudura山月数码";
    // Restarts with a follow-up delay of kLater, so each seller answer schedules one more message
    // after that delay.
    start(false, kLater);
    VirtualClock& clock = *environment->clock;
    {
        MarketplaceMessagingClient client;
        // Collects the text of every chat notify in arrival order. The test counts these rather
        // than using askSeller's result, which always returns the first answer.
        auto chats = [&] {
            std::vector<std::string> texts;
            for (auto& [id, body] : client.sink->received)
                if (id == IM_NTF_IMMESSAGE) texts.push_back(MarketplaceMessagingClient::chatText(body));
            return texts;
        };
        ASSERT_FALSE(client.logIn(kBuyer, kPassword).empty());
        ASSERT_TRUE(client.askSeller(kSellerId, "耳机有货吗？", 42)) << "the answer at once";
        // The first answer schedules one follow-up for this seller and buyer.
        EXPECT_EQ(market->pendingSellerFollowUps(), 1u);
        // The result is ignored because it would be the first answer again; the second answer is
        // awaited through chats().
        client.askSeller(kSellerId, "什么颜色？", 43);
        ASSERT_TRUE(main->runUntil([&] { return chats().size() == 2; }, 10)) << "the second answer";
        EXPECT_EQ(market->pendingSellerFollowUps(), 1u) << "one follow-up per seller and buyer at a time";
        // 2 of the 3 seconds have passed: runUntilIdle lets anything due run, and the follow-up
        // must still be pending.
        clock.advance(kLater - 1);
        main->runUntilIdle();
        EXPECT_EQ(market->pendingSellerFollowUps(), 1u) << "not yet";
        // The last second makes it due; it is pushed as a third chat and nothing goes offline.
        clock.advance(1);
        ASSERT_TRUE(main->runUntil([&] { return chats().size() == 3; }, 10)) << "pushed while connected";
        EXPECT_EQ(chats().back(), LocalMarketplace::kSellerFollowUpText);
        EXPECT_EQ(market->offlineMessageCount(kBuyer), 0u);
        EXPECT_EQ(market->pendingSellerFollowUps(), 0u);

        // A new answer schedules a new follow-up, which is due after the client has left.
        client.askSeller(kSellerId, "好的，谢谢", 44);
        ASSERT_TRUE(main->runUntil([&] { return chats().size() == 4; }, 10));
        EXPECT_EQ(market->pendingSellerFollowUps(), 1u);
    }
    // The client was destroyed at the end of the block above; the marketplace has to notice the
    // disconnect before the clock moves.
    ASSERT_TRUE(main->runUntil([&] { return !market->isOnMessaging(kBuyer); }, 10)) << "the buyer has gone";
    // Due now with nobody connected, the follow-up is kept offline and in the chat history, from
    // the seller that answered.
    clock.advance(kLater);
    ASSERT_TRUE(main->runUntil([&] { return market->offlineMessageCount(kBuyer) == 1; }, 10)) << "kept offline";
    EXPECT_EQ(market->pendingSellerFollowUps(), 0u);
    auto kept = market->chatMessagesOf(kBuyer);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back()["text"].stringValue(), LocalMarketplace::kSellerFollowUpText);
    EXPECT_EQ(kept.back()["from"].stringValue(), kSellerId);

    // The next login is told it waits.
    MarketplaceMessagingClient back;
    // A new client logging in afterwards must get the offline tip for that follow-up.
    ASSERT_FALSE(back.logIn(kBuyer, kPassword).empty());
    EXPECT_TRUE(back.notified(IM_NTF_OPERATIONTIP)) << "the offline-message tip";
}

// Every time the marketplace hands out is read from the platform's clock: the virtual one
// here, set to a chosen instant before each step, so each answer carries that step's time.
// 远方食铺 ships two hours after the payment: the paid trade waits for the seller (where
// "提醒卖家发货" is offered), then ships on the clock. The user information's trade counts
// follow the lists, in the names the client's model reads.
TEST_F(LocalMarketplaceTest, ASellerWhoShipsLaterKeepsThePaidTradeWaitingAndTheCountsFollow) {
    VirtualClock& clock = *environment->clock;
    // This test sets absolute wall times, so the restorer puts back the time the later tests
    // expect.
    WallTimeRestorer restorer{clock};
    constexpr const char* kLaterSnack = "1000001887";  // 轻薄云南花茶 (no SKUs) of 远方食铺, which ships after 120 minutes
    constexpr double kPaid = 1363226700;               // 2013-03-14 10:05:00 in Shanghai
    // Logs in and orders one minute before the payment instant.
    clock.setTimeIntervalSince1970(kPaid - 60);
    logIn();
    // The user information's four trade counters, in this order: to pay, paid, to confirm,
    // finished. "(none)" marks a missing key.
    auto counts = [&] {
        Value trade = gateway("com.quenda.client.user.getUserInfo").json["trade"];
        std::vector<std::string> out;
        for (const char* key : {"toPayBiz", "hasPaid", "toConfirmBiz", "successBiz"})
            out.push_back(trade[key].asString().value_or("(none)"));
        return out;
    };
    const auto before = counts();
    auto address = market->keepAddress(kBuyer, "王小明", "文三路 90 号");
    ASSERT_TRUE(address);
    Reply created = gateway("kapi.trade.createTradeOrder",
                            {{"itemId", Value(kLaterSnack)}, {"quantity", Value("1")}, {"deliverId", Value(*address)}});
    ASSERT_TRUE(created.ok);
    const std::string tid = created.json["bizOrderId"].asString().value_or("");
    const std::string payNumber = created.json["coinwellOrderId"].asString().value_or("");
    auto listed = [&](const char* status) {
        auto request = VOXRequest::requestWithMethod("quenda.trades.bought.get");
        request->addParam(Value(status), "status");
        Value list = send(request).json["trades"]["trade"];
        for (size_t i = 0; i < list.count(); ++i)
            if (list[i]["tid"].asString() == std::optional<std::string>(tid)) return list[i];
        return Value();
    };
    // Adds one to a single counter: {"0","2","1","5"} at index 1 gives {"0","3","1","5"}. atoll
    // reads "(none)" as 0, so it becomes "1".
    auto plus = [&](std::vector<std::string> base, size_t index) {
        base[index] = std::to_string(std::atoll(base[index].c_str()) + 1);
        return base;
    };
    // Only the to-pay counter has grown: the order waits for payment.
    EXPECT_EQ(counts(), plus(before, 0)) << "waiting for payment";

    clock.setTimeIntervalSince1970(kPaid);
    const std::string web = market->origin(LocalMarketplace::Host::Web);
    EXPECT_NE(fetch(web + "/w/pay_submit.do", "trade_nos=" + payNumber + "&s_id=" + VOX::wapSID())
                  ->responseString().value_or("").find("付款成功"), std::string::npos);
    // This seller does not ship at payment, so the paid trade lists under WAIT_SELLER_SEND_GOODS
    // with a pay_time and no consign_time.
    Value waiting = listed("WAIT_SELLER_SEND_GOODS");
    ASSERT_FALSE(waiting.isNil()) << "paid, waiting for the seller";
    EXPECT_EQ(waiting["pay_time"].asString(), std::optional<std::string>("2013-03-14 10:05:00"));
    EXPECT_TRUE(waiting["consign_time"].isNil());
    // The marketplace's own scheduling fields stay out of the answer.
    EXPECT_TRUE(waiting["_shipDue"].isNil() && waiting["_shipDelaySeconds"].isNil()) << "kept, never answered";
    // Paid: the paid counter is one up, and the to-pay counter is back to where it started.
    EXPECT_EQ(counts(), plus(before, 1));
    // The reminder succeeds, but the trace still says the goods have not shipped.
    EXPECT_TRUE(gateway("com.quenda.kapi.trade.notifyDelivery", {{"tid", Value(tid)}}).ok) << "the reminder";
    EXPECT_EQ(gateway("kapi.logistic.getlogisticbyorder", {{"orderId", Value(tid)}}).json["status"].asString(),
              std::optional<std::string>("未发货"));

    // One minute short of the two hours: still waiting for the seller.
    clock.setTimeIntervalSince1970(kPaid + 119 * 60);
    EXPECT_FALSE(listed("WAIT_SELLER_SEND_GOODS").isNil()) << "not before two hours";
    // One minute past: shipped. consign_time must be the due instant, payment plus two hours, and
    // not the later clock time of this read.
    clock.setTimeIntervalSince1970(kPaid + 121 * 60);
    EXPECT_EQ(counts(), plus(before, 2));
    Value shipped = listed("WAIT_BUYER_CONFIRM_GOODS");
    ASSERT_FALSE(shipped.isNil()) << "shipped on the clock";
    EXPECT_EQ(shipped["consign_time"].asString(), std::optional<std::string>("2013-03-14 12:05:00"));
    EXPECT_TRUE(listed("WAIT_SELLER_SEND_GOODS").isNil());

    // Receipt confirmed: only the finished counter stays above the starting values.
    EXPECT_NE(fetch(web + "/w/confirm_submit.do", "trade_nos=" + payNumber + "&s_id=" + VOX::wapSID())
                  ->responseString().value_or("").find("交易完成"), std::string::npos);
    EXPECT_EQ(counts(), plus(before, 3));
}

TEST_F(LocalMarketplaceTest, EveryTimeItHandsOutIsThePlatformClocksTime) {
    // Sets absolute wall times, so it puts the earlier time back at the end.
    VirtualClock& clock = *environment->clock;
    // The other tests go on from the time this one found.
    WallTimeRestorer restorer{clock};
    // Shanghai times: ordered 2013-03-14 09:26:53, paid 10:05:00, received 2013-03-16 18:30:05,
    // a seller writes while the buyer is away 2013-04-02 21:15:40, the buyer comes back 21:17:00.
    constexpr double kOrdered = 1363224413, kPaid = 1363226700, kReceived = 1363429805;
    // kBack is 80 seconds after kAway.
    constexpr double kAway = 1364908540, kBack = 1364908620;
    // Every answer is collected and compared at the end, so one run reports every time that is
    // wrong instead of stopping at the first.
    struct TimedAnswer {
        const char* what;
        std::string got, expected;
    };
    std::vector<TimedAnswer> answers;
    // A string value as it is; anything else by its description, so numbers compare as text.
    auto text = [](const Value& value) { return value.asString().value_or(value.description()); };

    clock.setTimeIntervalSince1970(kOrdered);
    logIn();
    // The gateway's timestamp is kOrdered in milliseconds, kOrdered × 1000.
    answers.push_back({"server time (ms)", text(gateway("kapi.common.getTimestamp").json["t"]), "1363224413000"});
    // The item's latest rate is dated five hours before the ordered instant.
    answers.push_back({"an item's latest rate", text(gateway("kapi.wdetail.getItemRates", {{"auctionNumId", Value(kPlainItem)}}).json["rateList"][0]["feedbackDate"]), "2013-03-14 04:26:53"});
    answers.push_back({"a shop's opening day", text(gateway("kapi.shop.getWapShopInfo", {{"shopId", Value("70002")}}).json["starts"]), "2012-02-08"});
    Value swarm = gateway("kapi.wdetail.getItemDetail", {{"itemNumId", Value("1000000148")}}).json["swarmItemInfo"];
    // Start and end are relative to kOrdered: start is 86400000 ms (one day) earlier, end is
    // 604800000 ms (seven days) later.
    answers.push_back({"a group buy's start (ms)", text(swarm["onlineStartTime"]), "1363138013000"});
    answers.push_back({"a group buy's end (ms)", text(swarm["onlineEndTime"]), "1363829213000"});
    auto address = market->keepAddress(kBuyer, "王小明", "文三路 90 号");
    ASSERT_TRUE(address);
    Reply created = gateway("kapi.trade.createTradeOrder",
                            {{"itemId", Value(kPlainItem)}, {"quantity", Value("1")}, {"deliverId", Value(*address)}});
    ASSERT_TRUE(created.ok);
    const std::string tid = created.json["bizOrderId"].asString().value_or("");
    const std::string payNumber = created.json["coinwellOrderId"].asString().value_or("");
    // The order's answer carries the ordered instant, formatted in the fixed time zone.
    answers.push_back({"the order's answer", text(created.json["time"]), "2013-03-14 09:26:53"});
    auto trade = [&] {
        Value list = send(VOXRequest::requestWithMethod("quenda.trades.bought.get")).json["trades"]["trade"];
        for (size_t i = 0; i < list.count(); ++i)
            if (list[i]["tid"].asString() == std::optional<std::string>(tid)) return list[i];
        return Value();
    };

    clock.setTimeIntervalSince1970(kPaid);
    const std::string web = market->origin(LocalMarketplace::Host::Web);
    EXPECT_NE(fetch(web + "/w/pay_submit.do", "trade_nos=" + payNumber + "&s_id=" + VOX::wapSID())
                  ->responseString().value_or("").find("付款成功"), std::string::npos);
    // The trace is read at the payment instant. This seller ships at payment, so its first step
    // carries that time.
    Value shipped = gateway("kapi.logistic.getlogisticbyorder", {{"orderId", Value(tid)}}).json["trace_list"]["transit_step_info"];

    clock.setTimeIntervalSince1970(kReceived);
    EXPECT_NE(fetch(web + "/w/confirm_submit.do", "trade_nos=" + payNumber + "&s_id=" + VOX::wapSID())
                  ->responseString().value_or("").find("交易完成"), std::string::npos);
    Value finished = trade();
    Value trace = gateway("kapi.logistic.getlogisticbyorder", {{"orderId", Value(tid)}}).json["trace_list"]["transit_step_info"];
    answers.push_back({"the trade's creation", text(finished["created"]), "2013-03-14 09:26:53"});
    answers.push_back({"the trade's payment", text(finished["pay_time"]), "2013-03-14 10:05:00"});
    // The plain item's seller ships at payment, so consign_time equals pay_time.
    answers.push_back({"the trade's shipping", text(finished["consign_time"]), "2013-03-14 10:05:00"});
    answers.push_back({"the trade's receipt", text(finished["end_time"]), "2013-03-16 18:30:05"});
    answers.push_back({"the trade's last change", text(finished["modified"]), "2013-03-16 18:30:05"});
    answers.push_back({"the trace once shipped", text(shipped[0]["status_time"]), "2013-03-14 10:05:00"});
    // The trace's last step, read after receipt, carries the receipt instant.
    answers.push_back({"the trace's signed-for step", text(trace[trace.count() - 1]["status_time"]), "2013-03-16 18:30:05"});

    // Chat: a seller writes while the buyer is away; the buyer logs in later and asks a seller.
    clock.setTimeIntervalSince1970(kAway);
    ASSERT_TRUE(market->sellerWrites("青禾小铺", kBuyer, "新款到货了"));
    clock.setTimeIntervalSince1970(kBack);
    MarketplaceMessagingClient client;
    const std::string token = client.logIn(kBuyer, kPassword);
    ASSERT_FALSE(token.empty());
    // The login's base number is kBack in 1/10000 second: 1364908620 × 10000.
    answers.push_back({"the messaging login's server time (1/10000 s)", std::to_string(client.baseNumber), "13649086200000"});
    const std::string uid = NSString::stringByAddingPercentEscapes(
        Base64::encode(std::string(LocalMarketplace::kMessagingSitePrefix) + kBuyer), NSUTF8StringEncoding,
        NSString::kURLReservedCharacters);
    Value offline = parsed(fetch(market->origin(LocalMarketplace::Host::MessagingWeb) +
                                 "/mobileimweb/offmsg/get?count=20&uid=" + uid + "&token=" + token))["data"];
    // The offline message's send time is kAway in milliseconds.
    answers.push_back({"an offline message's send time (ms)", text(offline[size_t(0)]["gmtSend"]), "1364908540000"});
    auto reply = client.askSeller("vovudura山月数码", "几点发货？", 43);
    ASSERT_TRUE(reply) << "the seller did not answer";
    CImNtfImmessage answer;
    ASSERT_EQ(answer.unpackBody(*reply), 0);
    // The seller answers at kBack, and sendTime is in whole seconds.
    answers.push_back({"the seller's answer", std::to_string(answer.sendTime), "1364908620"});
    std::vector<Value> kept = market->chatMessagesOf(kBuyer);
    // Kept in order: the message written while the buyer was away, the question, and the answer.
    ASSERT_EQ(kept.size(), 3u) << "the away message, the question and the answer";
    answers.push_back({"the kept away message", text(kept[0]["time"]), "1364908540"});
    answers.push_back({"the kept question", text(kept[1]["time"]), "1364908620"});

    for (const auto& a : answers) EXPECT_EQ(a.got, a.expected) << a.what;
}

TEST_F(LocalMarketplaceTest, APictureUploadIsAnsweredWithItsAddressAndTheClientsIds) {
    MarketplaceMessagingClient client;
    const std::string token = client.logIn(kBuyer, kPassword);
    ASSERT_FALSE(token.empty());
    // Builds the client's multipart upload by hand and sends it straight to the messaging web
    // host's respond, without a network exchange.
    auto upload = [&](const std::string& token, const std::string& file) {
        const std::string boundary = "----road4";
        std::string body;
        auto field = [&](const std::string& name, const std::string& value) {
            body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
        };
        field("uid", Base64::encode(std::string(LocalMarketplace::kMessagingSitePrefix) + kBuyer));
        field("token", token);
        field("receiver_id", "dm92dWR1cmHpnZLnpr7lsI/pk7o=");
        field("message_id", "77");
        field("type", "1");
        // With no file the part is left out altogether; the host must answer 400 for that.
        if (!file.empty())
            body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file_data\"; filename=\"dataFile\"\r\n\r\n" +
                    file + "\r\n";
        // The closing boundary carries two trailing dashes, as multipart bodies end.
        body += "--" + boundary + "--\r\n";
        TestHTTPRequest request;
        request.method = "POST";
        request.target = request.path = "/mobileimweb/fileupload/uploadPriFile/uid";
        request.headers.emplace_back("Content-Type", "multipart/form-data; boundary=" + boundary);
        request.body = body;
        // An unparsable body gives a default Value; its code then reads as something other than
        // 200.
        auto answer = JSON::parse(market->respond(LocalMarketplace::Host::MessagingWeb, request).body);
        return answer ? answer.value() : Value();
    };
    Value answer = upload(token, "\xff\xd8 picture bytes");
    ASSERT_EQ(answer["code"].intValue(), 200) << answer.description();
    Value data = answer["data"];
    // The message id, receiver and type are echoed back as sent, so the client can match the
    // answer to its message.
    EXPECT_EQ(data["message_id"].stringValue(), "77");
    EXPECT_EQ(data["receiver_id"].stringValue(), "dm92dWR1cmHpnZLnpr7lsI/pk7o=");
    EXPECT_EQ(data["type"].stringValue(), "1");
    const std::string pictures = market->origin(LocalMarketplace::Host::Pictures) + "/upload/";
    EXPECT_EQ(data["url"].stringValue().rfind(pictures, 0), 0u) << data.description();
    // The thumbnail's address extends the picture's address.
    EXPECT_EQ(data["thumbnail"].stringValue().rfind(data["url"].stringValue(), 0), 0u);
    // The picture host serves the upload back as it was sent, under its address and its thumbnail's.
    for (const char* key : {"url", "thumbnail"}) {
        const std::string address = data[key].stringValue();
        auto served = fetch(address);
        EXPECT_EQ(served->responseStatusCode(), 200) << address;
        const Bytes body = served->responseData();
        EXPECT_EQ(std::string(body.begin(), body.end()), "\xff\xd8 picture bytes") << address;
    }
    // A token that is not the login's gets 401.
    EXPECT_EQ(upload("0123", "bytes")["code"].intValue(), 401) << "another's token";
    EXPECT_EQ(upload(token, "")["code"].intValue(), 400) << "no file";
}

// A flight search through the client's flight module, then an OAuth 1.0 request-token exchange
// with the consumer key read from the configuration and two different secrets.
TEST_F(LocalMarketplaceTest, FlightSearchThroughTheFlightModuleAndAnOAuthRequestToken) {
    auto [event, table] = flightAction(300001, Value::dictionary({{"depart_city_code", Value("BJS")},
                                                                 {"arrive_city_code", Value("SHA")},
                                                                 {"depart_dates", Value("2013-05-01")}}));
    // Anything other than "finish" fails, with the table shown to explain why.
    ASSERT_EQ(event, "finish") << table.description();
    ASSERT_GT(table["results"].count(), 0u);
    EXPECT_EQ(table["results"][0]["departDate"].asString(), std::optional<std::string>("2013-05-01"));
    EXPECT_TRUE(table["results"][0]["airline_name"].isString()) << "the airline code is one of the table's";

    // OAuth 1.0: the consumer of the configuration (enciphered there) gets a request
    // token; another does not.
    auto requestToken = [&](const std::string& secret) {
        auto request = OAMutableURLRequest::initWithURLConsumerTokenRealmSignatureProvider(
            NSURL::URLWithString(Configuration::stringForKeyPath("sharing.sinaAPIBaseURL") + "/oauth/request_token"),
            OAConsumer::initWithKeySecret(RLYDecryptedConfigurationString("keys.sinaConsumerKey").value_or(""), secret),
            nullptr, std::nullopt, nullptr);
        request->setHTTPMethod("POST");
        auto delegate = std::make_shared<OAuthRecorder>();
        std::make_shared<OADataFetcher>()->fetchDataWithRequestDelegateDidFinishSelectorDidFailSelector(
            request, delegate, "ticket:didFinishWithData:", "ticket:didFailWithError:");
        return delegate->body;
    };
    // The configured secret must yield an "oauth_token=" in the body; with another secret the body
    // must have none.
    EXPECT_NE(requestToken(RLYDecryptedConfigurationString("secrets.sinaConsumerSecret").value_or("")).find("oauth_token="),
              std::string::npos);
    EXPECT_EQ(requestToken("another-secret").find("oauth_token="), std::string::npos);
}

TEST_F(LocalMarketplaceTest, FlightDaysFollowTheClockPricesAreNumbersAndAFlightOrderPaysAtTheCashier) {
    // Every action here must finish; the "results" part of its table is returned.
    auto flight = [&](uint32_t id, const Value& parameters) {
        auto [event, table] = flightAction(id, parameters);
        EXPECT_EQ(event, "finish") << id << " " << table.description();
        return table["results"];
    };
    // Hot prices start tomorrow on the platform's clock (the test's virtual one), as the client's days do.
    Value hot = flight(300003, Value::dictionary({{"depart_city_code", Value("BJS")}}));
    ASSERT_GT(hot.count(), 0u);
    // The first hot price departs one day (86400 seconds) after the platform clock's current
    // instant, formatted by the client's own date code.
    EXPECT_EQ(hot[0]["depart_date"].asString(),
              std::optional<std::string>(CommonUtility::dateToString(Date{NSDateTimeIntervalSince1970() + 86400})));
    EXPECT_TRUE(hot[0]["price"].isNumber());
    // The calendar starts on the day asked for; prices are numbers.
    Value days = flight(300017, Value::dictionary({{"depart_city_code", Value("BJS")}, {"arrive_city_code", Value("SHA")},
                                                   {"begin_date", Value("2013-05-01")}, {"day_number", Value("3")}}));
    // day_number 3 gives three days, from the day asked for through two days later.
    ASSERT_EQ(days.count(), 3u);
    EXPECT_EQ(days[0]["depart_date"].asString(), std::optional<std::string>("2013-05-01"));
    EXPECT_EQ(days[2]["depart_date"].asString(), std::optional<std::string>("2013-05-03"));
    EXPECT_TRUE(days[0]["price"].isNumber());
    // Every hot price and every day of the calendar is the lowest fare the search lists that day.
    Value searched = flight(300001, Value::dictionary({{"depart_city_code", Value("BJS")}, {"arrive_city_code", Value("SHA")},
                                                       {"depart_dates", Value("2013-05-02")}}));
    ASSERT_GE(searched.count(), 2u);
    // The lowest fare the search lists for one departure day.
    double lowest = searched[size_t(0)]["price"].doubleValue();
    for (size_t i = 0; i < searched.count(); ++i) lowest = std::min(lowest, searched[i]["price"].doubleValue());
    // Every calendar day, not only the searched one, must equal that lowest fare, so the route's
    // lowest fare must not change with the day.
    for (size_t i = 0; i < days.count(); ++i) EXPECT_EQ(days[i]["price"].doubleValue(), lowest) << i;
    size_t shanghai = 0;
    for (size_t i = 0; i < hot.count(); ++i) {
        // Only hot prices to the searched destination are compared, and at least two must exist.
        if (hot[i]["arrive_city_code"] != Value("SHA")) continue;
        ++shanghai;
        EXPECT_EQ(hot[i]["price"].doubleValue(), lowest) << hot[i].description();
    }
    EXPECT_GE(shanghai, 2u);
    // Cabins: class codes (2 economy, 0 first), their fares, fees and taxes.
    Value cabins = flight(300002, Value::dictionary({{"depart_city_code", Value("BJS")}, {"arrive_city_code", Value("SHA")},
                                                     {"depart_dates", Value("2013-05-01")}, {"flight_name", Value("HU8568")}}))["cabins"];
    ASSERT_EQ(cabins.count(), 2u);
    EXPECT_EQ(cabins[0]["cabin_class"], Value(2));
    EXPECT_EQ(cabins[1]["cabin_class"], Value(0));
    // First class is 3200 with fees of 50; the cabin's id F1 is used for the fare and the order
    // below.
    EXPECT_EQ(cabins[1]["price"], Value(3200));
    EXPECT_EQ(cabins[1]["fees"].asString(), std::optional<std::string>("50"));
    Value fares = flight(300004, Value::dictionary({{"flight_id", Value("HU8568-2013-05-01")}, {"cabin_id", Value("F1")}}));
    EXPECT_EQ(fares["adultPrice"]["price"].asString(), std::optional<std::string>("3200"));

    // Two passengers in first class: the cashier asks for both fares with fees and taxes, and pays the order.
    logIn();
    // The order needs a session: the wap session id goes in as "token". The two passengers are
    // comma-separated, with their fields separated by semicolons.
    Value order = flight(300005, Value::dictionary({{"depart_date", Value("2013-05-01")}, {"depart_flight_id", Value("HU8568-2013-05-01")},
                                                    {"depart_cabin_id", Value("F1")}, {"depart_contact_name", Value("李四")},
                                                    {"depart_contact_phone", Value("13800000000")}, {"token", Value(VOX::wapSID())},
                                                    {"depart_passengers", Value("张三;0;110105198001010024;1980-01-01;0,李四;0;110105198001010040;1980-01-01;0")}}));
    const std::string payNumber = order["coinwell_ids"].asString().value_or("");
    // A flight order's pay number starts with 'F', which tells the cashier's page it is a flight
    // order.
    ASSERT_EQ(payNumber.rfind('F', 0), 0u) << order.description();
    const std::string cashier = fetch(VOX::tradePayURL(payNumber))->responseString().value_or("");
    EXPECT_NE(cashier.find("机票 HU8568 2013-05-01 14:30"), std::string::npos) << cashier;
    // Two passengers at 3360 each. With a 3200 fare and 50 in fees, that leaves 110 per passenger
    // for taxes.
    EXPECT_NE(cashier.find("应付 ¥6720.00"), std::string::npos) << cashier;
    auto paid = fetch(market->origin(LocalMarketplace::Host::Web) + "/w/pay_submit.do",
                      "trade_nos=" + payNumber + "&s_id=" + VOX::wapSID());
    EXPECT_NE(paid->responseString().value_or("").find("付款成功"), std::string::npos);
    Value orders = flight(300007, Value::dictionary({{"page_number", Value("1")}, {"rows_per_number", Value("5")}, {"token", Value(VOX::wapSID())}}));
    ASSERT_EQ(orders["orders"].count(), 1u);
    // Status 3 is what the flight order list reads as paid.
    EXPECT_EQ(orders["orders"][0]["status"].intValue(), 3) << "paid, as the order list reads it";
    // Once paid, the cashier shows that nothing is left to pay.
    EXPECT_NE(fetch(VOX::tradePayURL(payNumber))->responseString().value_or("").find("没有可支付的交易"), std::string::npos)
        << "a paid order is not paid twice";
}

TEST_F(LocalMarketplaceTest, OnEveryRouteAFlightsFareFollowsItsDiscount) {
    // A list shows each fare with its discount; a fuller fare never costs less than a more discounted one.
    auto rate = [](const Value& discount) {
        // "全价" is the full fare and ranks as 10; other discounts are numbers on the same scale, so
        // 7.5 ranks below it.
        return discount.asString() == std::optional<std::string>("全价") ? 10.0 : discount.doubleValue();
    };
    // Every ordered pair of the six cities, thirty routes, each searched on one day.
    const char* cities[] = {"BJS", "SHA", "CAN", "SZX", "CTU", "HGH"};
    for (const char* from : cities)
        for (const char* to : cities) {
            if (std::string(from) == to) continue;
            SCOPED_TRACE(std::string(from) + "-" + to);
            auto [event, table] = flightAction(300001, Value::dictionary({{"depart_city_code", Value(from)},
                                                                         {"arrive_city_code", Value(to)},
                                                                         {"depart_dates", Value("2013-05-01")}}));
            ASSERT_EQ(event, "finish") << table.description();
            const Value& flights = table["results"];
            // Every pair of flights on the route is compared. Whenever i is more discounted than
            // j, i must not cost more.
            for (size_t i = 0; i < flights.count(); ++i)
                for (size_t j = 0; j < flights.count(); ++j)
                    if (rate(flights[i]["discount"]) < rate(flights[j]["discount"]))
                        EXPECT_LE(flights[i]["price"].doubleValue(), flights[j]["price"].doubleValue())
                            << flights[i]["discount"].description() << " against " << flights[j]["discount"].description();
        }
}

TEST_F(LocalMarketplaceTest, BothMicroblogSitesBindThroughTheWebLoginAndTakeAShare) {
    // Starts from a reset application with a visible window, so the sharer's web login view has
    // somewhere to be shown.
    UIApplication::sharedApplication()->resetForTesting();
    auto root = std::make_shared<UIViewController>();
    auto window = std::make_shared<UIWindow>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    std::vector<std::string> bound, finished;
    auto observer = std::make_shared<NSObject>();
    auto center = NSNotificationCenter::defaultCenter();
    // bound collects each authorized site's description and finished each sharer id that reported
    // a send, across both sites of the loop.
    center->addObserver(observer, "SERVICE_AUTHORIZED", Value(),
                        [&](const std::shared_ptr<NSNotification>& note) { bound.push_back(note->object().description()); });
    center->addObserver(observer, "RLYSendDidFinish", Value(), [&](const std::shared_ptr<NSNotification>& note) {
        finished.push_back(std::dynamic_pointer_cast<RLYSharer>(note->object().object())->sharerId());
    });
    // The OAuth view, when the helper's current view is a navigation controller whose top
    // controller is an RLYOAuthView, otherwise nullptr.
    auto webLogin = [] {
        auto wrapper = std::dynamic_pointer_cast<UINavigationController>(RLY::currentHelper()->currentView());
        return wrapper ? std::dynamic_pointer_cast<RLYOAuthView>(wrapper->topViewController()) : nullptr;
    };

    for (const char* name : {"RLYSina", "RLYDouban"}) {
        SCOPED_TRACE(name);
        auto sharer = std::dynamic_pointer_cast<RLYOAuthSharer>(RLYSharer::sharerOfClass(NSClassFromString(name)));
        ASSERT_TRUE(sharer);
        // Authorize only: the sharer binds the account and shares nothing yet.
        sharer->setIsOnlyAuthorize(true);
        EXPECT_FALSE(sharer->authorize());
        // The site's page: a login form; the user signs in and the site goes back to the callback.
        ASSERT_TRUE(main->runUntil([&] {
            auto login = webLogin();
            return login && login->webView()->request() && !login->webView()->isLoading() &&
                   login->webView()->pageHTML().find("<form") != std::string::npos;
        }, 30));
        auto page = webLogin()->webView();
        const std::string address = page->request()->url;
        auto tokenAt = address.find("oauth_token=");
        ASSERT_NE(tokenAt, std::string::npos);
        // 12 is the length of "oauth_token=". When no '&' follows, find returns npos and substr
        // takes the rest of the address.
        std::string token = address.substr(tokenAt + 12, address.find('&', tokenAt) - tokenAt - 12);
        // Submits the login form to the page's own path with the token and the account's name and
        // password, as a user signing in would.
        page->submitForm(NSURL::URLWithString(address)->path(), "post",
                         {{"oauth_token", token}, {"username", "小青"}, {"password", "qingqing8"}});
        // bound is not cleared between sites, so it holds one entry after the first site and two
        // after the second.
        ASSERT_TRUE(main->runUntil([&] { return bound.size() == (std::string(name) == "RLYSina" ? 1u : 2u); }, 10));
        EXPECT_EQ(bound.back(), name);
        EXPECT_EQ(RLY::getAuthValueForKeyForSharer("account", name), std::optional<std::string>("小青"));

        // Bound: a text goes out, signed with the new token, and the site takes it.
        auto poster = std::dynamic_pointer_cast<RLYOAuthSharer>(RLYSharer::sharerOfClass(NSClassFromString(name)));
        ASSERT_TRUE(poster->isAuthorized());
        poster->setShouldAutoShare(true);
        poster->setItem(RLYItem::text("本地 <市场> & 分享"));
        poster->share();
        ASSERT_TRUE(main->runUntil([&] { return !finished.empty() && finished.back() == name; }, 10));
        // The marketplace keeps each site's posts apart; exactly one text arrives, with its markup
        // characters intact and no picture.
        auto posts = market->microblogPosts(std::string(name) == "RLYSina" ? "sina" : "douban");
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].text, "本地 <市场> & 分享");
        EXPECT_EQ(posts[0].pictureBytes, 0u) << "a text alone";
        // Logging out removes the stored access key, so the next site's round starts unbound for
        // this one.
        RLY::logoutOfService(name);
        EXPECT_FALSE(RLY::getAuthValueForKeyForSharer("accessKey", name));
        // Both sharers' delegates are cleared before the loop moves on.
        poster->setShareDelegate(nullptr);
        sharer->setShareDelegate(nullptr);
    }
    center->removeObserver(observer);
    window->setHidden(true);
    UIApplication::sharedApplication()->resetForTesting();
}

TEST_F(LocalMarketplaceTest, StateSurvivesARestartAndResetEmptiesIt) {
    logIn();
    auto add = std::make_shared<KAPIAddCartRequest>();
    add->setItemNumId(std::string(kPlainItem));
    ASSERT_TRUE(send(add).ok);
    // Restarted on the same folder: the client's session still works there and the cart still
    // holds its line.
    start(false);  // same data folder: the session and the cart are still there
    Reply cart = gateway("com.quenda.kapi.cart.queryCartList");
    ASSERT_TRUE(cart.ok);
    EXPECT_EQ(cart.json["CartList"]["validList"].count(), 1u);

    // A reset drops sessions, so the call is refused with the expired-session code.
    start(true);  // reset: no session any more, and a fresh login finds an empty cart
    EXPECT_EQ(gateway("com.quenda.kapi.cart.queryCartList").error->code(), std::optional<std::string>("27"));
    // The client still holds the dropped session; it is cleared before the fresh login.
    VOX::clearSession();
    logIn();
    EXPECT_EQ(gateway("com.quenda.kapi.cart.queryCartList").json["CartList"]["validList"].count(), 0u);
}

// Ids it gives are never given again, a reset between them: a seller's answer after a reset
// carries an id the client does not hold yet (it drops a message whose id it holds), and so
// does a cart line.
TEST_F(LocalMarketplaceTest, IdsItGivesStayUniqueAcrossAReset) {
    // Collected across rounds; a repeated id fails the insert.
    std::set<int64_t> answerIds;
    std::set<std::string> cartLines;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Every round after the first starts from a reset.
        if (round > 0) start(true);
        {
            // The client ends with the block, so the seller's message below is written with nobody
            // connected and kept offline.
            MarketplaceMessagingClient client;
            ASSERT_FALSE(client.logIn(kBuyer, kPassword).empty());
            auto reply = client.askSeller("vovudura山月数码", "耳机有货吗？", 42);
            ASSERT_TRUE(reply) << "the seller did not answer";
            CImNtfImmessage answer;
            ASSERT_EQ(answer.unpackBody(*reply), 0);
            EXPECT_TRUE(answerIds.insert(answer.msgId).second) << "the answer's id " << answer.msgId << " came again";
        }
        auto written = market->sellerWrites("青禾小铺", kBuyer, "新品到了");  // kept offline: nobody is connected
        ASSERT_TRUE(written);
        auto line = market->putInCart(kBuyer, kPlainItem, 1);
        ASSERT_TRUE(line);
        EXPECT_TRUE(cartLines.insert(*line).second) << "the cart line " << *line << " came again";
    }
    // Three rounds, three distinct answer ids.
    EXPECT_EQ(answerIds.size(), 3u);
}

// A session past its lifetime lapses as a server's does: the next call is refused as expired
// ("27"), the silent log-in it starts is taken with the kept auto-login token, and the call
// made again goes through on the new session. Ending the user's sessions while keeping the
// token does the same at once.
TEST_F(LocalMarketplaceTest, ALapsedSessionIsRenewedByTheSilentLogIn) {
    constexpr double kLifetime = 1800;
    sessionLifetime = kLifetime;
    start(false);
    VirtualClock& clock = *environment->clock;
    // Remember-me keeps the auto-login token that the silent log-in uses.
    logIn(kBuyer, kPassword, true);
    // Renewed means no reactivation is running and the session id is neither empty nor the lapsed
    // one.
    auto renewed = [&](const std::string& lapsed) {
        return main->runUntil(
            [&] { return !QDSession::isReactivating() && !VOX::wapSID().empty() && VOX::wapSID() != lapsed; }, 10);
    };
    struct Lapse {
        const char* how;
        std::function<void()> make;
    } lapses[] = {
        {"its lifetime passes", [&] { clock.advance(kLifetime + 1); }},
        {"its sessions end, the token kept", [&] { market->endSessionsOf(kBuyer, LocalMarketplace::AutoLogin::keep); }},
    };
    for (const Lapse& lapse : lapses) {
        SCOPED_TRACE(lapse.how);
        ASSERT_TRUE(gateway("com.quenda.kapi.cart.queryCartList").ok) << "the session serves";
        // Half the lifetime in: still served. In the first lapse, advancing by the lifetime plus
        // one second then puts the session past its end.
        clock.advance(kLifetime / 2);
        ASSERT_TRUE(gateway("com.quenda.kapi.cart.queryCartList").ok) << "still within its lifetime";
        const std::string lapsed = VOX::wapSID();
        lapse.make();
        // Refused as expired, the call waits for the silent log-in and goes once more on it.
        EXPECT_TRUE(gateway("com.quenda.kapi.cart.queryCartList").ok) << "the call goes through on the new session";
        ASSERT_TRUE(renewed(lapsed)) << "the silent log-in opened a new session";
        EXPECT_TRUE(VOX::isLoggedIn());
        EXPECT_TRUE(gateway("com.quenda.kapi.cart.queryCartList").ok) << "and the next one";
    }
    // Without the token (as after a reset) the silent log-in is refused and nobody is logged in.
    const std::string lapsed = VOX::wapSID();
    // Without the keep argument the token is dropped as well, so the silent log-in has nothing to
    // log in with.
    market->endSessionsOf(kBuyer);
    EXPECT_TRUE(gateway("com.quenda.kapi.cart.queryCartList").error);
    EXPECT_TRUE(main->runUntil([] { return !QDSession::isReactivating() && !VOX::isLoggedIn(); }, 10));
    // The lapsed session id is no longer the client's.
    EXPECT_NE(VOX::wapSID(), lapsed);
}

TEST_F(LocalMarketplaceTest, DemoUsersStartWithADefaultAddressAndABuyerWithoutOneIsToldSo) {
    // Clears the session before logging in, so each user is read on their own session.
    auto addressesOf = [&](const std::string& nick, const std::string& password) {
        VOX::clearSession();
        logIn(nick, password);
        Reply list = gateway("com.quenda.kapi.deliver.getAddressList");
        EXPECT_TRUE(list.ok);
        return list.json["addressList"];
    };
    // Both demo users start with exactly one address, marked as the default (status "1").
    for (auto [nick, password] : {std::pair{"demo", "demo1234"}, std::pair{"小青", "qingqing8"}}) {
        Value list = addressesOf(nick, password);
        ASSERT_EQ(list.count(), 1u) << nick;
        EXPECT_EQ(list[0]["status"].asString(), std::optional<std::string>("1")) << nick << ": the default one";
        EXPECT_FALSE(list[0]["addressDetail"].asString().value_or("").empty());
    }
    // The tester has no address, and stays logged in, so the requests below are the tester's.
    EXPECT_EQ(addressesOf("tester", "tester99").count(), 0u);

    // Without an address neither order form can be built: the code the cart confirmation reads,
    // and the detail the buy-now form offers a new address for.
    auto form = std::make_shared<KAPIQueryTradeBuyRequest>();
    form->setItemId(std::string(kPlainItem));
    form->setQuantity(std::string("1"));
    Reply buy = send(form);
    // The buy-now form answers its empty-address code, with a detail the form uses to offer a new
    // address and a message to show.
    ASSERT_FALSE(buy.ok);
    EXPECT_EQ(buy.error->code(), std::optional<std::string>("ADDRESS_EMPTY"));
    EXPECT_EQ(buy.error->sub_msg(), std::optional<std::string>("NO_ADDRESS"));
    EXPECT_FALSE(buy.error->msg().value_or("").empty());
    auto line = market->putInCart("tester", kPlainItem, 1);
    ASSERT_TRUE(line);
    Reply confirm = gateway("com.quenda.kapi.cart.buildConfirmOrderInfo",
                            {{"cartIds", Value(*line)}, {"addressId", Value("")}, {"cartType", Value("")}});
    ASSERT_FALSE(confirm.ok);
    EXPECT_EQ(confirm.error->code(), std::optional<std::string>("ADDRESS_EMPTY"));
    // Creating the order anyway is refused with the same code.
    Reply create = gateway("com.quenda.kapi.cart.createCartOrder", {{"cartIds", Value(*line)}, {"addressId", Value("")}});
    ASSERT_FALSE(create.ok);
    EXPECT_EQ(create.error->code(), std::optional<std::string>("ADDRESS_EMPTY")) << "confirming anyway is told the same";

    // With a new address both build.
    ASSERT_TRUE(gateway("com.quenda.kapi.deliver.createAddress",
                        {{"fullName", Value("张三")}, {"mobile", Value("13800000000")},
                         {"divisionCode", Value("330106")}, {"addressDetail", Value("文三路1号")}})
                    .ok);
    // The form sends the region's code alone; the address reads with its names.
    Value kept = gateway("com.quenda.kapi.deliver.getAddressList").json["addressList"][0];
    // The region names read back from the division code alone.
    EXPECT_EQ(kept["province"].asString().value_or("") + kept["city"].asString().value_or("") +
                  kept["area"].asString().value_or(""),
              "浙江省杭州市西湖区");
    EXPECT_EQ(kept["status"].asString(), std::optional<std::string>("1")) << "the first address is the default one";
    auto again = std::make_shared<KAPIQueryTradeBuyRequest>();
    again->setItemId(std::string(kPlainItem));
    again->setQuantity(std::string("1"));
    EXPECT_TRUE(send(again).ok);
    // With a default address, the confirmation builds without an addressId.
    EXPECT_TRUE(gateway("com.quenda.kapi.cart.buildConfirmOrderInfo", {{"cartIds", Value(*line)}}).ok);

    // A restart keeps the addresses as they are; a reset starts from the catalogue's again.
    start(false);
    // After a restart the demo user still has its one address.
    EXPECT_EQ(addressesOf("demo", "demo1234").count(), 1u);
    start(true);
    // After a reset the tester has no address again, and the demo user is back to the one it
    // started with.
    EXPECT_EQ(addressesOf("tester", "tester99").count(), 0u);
    Value starting = addressesOf("demo", "demo1234");
    ASSERT_EQ(starting.count(), 1u);

    // The order form lists the address in use first, as the form takes the first: the one the
    // buyer chose, else the default one (a kept address becomes the default).
    auto defaultNow = market->keepAddress("demo", "王小明", "文三路 90 号");
    ASSERT_TRUE(defaultNow);
    // The deliverId of the first address the form offers, optionally after choosing one.
    auto firstOffered = [&](std::optional<std::string> chosen) {
        auto request = std::make_shared<KAPIQueryTradeBuyRequest>();
        request->setItemId(std::string(kPlainItem));
        request->setQuantity(std::string("1"));
        if (chosen) request->setAddress(*chosen);
        return send(request).json["deliverList"][0]["address"]["deliverId"].asString().value_or("");
    };
    EXPECT_EQ(firstOffered(std::nullopt), *defaultNow);
    const std::string startingId = starting[0]["deliverId"].asString().value_or("");
    // Choosing the starting address puts it first, ahead of the newer default.
    EXPECT_EQ(firstOffered(startingId), startingId);
}

}  // namespace

namespace {

// Requests no client of the project sends: every host answers them (an error status or
// an error answer) and nothing breaks. A fixed table of the shapes that matter, then
// bounded pseudo-random mutations of real requests.
// A group buy's key is its buyer's, for its item: the order form and the order refuse any other
// key, and an order past the pieces a buyer may buy.
TEST_F(LocalMarketplaceTest, AGroupBuyKeyServesItsBuyerAndItsItemAlone) {
    // The group-buy item, its SKU, and a different item whose id is the first one without its last
    // digit.
    const std::string item = "1000001480", sku = "10000014800", otherItem = "1000000148";
    // Logs in as the user, joins the group buy of the item and returns the key unescaped, ready to
    // send as a parameter.
    auto joinAs = [&](const std::string& nick, const std::string& password, const std::string& joinedItem = "1000001480") {
        logIn(nick, password);
        auto join = VOXRequest::requestWithMethod("quenda.bee.group.join");
        join->addParam(Value(joinedItem), "item_id");
        Reply joined = send(join);
        EXPECT_EQ(joined.json["result"]["result_code"].stringValue(), "SUCCESS_APPLY");
        return NSString::stringByReplacingPercentEscapesUsingEncoding(joined.json["result"]["key"].stringValue(),
                                                                      NSUTF8StringEncoding)
            .value_or("");
    };
    const std::string demoKey = joinAs(kBuyer, kPassword);
    // 小青 joins last, so the session from here on is 小青's: otherKey is the session user's own key,
    // and demoKey belongs to someone else.
    const std::string otherKey = joinAs("小青", "qingqing8");
    ASSERT_NE(demoKey, otherKey);
    const struct {
        const char* what;
        std::string itemId, key, quantity, method;
        const char* code;
    } cases[] = {
        {"the buyer's own key", item, otherKey, "1", "kapi.trade.queryTradeBuy", nullptr},
        {"another buyer's key", item, demoKey, "1", "kapi.trade.queryTradeBuy", "ERRCODE_SWARM_KEY_INVALID"},
        {"a key for another item", otherItem, otherKey, "1", "kapi.trade.queryTradeBuy", "ERRCODE_SWARM_KEY_INVALID"},
        {"a key nobody was given", item, "50040/1", "1", "kapi.trade.createTradeOrder", "ERRCODE_SWARM_KEY_INVALID"},
        {"more than a buyer may buy", item, otherKey, "3", "kapi.trade.createTradeOrder", "ERRCODE_SWARM_LIMIT"},
    };
    auto address = market->keepAddress("小青", "王小青", "文三路 8 号");
    ASSERT_TRUE(address);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The buy-now form takes the key as "tgKey" and the order as "swarmKey".
        const bool form = c.method == "kapi.trade.queryTradeBuy";
        Reply reply = gateway(c.method, {{"itemId", Value(c.itemId)},
                                         {"skuId", Value(c.itemId == item ? sku : std::string("10000001480"))},
                                         {"quantity", Value(c.quantity)},
                                         {"addressId", Value(*address)},
                                         {form ? "tgKey" : "swarmKey", Value(c.key)}});
        if (!c.code) {
            ASSERT_TRUE(reply.ok);
            // The group buy's price: only the accepted case reaches this check.
            EXPECT_EQ(reply.json["itemInfo"]["promPrice"].stringValue(), "23.40") << "the group buy's price";
            continue;
        }
        ASSERT_FALSE(reply.ok);
        EXPECT_EQ(reply.error->code(), std::optional<std::string>(c.code));
    }

    // An item on a time-limited discount too: the form under the key prices and names the group
    // buy alone.
    const std::string discounted = "1000001258";
    // A second join, for an item that is also on a time-limited discount.
    const std::string discountedKey = joinAs("小青", "qingqing8", discounted);
    Reply form = gateway("kapi.trade.queryTradeBuy", {{"itemId", Value(discounted)},
                                                      {"skuId", Value(std::string("10000012580"))},
                                                      {"quantity", Value(std::string("1"))},
                                                      {"tgKey", Value(discountedKey)}});
    ASSERT_TRUE(form.ok);
    EXPECT_EQ(form.json["itemInfo"]["promPrice"].stringValue(), "23.40");
    // No promotion node may appear next to the group buy: the key prices the form alone.
    for (const Value& node : *form.json["promInfo"].arrayPtr())
        EXPECT_NE(node["key"].stringValue(), "promotion") << "no 限时折扣 row beside the group buy";
}

// What is left of a SKU bounds what the cart takes and what is ordered; an order holds its
// pieces while it waits for payment and gives them back when it closes unpaid; a sale keeps them.
TEST_F(LocalMarketplaceTest, NoMoreThanIsLeftIsTakenAndAnUnpaidOrderHoldsItsPiecesUntilItCloses) {
    VirtualClock& clock = *environment->clock;
    WallTimeRestorer restorer{clock};
    // The item's four SKUs hold 33 pieces in all. The two SKUs below hold 1 and 2 of them.
    constexpr const char* kCoat = "1000000259";      // 轻薄风衣 女装7号: 33 pieces in four SKUs
    constexpr const char* kOneLeft = "10000002591";  // 米白/M: 1 piece
    constexpr const char* kTwoLeft = "10000002592";  // 藏青/M: 2 pieces
    constexpr double kThreeDays = 3 * 24 * 3600;
    logIn();
    auto address = market->keepAddress(kBuyer, "王小明", "文三路 90 号");
    ASSERT_TRUE(address);
    // What the item page says is left of a SKU ("" the item).
    auto left = [&](const std::string& sku) {
        Value data = gateway("kapi.wdetail.getItemDetail", {{"itemNumId", Value(kCoat)}}).json;
        if (sku.empty()) return data["item"]["quantity"].asString().value_or("");
        Value skus = data["sku"]["skus"];
        for (size_t i = 0; i < skus.count(); ++i)
            if (skus[i]["skuId"].asString() == std::optional<std::string>(sku))
                return skus[i]["quantity"].asString().value_or("");
        return std::string("(no SKU)");
    };
    // "(accepted)" when the call went through or came back without an error; otherwise the
    // refusal's message.
    auto refusal = [](const Reply& reply) {
        return reply.ok || !reply.error ? std::string("(accepted)") : reply.error->msg().value_or("");
    };
    auto addToCart = [&](const char* sku) {
        auto add = std::make_shared<KAPIAddCartRequest>();
        add->setItemNumId(std::string(kCoat));
        add->setSkuId(std::string(sku));
        add->setQuantity(1);
        return send(add);
    };
    auto order = [&](const char* method, const char* sku, const char* quantity) {
        return gateway(method, {{"itemId", Value(kCoat)}, {"skuId", Value(sku)}, {"quantity", Value(quantity)},
                                {"deliverId", Value(*address)}});
    };
    const std::string web = market->origin(LocalMarketplace::Host::Web);
    // Posts the cashier form for the order's pay number and returns the result page's text.
    auto pay = [&](const Reply& created) {
        return fetch(web + "/w/pay_submit.do", "trade_nos=" + created.json["coinwellOrderId"].stringValue() +
                                                   "&s_id=" + VOX::wapSID())
            ->responseString()
            .value_or("");
    };
    // The order's status among all the buyer's trades, or "(none)".
    auto status = [&](const Reply& created) {
        auto request = VOXRequest::requestWithMethod("quenda.trades.bought.get");
        Value list = send(request).json["trades"]["trade"];
        for (size_t i = 0; i < list.count(); ++i)
            if (list[i]["tid"].stringValue() == created.json["bizOrderId"].stringValue()) {
                // The marketplace's own pay-by field stays out of the answer.
                EXPECT_TRUE(list[i]["_payBy"].isNil()) << "kept, never answered";
                return list[i]["status"].stringValue();
            }
        return std::string("(none)");
    };
    EXPECT_EQ(left(kOneLeft), "1");
    EXPECT_EQ(left(""), "33") << "the item: its SKUs together";

    // The cart takes the one piece; a second is refused, added or asked by the line's stepper.
    ASSERT_TRUE(addToCart(kOneLeft).ok);
    // The SKU's one piece is already in the cart, so a second is refused, and so is raising the
    // line to 2.
    EXPECT_EQ(refusal(addToCart(kOneLeft)), "CART_ITEM_QUANTITY_LACK");
    Value line = gateway("com.quenda.kapi.cart.queryCartList").json["CartList"]["validList"][0]["cartList"][0];
    const std::string cartId = line["cartItemHiddenPart"]["cartId"].stringValue();
    EXPECT_EQ(refusal(gateway("com.quenda.kapi.cart.updateCartCount",
                              {{"cartId", Value(cartId)}, {"quantity", Value("2")}})),
              "CART_ITEM_QUANTITY_LACK");
    line = gateway("com.quenda.kapi.cart.queryCartList").json["CartList"]["validList"][0]["cartList"][0];
    // The refused step leaves the line at the one piece that was accepted.
    EXPECT_EQ(line["cartItemDisplayPart"]["quantity"].stringValue(), "1") << "the line keeps what was accepted";

    // The form and the order of more than is left are refused, naming what is left.
    for (const char* method : {"kapi.trade.queryTradeBuy", "kapi.trade.createTradeOrder"})
        EXPECT_EQ(refusal(order(method, kTwoLeft, "3")), "库存不足，轻薄风衣 女装7号（藏青/M）仅剩2件") << method;

    // The two ordered: held while unpaid, so nothing is left for anybody.
    Reply heldTwo = order("kapi.trade.createTradeOrder", kTwoLeft, "2");
    ASSERT_TRUE(heldTwo.ok);
    // Two held on their SKU leave it at 0 and the item at 31. The cart's piece is not held: 33
    // minus 2, not 3.
    EXPECT_EQ(left(kTwoLeft), "0");
    EXPECT_EQ(left(""), "31");
    // The same SKU, now empty, is refused as sold out rather than with a count.
    EXPECT_EQ(refusal(order("kapi.trade.queryTradeBuy", kTwoLeft, "1")), "库存不足，轻薄风衣 女装7号（藏青/M）已售完");
    // The cart's piece bought at once: its line can no longer be settled.
    Reply heldOne = order("kapi.trade.createTradeOrder", kOneLeft, "1");
    ASSERT_TRUE(heldOne.ok);
    // The cart line's piece is now held by an order, so neither the confirmation nor the cart
    // order can be built.
    for (const char* method : {"com.quenda.kapi.cart.buildConfirmOrderInfo", "com.quenda.kapi.cart.createCartOrder"})
        EXPECT_EQ(refusal(gateway(method, {{"cartIds", Value(cartId)}, {"addressId", Value(*address)}})),
                  "库存不足，轻薄风衣 女装7号（米白/M）已售完")
            << method;
    EXPECT_EQ(status(heldTwo), "WAIT_BUYER_PAY");

    // Unpaid past its pay-by time an order closes and gives its pieces back; the cashier no longer
    // takes it.
    clock.setTimeIntervalSince1970(clock.timeIntervalSince1970() + kThreeDays);
    // Three days on, past the pay-by time: the order's cashier page shows it closed, and offers no
    // form to pay.
    const std::string cashier = fetch(VOX::tradePayURL(heldOne.json["coinwellOrderId"].stringValue()))
                                    ->responseString()
                                    .value_or("");
    EXPECT_NE(cashier.find("交易已关闭"), std::string::npos) << cashier;
    EXPECT_EQ(cashier.find("确认付款"), std::string::npos) << "no form to pay it";
    EXPECT_EQ(pay(heldOne).find("付款成功"), std::string::npos);
    // Both unpaid orders closed, and their pieces are back: 2 and 1.
    EXPECT_EQ(status(heldOne), "TRADE_CLOSED");
    EXPECT_EQ(status(heldTwo), "TRADE_CLOSED");
    EXPECT_EQ(left(kTwoLeft), "2");
    EXPECT_EQ(left(kOneLeft), "1");
    // The cart line settles again now that its piece is free.
    EXPECT_TRUE(gateway("com.quenda.kapi.cart.buildConfirmOrderInfo",
                        {{"cartIds", Value(cartId)}, {"addressId", Value(*address)}}).ok);

    // A sale takes them for good.
    Reply sold = order("kapi.trade.createTradeOrder", kTwoLeft, "2");
    ASSERT_TRUE(sold.ok);
    EXPECT_NE(pay(sold).find("付款成功"), std::string::npos);
    // A paid order does not close three days on: it waits for receipt, and its pieces stay taken.
    clock.setTimeIntervalSince1970(clock.timeIntervalSince1970() + kThreeDays);
    EXPECT_EQ(status(sold), "WAIT_BUYER_CONFIRM_GOODS");
    EXPECT_EQ(left(kTwoLeft), "0");
    EXPECT_EQ(left(""), "31");
}

// A group buy's listing counts what is left and says whether unpaid orders hold pieces; its
// orders close unpaid after half an hour, as its page says.
TEST_F(LocalMarketplaceTest, AGroupBuysListingFollowsItsStockAndItsHeldPieces) {
    VirtualClock& clock = *environment->clock;
    WallTimeRestorer restorer{clock};
    const std::string item = "1000001258", white = "10000012580";  // 轻薄移动电源: 白色 31, 黑色 3
    logIn();
    auto address = market->keepAddress(kBuyer, "王小明", "文三路 90 号");
    ASSERT_TRUE(address);
    // Finds the item in today's group-buy list and returns its current stock and whether unpaid
    // orders hold pieces. The id is compared by description because it may come back as a number.
    auto listed = [&] {
        Value list = send(VOXRequest::requestWithMethod("quenda.bee.todayitems.get")).json["item_list"]["item_data"];
        for (size_t i = 0; i < list.count(); ++i)
            if (list[i]["item_id"].description() == item)
                return std::make_pair(list[i]["current_stock"].asString().value_or(""),
                                      list[i]["exist_hold_stock"].boolValue());
        return std::make_pair(std::string("(not listed)"), false);
    };
    auto join = [&] {
        auto request = VOXRequest::requestWithMethod("quenda.bee.group.join");
        request->addParam(Value(item), "item_id");
        return send(request).json["result"];
    };
    // 34 is both SKUs together, 31 plus 3, with no piece held.
    EXPECT_EQ(listed(), std::make_pair(std::string("34"), false));
    const Value joined = join();
    ASSERT_EQ(joined["result_code"].stringValue(), "SUCCESS_APPLY");
    const std::string key =
        NSString::stringByReplacingPercentEscapesUsingEncoding(joined["key"].stringValue(), NSUTF8StringEncoding).value_or("");
    Reply created = gateway("kapi.trade.createTradeOrder", {{"itemId", Value(item)}, {"skuId", Value(white)},
                                                            {"quantity", Value("2")}, {"deliverId", Value(*address)},
                                                            {"swarmKey", Value(key)}});
    ASSERT_TRUE(created.ok);
    // Two pieces held by the unpaid order: 32 left, and the listing says pieces are held.
    EXPECT_EQ(listed(), std::make_pair(std::string("32"), true));
    // While that order waits, joining again answers that an order already exists.
    EXPECT_EQ(join()["result_code"].stringValue(), "ORDER_MADE");

    // Half an hour later the unpaid order closes: the pieces come back and the join succeeds
    // again.
    clock.setTimeIntervalSince1970(clock.timeIntervalSince1970() + 30 * 60);
    EXPECT_EQ(listed(), std::make_pair(std::string("34"), false)) << "closed unpaid: given back";
    EXPECT_EQ(join()["result_code"].stringValue(), "SUCCESS_APPLY") << "no order waits any more";
}

// The same group-buy key ordered twice at the same instant, each order on a connection of its own:
// the first through the key's check holds there until the second is in the server as well (through
// its check too, or waiting behind the first). One order is made; the other is told one waits for
// payment.
TEST_F(LocalMarketplaceTest, AGroupBuyKeyOrderedTwiceAtOnceMakesOneOrder) {
    // Shared between the server's threads, which call the step hook, and the test, which reads
    // together at the end; every access takes the mutex.
    struct Steps {
        std::mutex mutex;
        std::condition_variable changed;
        int checked = 0, queued = 0;
        bool together = false;  // the second order was in the server while the first held
    };
    auto steps = std::make_shared<Steps>();
    // Counts "checked" steps apart from any other step and wakes the waiters. Only the first
    // "checked" waits, up to 30, until a second order has checked or queued; every other step
    // returns at once.
    groupBuyOrderStep = [steps](const char* step) {
        std::unique_lock lock(steps->mutex);
        (std::string(step) == "checked" ? steps->checked : steps->queued) += 1;
        steps->changed.notify_all();
        if (std::string(step) != "checked" || steps->checked != 1) return;
        // A safety net only: the second order comes at once, as both are sent together.
        steps->together = steps->changed.wait_for(lock, std::chrono::seconds(30),
                                                  [&] { return steps->checked + steps->queued >= 2; });
    };
    // Restarts so that the new marketplace is built with the hook just set.
    start(false);
    logIn();
    auto join = VOXRequest::requestWithMethod("quenda.bee.group.join");
    join->addParam(Value("1000001480"), "item_id");
    Reply joined = send(join);
    ASSERT_EQ(joined.json["result"]["result_code"].stringValue(), "SUCCESS_APPLY");
    const std::string key = NSString::stringByReplacingPercentEscapesUsingEncoding(joined.json["result"]["key"].stringValue(),
                                                                                  NSUTF8StringEncoding)
                                .value_or("");
    auto address = market->keepAddress(kBuyer, "王小明", "文三路 90 号");
    ASSERT_TRUE(address);
    // Counts the buyer's unpaid trades. The page size of 100 keeps the count from being cut off at
    // a page boundary.
    auto unpaidTrades = [&] {
        auto bought = VOXRequest::requestWithMethod("quenda.trades.bought.get");
        bought->addParam(Value("WAIT_BUYER_PAY"), "status");
        bought->addParam(Value("100"), "page_size");
        Reply unpaid = send(bought);
        EXPECT_TRUE(unpaid.ok);
        return unpaid.json["trades"]["trade"].count();
    };
    const size_t unpaidBefore = unpaidTrades();

    std::vector<std::shared_ptr<Reply>> replies;
    for (int i = 0; i < 2; ++i) {
        // emplace_back returns a reference to the new element, which is copied into reply so that
        // each block keeps its own result alive.
        auto reply = replies.emplace_back(std::make_shared<Reply>());
        auto order = KAPIRequest::requestWithMethod("kapi.trade.createTradeOrder");
        for (auto& [name, value] : Dictionary{{"itemId", Value("1000001480")},
                                              {"skuId", Value("10000014800")},
                                              {"quantity", Value("1")},
                                              {"addressId", Value(*address)},
                                              {"swarmKey", Value(key)}})
            order->addParam(value, name);
        order->setSuccessBlock([reply](const std::shared_ptr<VOXRequest>& r) {
            reply->ok = true;
            reply->json = r->responseJSON();
        });
        order->setFailBlock([reply](const std::shared_ptr<VOXRequest>& r) {
            // A failure without an error response still gets an error object, so the wait below
            // sees every request as answered.
            reply->error = r->responseError() ? r->responseError() : std::make_shared<QDErrorResponse>();
        });
        // Both requests are sent before the main loop is pumped, so both go out before either
        // answer is handled.
        order->sendRequest();
    }
    // All done means each reply is either ok or carries an error; the bound is 60.
    ASSERT_TRUE(main->runUntil([&] { return std::all_of(replies.begin(), replies.end(), [](auto& r) { return r->ok || r->error; }); }, 60));
    {
        // together is written on a server thread, so it is read under the mutex.
        std::lock_guard lock(steps->mutex);
        EXPECT_TRUE(steps->together) << "the two orders were not in the server at the same time";
    }
    const int made = int(replies[0]->ok) + int(replies[1]->ok);
    EXPECT_EQ(made, 1) << "one order per key";
    for (const auto& reply : replies)
        if (!reply->ok) EXPECT_EQ(reply->error->code(), std::optional<std::string>("ORDER_MADE"));
    // Exactly one new unpaid trade: the order that was made.
    EXPECT_EQ(unpaidTrades(), unpaidBefore + 1);
}

// Sends each case straight to a host's respond and expects a status from 200 to 499, then 600
// mutations of these requests that must all stay below 500.
TEST_F(LocalMarketplaceTest, MalformedRequestsGetAnswersOnEveryHost) {
    using Host = LocalMarketplace::Host;
    struct Case {
        Host host;
        const char* method;
        const char* target;
        const char* body;
    } cases[] = {
        {Host::Gateway, "GET", "/rest/api3.do?data=%7B%22sid%22%3A%5B1%5D%7D&api=x", ""},
        {Host::Gateway, "GET", "/rest/api3.do?data=%ZZ%7B&sign=%", ""},
        {Host::Gateway, "POST", "/rest/api3.do", "data=[1,2]&api=kapi.common.getTimestamp"},
        {Host::OpenPlatform, "POST", "/router/rest", "method=quenda.items.search&sign="},
        {Host::OpenPlatform, "GET", "/router/rest?method=&&&==&sign", ""},
        {Host::Search, "GET", "/search.htm?n=-5&page=99999999999999999999&q=%FF%FE", ""},
        {Host::Search, "GET", "/client/search.do?n=0&page=-1", ""},
        {Host::Web, "GET", "/go/rgn/quenda4ipad/category.php?cid=%00", ""},
        {Host::Web, "GET", "/i.htm", ""},
        {Host::Web, "GET", "/w/trade_pay.do?coinwell_trade_no=,,,&s_id=", ""},
        {Host::Web, "POST", "/w/pay_submit.do", "trade_nos=P&s_id=%"},
        {Host::Web, "GET", "/call/out_json_trace_query.do?mailNo=Q", ""},
        {Host::Pictures, "GET", "/pic/_99999x99999.jpg", ""},
        {Host::Pictures, "GET", "/_0x0", ""},
        {Host::MessagingWeb, "POST", "/file/upload", ""},
        {Host::MessagingWeb, "POST", "/mobileimweb/fileupload/uploadPriFile/uid", "uid=dm92&token=%&type=9"},
        {Host::MessagingWeb, "GET", "/mobileimweb/offmsg/get?uid=%ZZ===&token=&count=-99999999999", ""},
        {Host::Flight, "GET", "/api/ticket/search?digest=00", ""},
        {Host::Flight, "GET", "/api/ticket/", ""},
        {Host::OAuth, "GET", "/sina/oauth/authorize?oauth_token=", ""},
        {Host::OAuth, "POST", "/douban/service/auth/request_token", "a=%"},
    };
    // Splits the target at the first '?' into a path and a query, and sends a form content type
    // and a truncated OAuth header with every request, so header parsing is exercised on each host
    // as well.
    auto request = [](const char* method, std::string target, std::string body) {
        TestHTTPRequest r;
        r.method = method;
        r.target = std::move(target);
        auto q = r.target.find('?');
        r.path = r.target.substr(0, q);
        if (q != std::string::npos) r.query = r.target.substr(q + 1);
        r.body = std::move(body);
        r.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
        r.headers.emplace_back("Authorization", "OAuth oauth_consumer_key=\"x\", oauth_signature=\"");
        return r;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        TestHTTPResponse answer = market->respond(c.host, request(c.method, c.target, c.body));
        // A status from 200 to 499: any answer but a server error.
        EXPECT_GE(answer.status, 200);
        EXPECT_LT(answer.status, 500);
    }
    // Mutations: bytes of real requests replaced, dropped and repeated.
    uint32_t seed = 115;
    // A linear congruential step; bits 16 to 30 of the new seed give a value from 0 to 32767.
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    for (int i = 0; i < 600; ++i) {
        const Case& c = cases[next() % std::size(cases)];
        std::string target = c.target, body = c.body;
        // One to four edits, each on either the target or the body.
        for (int edits = 1 + int(next() % 4); edits > 0; --edits) {
            std::string& text = next() % 2 ? target : body;
            // An empty text becomes "x" first, so the modulo below never divides by zero.
            if (text.empty()) text = "x";
            size_t at = next() % text.size();
            switch (next() % 3) {
            // Case 0 replaces a character with any byte, case 1 drops it, and the default repeats
            // one to eight characters from that position; substr stops at the end of the text.
            case 0: text[at] = char(next() % 256); break;
            case 1: text.erase(at, 1); break;
            default: text.insert(at, text.substr(at, 1 + next() % 8)); break;
            }
        }
        TestHTTPResponse answer = market->respond(c.host, request(c.method, target, body));
        // Only server errors count here: a mutated request may be refused with any status below
        // 500.
        EXPECT_LT(answer.status, 500) << target << " " << body;
    }
}

}  // namespace
