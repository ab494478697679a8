// The logistics quick view against the loopback open platform: the strip of trace
// columns for the shipped trades, the next page asked for by synthetic drags near the
// strip's end, a failed page (error overlay with the trace plates, the strip emptied)
// and the refresh button, no shipped trade, every column's own trace, and rotations
// passed on to every column.
#include <algorithm>

#include "TradeListTestSupport.h"

#include "Libraries/QDUI/Views/QDEmptyView.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDUI/Views/QDUserRefreshButton.h"
#include "Libraries/QDXScreens/Account/QDAllTraceDataSource.h"
#include "Libraries/QDXScreens/Account/QDXAllTraceViewController.h"
#include "Libraries/QDXScreens/Account/QDXTraceInfoViewController.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Renderer/RenderedView.h"

using namespace trade_list_test;

namespace {

// A column that counts the rotations it is told of.
class AllTraceRotationColumn : public QDXTraceInfoViewController {
public:
    int rotations = 0;
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override {
        QDXTraceInfoViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
        ++rotations;
    }
};

class AllTraceRecordingScreen : public QDXAllTraceViewController {
protected:
    std::shared_ptr<QDXTraceInfoViewController> newColumnScreen() override {
        return std::make_shared<AllTraceRotationColumn>();
    }
};

class AllTraceScreen : public AccountScreenTest {
protected:
    std::shared_ptr<AllTraceRecordingScreen> screen;
    std::shared_ptr<QDNavigationController> navigation;

    void SetUp() override {
        AccountScreenTest::SetUp();
        logIn();
        auto app = UIApplication::sharedApplication();
        app->setStatusBarHidden(true);
        app->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
        serveInTurn(QDTraceModel::kMethod, {traceAnswer("SF1001", {"卖家已发货", "快件已到达杭州"})});
    }
    void TearDown() override {
        QDOrientation::setRootViewController(nullptr);
        window->setRootViewController(nullptr);
        screen.reset();
        navigation.reset();
        AccountScreenTest::TearDown();
    }
    void open(std::vector<std::string> answers) {
        serveInTurn(kTradeListTradesMethod, std::move(answers));
        screen = std::make_shared<AllTraceRecordingScreen>();
        navigation = QDNavigationController::initWithRootViewController(screen);
        QDOrientation::setRootViewController(navigation);
        show(navigation);
        ASSERT_TRUE(settled(1));
    }
    // Waits until n trade requests went out, the last has ended and every column's trace has.
    bool settled(size_t n) {
        bool ok = runUntil([&] {
            auto& model = *screen->tradeModel();
            if (sentTo(kTradeListTradesMethod).size() < n || model.isLoading() || !model.request() ||
                model.request()->isRunning())
                return false;
            for (const auto& column : screen->orderTraceViewControllerArray()) {
                auto trace = column->traceModel();
                if (!trace || trace->isLoading() || !trace->request() || trace->request()->isRunning()) return false;
            }
            return true;
        });
        settle();
        return ok && sentTo(kTradeListTradesMethod).size() == n;
    }
    std::vector<double> columnXs() {
        std::vector<double> xs;
        for (const auto& column : screen->orderTraceViewControllerArray()) xs.push_back(column->view()->frame().origin.x);
        return xs;
    }
    // Puts the strip at the offset and lets go of it after a short synthetic drag to the
    // left, begun in a gap between two columns (the columns' own tables take touches).
    void dragStripFrom(double offset) {
        auto strip = screen->scrollView();
        strip->setContentOffset(CGPointMake(offset, 0));
        settle();
        const double gap = std::ceil((strip->contentOffset().x + 40) / 364) * 364;
        // Window points of the rotated window, taken before anything moves.
        const CGPoint start = strip->convertPointToView(CGPointMake(gap, 300), window.get());
        const CGPoint end = strip->convertPointToView(CGPointMake(gap - 30, 300), window.get());
        UITouchInjector::drag(window, start, end);
        settle();
    }
};

}  // namespace

