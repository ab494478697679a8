// The bought-trades road: the buyer, with an order on its way and one received earlier,
// logs in from the trades entry, sees the order waiting for receipt with its trace, follows
// it in the logistics module, and rates the received order from the finished trades (the
// marketplace refuses it while its scores have no stars).
#include "RoadFinders.h"
#include "RoadTest.h"

#include <vector>

#include "Libraries/QDShell/Main/QDXMainViewController.h"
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
        if (HasFatalFailure()) return;
        // What the buyer bought before this launch.
        auto shipped = market->placeEarlierOrder(kBuyer, kShippedItem, false);
        ASSERT_TRUE(shipped) << shipped.error()->localizedDescription();
        auto received = market->placeEarlierOrder(kBuyer, kReceivedItem, true);
        ASSERT_TRUE(received) << received.error()->localizedDescription();
        shippedTid = *shipped;
        receivedTid = *received;
    }
};

}  // namespace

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
        EXPECT_EQ(asked.back()["status"], "WAIT_BUYER_CONFIRM_GOODS");
        EXPECT_EQ(asked.back()["sign"].size(), 32u);
    });
    step("logistics", [&] {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kLogisticsIndex));
        ASSERT_TRUE(waitForText(kTraceStep)) << "the trace of the shipped order";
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
        EXPECT_NE(asked.back()["data"].find(receivedTid), std::string::npos);
    });
    step("rated-without-stars", [&] {
        // The marketplace takes no rating whose scores have no stars; the form stays.
        ASSERT_TRUE(tap("提交"));
        ASSERT_TRUE(waitForText("提交失败:请为每一项评分打上星级后再提交")) << "the refusal in the prompt";
        EXPECT_EQ(gatewayCalls("kapi.order.doRate").size(), 1u);
        EXPECT_TRUE(showsText("卖家的发货速度")) << "the form stays";
    });
    step("rated", [&] {
        auto form = onMainScreen<QDXOrderRateViewController>();
        ASSERT_TRUE(form);
        const auto scores = road_test::shownViewsOf<QDXRateScoreStarControl>(form->view());
        ASSERT_EQ(scores.size(), 5u) << "the item's score and the order's four";
        for (const auto& stars : scores) {
            ASSERT_FALSE(stars->starButtonArray().empty());
            ASSERT_TRUE(tapView(stars->starButtonArray().back())) << "five stars";
            EXPECT_EQ(stars->staredIndex(), int(stars->starButtonArray().size()) - 1);
        }
        ASSERT_TRUE(tap("提交"));
        ASSERT_TRUE(waitForText("已评价")) << "the finished list again, the order rated";
        auto sent = gatewayCalls("kapi.order.doRate");
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_NE(sent[1]["data"].find(receivedTid), std::string::npos);
        EXPECT_EQ(sent[1]["sign"].size(), 32u);
    });
    step("my-information", [&] {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kMyInfoIndex));
        EXPECT_TRUE(waitForText(kBuyer)) << "the user's name on My information";
        EXPECT_FALSE(openPlatformCalls("quenda.user.get").empty());
    });
}
