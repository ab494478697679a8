// The bought-trades road: the buyer, with an order on its way and one received earlier,
// logs in from the trades entry, sees the order waiting for receipt with its trace, follows
// it in the logistics module, and rates the received order from the finished trades (the
// marketplace refuses it while its scores have no stars). Then, on a second launch, the buyer
// buys and pays at the web cashier: the badges of the lists nobody opened follow at once.
#include "RoadFinders.h"
#include "RoadTest.h"

#include <vector>

#include "Libraries/QDShell/Main/QDXMainViewController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXKapiItemBuyController.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Libraries/QDXScreens/Account/QDXOrderRateViewController.h"
#include "Libraries/QDXScreens/Account/QDXRateScoreStarControl.h"
#include "Platform/UIKit/UIApplication.h"

namespace {

constexpr const char* kShippedItem = "1000000111";
constexpr const char* kShippedTitle = "新款风衣 女装3号";
constexpr const char* kReceivedItem = "1000000148";
constexpr const char* kReceivedTitle = "精选半身裙 女装4号";
constexpr const char* kTraceStep = "快件已到达转运中心";

class BoughtTradesRoad : public road_test::RoadTest {
protected:
    std::string shippedTid, receivedTid;

    void SetUp() override {
        RoadTest::SetUp();
        // An ASSERT inside SetUp only returns from SetUp, so this check keeps the orders from
        // being placed on top of a base fixture that already failed.
        if (HasFatalFailure()) return;
        // What the buyer bought before this launch.
        auto shipped = market->placeEarlierOrder(kBuyer, kShippedItem, false);
        ASSERT_TRUE(shipped) << shipped.error()->localizedDescription();
        auto received = market->placeEarlierOrder(kBuyer, kReceivedItem, true);
        ASSERT_TRUE(received) << received.error()->localizedDescription();
        // Both results are dereferenced only after both ASSERTs pass, since a failed result
        // carries an error instead of a trade id.
        shippedTid = *shipped;
        receivedTid = *received;
    }
};

// The same buyer paying a new order at the web cashier, with the badges watched.
class BadgesAfterPaymentRoad : public BoughtTradesRoad {
protected:
    // The flag is set in the constructor, so it is already in place when the inherited SetUp and
    // the test's startUp run.
    BadgesAfterPaymentRoad() { paysAtWebCashier = true; }
    static constexpr const char* kToSend = "waittosend_notification_QDNotificationCountView";
    static constexpr const char* kToConfirm = "waittoconfirm_notification_QDNotificationCountView";
    static constexpr const char* kToPay = "waittobuy_notification_QDNotificationCountView";

    void SetUp() override {
        BoughtTradesRoad::SetUp();
        // One observer per badge channel, added after the earlier orders exist and before the test
        // starts the app, so the counts posted from the login on are caught.
        for (const char* channel : {kToSend, kToConfirm, kToPay})
            badgeObservers.push_back(NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
                channel, Value(), [this, channel](const std::shared_ptr<NSNotification>& note) {
                    // Each post overwrites the channel's entry, so the map keeps only the latest
                    // count; the block captures this, which is why TearDown removes the observers.
                    badges[channel] = note->userInfo().objectForKey("newCount").integerValue();
                }));
    }
    void TearDown() override {
        // The observers go before the base TearDown, so no block can write into a fixture being
        // torn down.
        for (auto& observer : badgeObservers) NSNotificationCenter::defaultCenter()->removeObserver(observer);
        BoughtTradesRoad::TearDown();
    }
    // The last count posted on a badge channel (-1 before any).
    int64_t badge(const char* channel) const {
        auto found = badges.find(channel);
        // The -1 tells "never posted" from a posted 0; the cashier step waits until both channels
        // are at least 0 before it adds them up.
        return found == badges.end() ? -1 : found->second;
    }
    // The bought-trades lists asked for of a status.
    size_t listsAsked(const std::string& status) const {
        size_t asked = 0;
        // Each matching call adds a bool, 1 or 0: of three calls with two of the status, it
        // returns 2.
        for (auto& call : openPlatformCalls("quenda.trades.bought.get")) asked += call["status"] == status;
        return asked;
    }
    std::map<std::string, int64_t> badges;
    std::vector<std::shared_ptr<NSObject>> badgeObservers;
};