TEST_F(AllTraceScreen, SevenShippedTradesFillTheStripPageByPage) {
    open({tradesPage(plainTrades(6), 7), tradesPage(plainTrades(1, 7), 7)});
    auto sent = sentTo(kTradeListTradesMethod).front().formItems();
    EXPECT_EQ(sent["status"], "WAIT_BUYER_CONFIRM_GOODS");
    EXPECT_EQ(sent["page_size"], "6");
    EXPECT_EQ(sent["fields"], "sid, tid, payment, num, seller_nick, orders.title, orders.num, "
                              "orders.sku_properties_name, orders.pic_path, consign_time, post_fee");
    EXPECT_EQ(screen->titleLabel()->text(), "物流速查");
    EXPECT_EQ(columnXs(), (std::vector<double>{10, 374, 738, 1102, 1466, 1830}));
    const double height = screen->view()->frame().size.height;
    for (const auto& column : screen->orderTraceViewControllerArray()) {
        EXPECT_EQ(column->view()->frame().size, CGSizeMake(344, height - 80));
        EXPECT_TRUE(column->signalBill());
        EXPECT_EQ(column->parentViewController(), screen);
    }
    EXPECT_EQ(screen->scrollView()->contentSize(), CGSizeMake(2194, 620));
    // Every column asked for its own trade's trace (the requests run side by side and may
    // reach the server in any order).
    std::vector<std::string> tids;
    for (const auto& r : sentTo(QDTraceModel::kMethod)) tids.push_back(r.formItems()["tid"]);
    std::sort(tids.begin(), tids.end());
    EXPECT_EQ(tids, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    RenderedView shot(*window);
    shot.save("AllTrace_strip");

    // Let go well before the end: nothing; past 1456 − the strip's width: page 2.
    const double edge = 1456 - screen->scrollView()->bounds().size.width;
    dragStripFrom(0);
    ASSERT_LT(screen->scrollView()->contentOffset().x, edge);
    EXPECT_EQ(sentTo(kTradeListTradesMethod).size(), 1u);
    dragStripFrom(edge + 40);
    ASSERT_TRUE(settled(2));
    EXPECT_EQ(sentTo(kTradeListTradesMethod).back().formItems()["page_no"], "2");
    EXPECT_EQ(columnXs().back(), 2194);
    EXPECT_EQ(columnXs().size(), 7u);
    EXPECT_EQ(screen->scrollView()->contentSize().width, 2558);
    EXPECT_EQ(sentTo(QDTraceModel::kMethod).back().formItems()["tid"], "7");

    // Every trade has its column: later drags ask for nothing.
    dragStripFrom(1800);
    settle();
    EXPECT_EQ(sentTo(kTradeListTradesMethod).size(), 2u);

    // A rotation reaches every column.
    screen->willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientationPortrait, 0.4);
    for (const auto& column : screen->orderTraceViewControllerArray())
        EXPECT_EQ(std::static_pointer_cast<AllTraceRotationColumn>(column)->rotations, 1);
}

TEST_F(AllTraceScreen, AFailedPageEmptiesTheStripAndTheRefreshButtonRebuildsIt) {
    open({tradesPage(plainTrades(6), 7), openPlatformError("15", "服务暂不可用")});
    dragStripFrom(1456 - screen->scrollView()->bounds().size.width + 40);
    ASSERT_TRUE(settled(2));
    EXPECT_TRUE(screen->scrollView()->subviews().empty());
    EXPECT_TRUE(screen->orderTraceViewControllerArray().empty());
    EXPECT_EQ(screen->scrollView()->contentSize(), CGSizeMake(0, 0));
    EXPECT_EQ(screen->tradeModel()->pageNo(), 1);
    auto overlay = std::dynamic_pointer_cast<QDErrorView>(screen->errorView());
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(overlay->actionButton());
    auto plate = overlay->actionButton()->backgroundImageForState(UIControlStateNormal);
    auto tracePlate = URLImageResponse::cachedImageForURL("bundle://action_button_trace_bg.png");
    ASSERT_TRUE(plate && tracePlate);
    EXPECT_EQ(plate->CGImage(), tracePlate->CGImage());
    EXPECT_EQ(screen->view()->subviews().back(), screen->refreshButton());
    RenderedView shot(*window);
    shot.save("AllTrace_failed");

    serveInTurn(kTradeListTradesMethod, {tradesPage(plainTrades(6, 11), 7)});
    ASSERT_TRUE(UITouchInjector::tap(screen->refreshButton()));
    ASSERT_TRUE(settled(3));
    EXPECT_EQ(sentTo(kTradeListTradesMethod).back().formItems()["page_no"], "1");
    EXPECT_EQ(columnXs(), (std::vector<double>{10, 374, 738, 1102, 1466, 1830}));
    EXPECT_EQ(screen->orderTraceViewControllerArray().front()->tid(), "11");
    EXPECT_FALSE(screen->errorView());
}

// The overlay of a failed first page lies over the strip's place: its own button takes the
// finger (the strip in front of it took it and nothing reloaded) and rebuilds the strip.
TEST_F(AllTraceScreen, TheOverlaysButtonReloads) {
    open({openPlatformError("15", "服务暂不可用")});
    auto overlay = std::dynamic_pointer_cast<QDErrorView>(screen->errorView());
    ASSERT_TRUE(overlay && overlay->actionButton());
    serveInTurn(kTradeListTradesMethod, {tradesPage(plainTrades(6), 7)});
    const CGRect frame = overlay->actionButton()->convertRectToView(overlay->actionButton()->bounds(), window.get());
    UITouchInjector::tapAt(window, CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame)));
    ASSERT_TRUE(settled(2)) << "the button asked again";
    EXPECT_EQ(screen->orderTraceViewControllerArray().size(), 6u);
    EXPECT_FALSE(screen->errorView());
}

TEST_F(AllTraceScreen, NoShippedTradeShowsItsMessage) {
    open({tradesPage({}, 0)});
    auto empty = screen->traceEmptyView();
    ASSERT_TRUE(empty->superview());
    EXPECT_EQ(empty->messageLabel()->text(), "没有找到物流记录");
    EXPECT_TRUE(screen->scrollView()->subviews().empty());
    EXPECT_EQ(screen->view()->subviews().back(), screen->refreshButton());
    EXPECT_FALSE(screen->refreshButton()->viewWithTag(QDUserRefreshButton::kActivityViewTag));
    RenderedView shot(*window);
    shot.save("AllTrace_empty");

    serveInTurn(kTradeListTradesMethod, {tradesPage(plainTrades(2), 2)});
    ASSERT_TRUE(UITouchInjector::tap(screen->refreshButton()));
    ASSERT_TRUE(settled(2));
    EXPECT_FALSE(empty->superview());
    EXPECT_EQ(columnXs(), (std::vector<double>{10, 374}));
}