constexpr const char* kBadgeRoadKeyword = "皮鞋";
constexpr const char* kBadgeRoadItem = "1000000555";
constexpr const char* kBadgeRoadTitle = "精选皮鞋 男鞋3号";

}  // namespace

TEST_F(BadgesAfterPaymentRoad, APaymentMovesTheBadgesOfListsNobodyOpened) {
    setRoad("badges-after-payment");
    startUp();
    closeNotice();
    // The test stops here when searchFor reports false, as the later steps start from the found
    // title.
    if (!searchFor(kBadgeRoadKeyword, kBadgeRoadTitle)) return;
    step("buy-now-gate", [&] {
        ASSERT_TRUE(tap(kBadgeRoadTitle));
        ASSERT_TRUE(waitForText("立即购买"));
        ASSERT_TRUE(tap("立即购买"));
        ASSERT_TRUE(waitForText(kLoginButtonTitle)) << "the login screen";
    });
    step("logged-in-order-form", [&] {
        logInOnLoginScreen();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(waitForText(QDXKapiItemBuyController::kConfirmTitle)) << "the buy panel";
        ASSERT_TRUE(tap(QDXKapiItemBuyController::kConfirmTitle));
        ASSERT_TRUE(waitForText("确认订单")) << "the order form";
    });
    // Declared outside the steps so the payment step can compare against the count the cashier
    // step read.
    int64_t waitingBefore = 0;
    step("cashier", [&] {
        ASSERT_TRUE(tap("确认订单"));
        ASSERT_TRUE(waitUntil([&] { return road_test::webPageShows("收银台"); })) << "the web cashier";
        // The counts since the login: the shipped order waits for receipt, nothing for the seller.
        ASSERT_TRUE(waitUntil([&] { return badge(kToSend) >= 0 && badge(kToConfirm) >= 0; }));
        // The shipped order from SetUp is the only one waiting, so the sum of the two channels is
        // expected to be 1.
        waitingBefore = badge(kToSend) + badge(kToConfirm);
        EXPECT_EQ(waitingBefore, 1);
    });
    step("paid-badges-follow", [&] {
        // Counted before the tap, so the wait below is satisfied only by a request the payment
        // answer causes.
        const size_t countsAsked = gatewayCalls("com.quenda.client.user.getUserInfo").size();
        ASSERT_TRUE(tap("确认付款"));
        ASSERT_TRUE(waitUntil([&] { return road_test::webPageShows("付款成功"); })) << "the cashier's answer";
        ASSERT_TRUE(waitUntil([&] { return gatewayCalls("com.quenda.client.user.getUserInfo").size() > countsAsked; }))
            << "the counts asked again on the cashier's answer";
        // The paid order adds one to the waiting sum, 1 before and 2 after, while the to-pay
        // channel must read 0.
        EXPECT_TRUE(waitUntil([&] { return badge(kToSend) + badge(kToConfirm) == waitingBefore + 1 && badge(kToPay) == 0; }))
            << "waiting for the seller " << badge(kToSend) << ", for receipt " << badge(kToConfirm) << ", for payment "
            << badge(kToPay);
        // Neither list was fetched at any point of the run, so the moved badges can only have come
        // from the counts.
        EXPECT_EQ(listsAsked("WAIT_SELLER_SEND_GOODS"), 0u) << "the badges came without the lists";
        EXPECT_EQ(listsAsked("WAIT_BUYER_CONFIRM_GOODS"), 0u);
    });
}

TEST_F(BoughtTradesRoad, TradesLogisticsAndRating) {
    setRoad("bought-trades");
    startUp();
    if (!logInFromToolbar(QDXMainViewController::kTradeIndex)) return;
    step("waiting-for-receipt", [&] {
        ASSERT_TRUE(waitForText("等待买家收货"));
        ASSERT_TRUE(tap("等待买家收货"));
        ASSERT_TRUE(waitForText(kShippedTitle)) << "the shipped order";
        EXPECT_TRUE(waitForText("确认收货"));
        auto asked = openPlatformCalls("quenda.trades.bought.get");
        ASSERT_FALSE(asked.empty());
        // The list opened from the entry is asked with this status, and its call carries a
        // 32-character sign.
        EXPECT_EQ(asked.back()["status"], "WAIT_BUYER_CONFIRM_GOODS");
        EXPECT_EQ(asked.back()["sign"].size(), 32u);
    });
    step("logistics", [&] {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kLogisticsIndex));
        ASSERT_TRUE(waitForText(kTraceStep)) << "the trace of the shipped order";
        // The received order must not appear in the logistics module, only the shipped one's
        // trace.
        EXPECT_FALSE(showsText(kReceivedTitle));
    });
    step("finished-trades", [&] {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kTradeIndex));
        ASSERT_TRUE(waitForText("三个月成功订单"));
        ASSERT_TRUE(tap("三个月成功订单"));
        ASSERT_TRUE(waitForText(kReceivedTitle)) << "the received order";
        ASSERT_TRUE(waitForText("评价"));
    });
    step("rate-form", [&] {
        ASSERT_TRUE(tap("评价"));
        ASSERT_TRUE(waitForText("卖家的发货速度")) << "the rating form";
        auto asked = gatewayCalls("kapi.order.getOrderRateInfo");
        ASSERT_FALSE(asked.empty());
        // The rating form asks for the received trade by its id, which SetUp kept.
        EXPECT_NE(asked.back()["data"].find(receivedTid), std::string::npos);
    });
    step("rated-without-stars", [&] {
        // The marketplace takes no rating whose scores have no stars; the form stays.
        ASSERT_TRUE(tap("提交"));
        ASSERT_TRUE(waitForText("提交失败:请为每一项评分打上星级后再提交")) << "the refusal in the prompt";
        // The refused attempt still went out as one doRate call; the refusal is the marketplace's
        // answer shown in the prompt.
        EXPECT_EQ(gatewayCalls("kapi.order.doRate").size(), 1u);
        EXPECT_TRUE(showsText("卖家的发货速度")) << "the form stays";
    });
    step("rated", [&] {
        auto form = onMainScreen<QDXOrderRateViewController>();
        ASSERT_TRUE(form);
        const auto scores = road_test::shownViewsOf<QDXRateScoreStarControl>(form->view());
        // One star control for the item and four for the order; a different count stops the step
        // before any tap.
        ASSERT_EQ(scores.size(), 5u) << "the item's score and the order's four";
        for (const auto& stars : scores) {
            ASSERT_FALSE(stars->starButtonArray().empty());
            // The last star button gives the highest score.
            ASSERT_TRUE(tapView(stars->starButtonArray().back())) << "five stars";
            // With five buttons the chosen index is 4, the last one.
            EXPECT_EQ(stars->staredIndex(), int(stars->starButtonArray().size()) - 1);
        }
        ASSERT_TRUE(tap("提交"));
        ASSERT_TRUE(waitForText("已评价")) << "the finished list again, the order rated";
        auto sent = gatewayCalls("kapi.order.doRate");
        // The refused call plus this one; the second carries the received trade's id and a
        // 32-character sign.
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_NE(sent[1]["data"].find(receivedTid), std::string::npos);
        EXPECT_EQ(sent[1]["sign"].size(), 32u);
    });
    step("my-information", [&] {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kMyInfoIndex));
        EXPECT_TRUE(waitForText(kBuyer)) << "the user's name on My information";
        // My information asks the open platform for the user, whose name is the buyer's.
        EXPECT_FALSE(openPlatformCalls("quenda.user.get").empty());
    });
}
