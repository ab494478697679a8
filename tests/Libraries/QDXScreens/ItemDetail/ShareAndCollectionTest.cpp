// The share pane in a window (the copy button tapped, the pasteboard, the HUD on the
// virtual clock, the click recorded by usage tracking) and the item collection check
// against the loopback gateway.
#include "ItemSummaryTestSupport.h"

#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Libraries/QDXScreens/ItemDetail/QDItemCollectionCheckModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemShareListViewController.h"
#include "Platform/Device/UIPasteboard.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Gateway/LoopbackGatewayTest.h"
#include "Support/UserTrack/TrackedRecords.h"

using namespace item_summary_test;

namespace {

// The fixture supplies the window, the home directory holding tracked records, parsedItem and the
// virtual clock's advance used below.
class SharePane : public ItemSummaryViewsTest {};

TEST_F(SharePane, CopiesTitleAndLinkConfirmsAndRecordsTheClick) {
    auto model = parsedItem(R"({"item":{"title":"好宝贝 T"}})", "35012345678");
    // The initializer keeps the exact model it was given, as the identity check on the next line
    // shows.
    auto pane = QDXItemShareListViewController::initWithItemDetialModel(model);
    EXPECT_EQ(pane->itemDetailModel(), model);
    ASSERT_TRUE(pane->copyButton());
    EXPECT_EQ(pane->copyCell()->reuseIdentifier(), "copyCell");
    // The button has its fixed frame, title and highlighted background before the pane is in any
    // window.
    EXPECT_EQ(pane->copyButton()->frame(), CGRectMake(21, 10, 264, 49));
    EXPECT_EQ(pane->copyButton()->titleForState(UIControlStateNormal), "复制宝贝标题和链接");
    EXPECT_TRUE(pane->copyButton()->backgroundImageForState(UIControlStateHighlighted));
    EXPECT_TRUE(pane->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationPortraitUpsideDown));

    // Only after the pane is in the window and laid out does the table exist with its row and
    // header.
    window->setRootViewController(pane);
    pane->view()->setFrame(CGRectMake(0, 0, 324, 748));
    window->layoutIfNeeded();
    auto table = pane->tableView();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    // The row is 70 high. The header is 60 high, and its label sits at 20,20.
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath(0, 0)).size.height, 70);
    EXPECT_EQ(table->tableHeaderView()->frame().size.height, 60);  // the table gives it its width
    auto headerLabel = std::dynamic_pointer_cast<UILabel>(table->tableHeaderView()->subviews().at(0));
    ASSERT_TRUE(headerLabel);
    EXPECT_EQ(headerLabel->text(), "复制");
    EXPECT_EQ(headerLabel->frame().origin, CGPointMake(20, 20));
    EXPECT_EQ(pane->copyButton()->window(), window);
    RenderedView shot(*pane->view());
    shot.save("ItemSummary_share_pane");
    // The button's rect in the pane is its row frame shifted down by the 60-point header: y 10 +
    // 60 = 70. More than 200 pixels there differing from opaque white shows the button background
    // is drawn.
    EXPECT_GT(shot.countDiffering(CGRectMake(21, 70, 264, 49), {255, 255, 255, 255}), 200);

    // Seeding the pasteboard with other text shows the tap replaced it rather than leaving it
    // unchanged.
    UIPasteboard::generalPasteboard()->setString(std::string("before"));
    ASSERT_TRUE(UITouchInjector::tap(pane->copyButton()));
    // The copied text is the title, a line break, then the item link built from the item id.
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string(),
              std::optional<std::string>("好宝贝 T\nhttps://item.test/item.htm?id=35012345678"));
    // The confirmation uses the shared HUD helper. It is attached to the pane's window and shows
    // the copy-success text.
    auto hud = QDProgressHUDHelper::sharedHUDHelper()->hud();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->superview().get(), window.get());
    EXPECT_EQ(hud->labelText(), "复制成功");
    // On the virtual clock the HUD is still shown at 0.5 s and gone by 0.7 s, so it hides
    // somewhere between the two.
    advance(0.5);
    EXPECT_TRUE(hud->isShown());
    advance(0.2);
    EXPECT_FALSE(hud->isShown());

    // Only records with at least five fields and "2101" as their fourth are counted. Exactly one
    // must exist, for the detail page and the copy-title-link button.
    size_t clicks = 0;
    for (const auto& record : trackedRecords(home->path())) {
        auto f = trace_test::fields(record);
        if (f.size() < 5 || f[3] != "2101") continue;
        ++clicks;
        EXPECT_EQ(f[2], "Page_Detail");
        EXPECT_EQ(f[4], "Page_Detail_Button-CopyTitleLink");
    }
    EXPECT_EQ(clicks, 1u);

    // An item without a title still copies the line break and the link.
    auto untitled = QDXItemShareListViewController::initWithItemDetialModel(parsedItem("{}", "7"));
    // Calling copyAction directly with a null sender takes the same path as the tap, without a
    // window.
    untitled->copyAction(nullptr);
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), std::optional<std::string>("\nhttps://item.test/item.htm?id=7"));
}

// The action delegate: what the model said when the finished selector came.
class CollectionCheckListener : public NSObject {
    QD_CLASS(CollectionCheckListener, NSObject)
public:
    // The listener holds the model weakly, so it never keeps the model alive itself.
    std::weak_ptr<QDItemCollectionCheckModel> model;
    std::vector<bool> collectedWhenFinished;
    int failures = 0;
    // It reads isCollected at the moment the finished selector fires, which shows whether the
    // answer was stored before the delegate was told.
    void checkFinished(const std::shared_ptr<NSObject>&) {
        if (auto m = model.lock()) collectedWhenFinished.push_back(m->isCollected());
    }
    void checkFailed(const std::shared_ptr<NSObject>&) { ++failures; }
};
// The model calls these selectors by name, so they are registered under the same strings the test
// hands to the model.
QD_REGISTER_CLASS(CollectionCheckListener, b) {
    b.selector("checkFinished:", &CollectionCheckListener::checkFinished);
    b.selector("checkFailed:", &CollectionCheckListener::checkFailed);
}

class ItemCollectionCheck : public gateway_test::LoopbackGatewayTest {};

TEST_F(ItemCollectionCheck, AsksTheGatewayAndKeepsItsAnswerOverFailures) {
    auto model = std::make_shared<QDItemCollectionCheckModel>();
    auto listener = std::make_shared<CollectionCheckListener>();
    listener->model = model;
    // events is the fixture's own delegate, added next to the action delegate.
    model->addDelegate(events);
    model->setActionDelegate(listener);
    model->setActionFinishedSelector("checkFinished:");
    model->setActionFailedSelector("checkFailed:");
    EXPECT_FALSE(model->isCollected());
    const std::string method = QDItemCollectionCheckModel::kMethod;
    EXPECT_EQ(method, "kapi.favorite.checkUserCollect");

    // Each step gives the served answer, the isCollected expected afterwards, and whether the
    // finished or the failed selector fires. Traced: a business failure keeps true from the step
    // before. A success without isCollect sets false. Unreadable text fails and keeps that false.
    // So failures never change the flag.
    struct Step {
        std::string answer;
        bool collected;
        bool finished;
    } steps[] = {
        {gateway_test::gatewayAnswer(R"({"isCollect":"true"})"), true, true},
        {gateway_test::gatewayAnswer("{}", "FAIL_BIZ::busy"), true, false},
        {gateway_test::gatewayAnswer("{}"), false, true},
        {"not json", false, false},
        {gateway_test::gatewayAnswer(R"({"isCollect":"true"})"), true, true},
        {gateway_test::gatewayAnswer(R"({"isCollect":"false"})"), false, true},
    };
    size_t n = 0, finished = 0;
    int failures = 0;
    for (const auto& step : steps) {
        // The answer is queued for the method. load runs the check and waits until the model's
        // request is no longer running.
        serveInTurn(method, {step.answer});
        ASSERT_TRUE(load([&] { model->checkoutItemIsCollected("35012345678"); },
                         [&] { return !model->request()->isRunning(); }));
        EXPECT_EQ(model->isCollected(), step.collected) << step.answer;
        // Request n carries the method name, version 1.0, and data with the item id and type "1".
        auto sent = query(n);
        EXPECT_EQ(sent["api"], method);
        EXPECT_EQ(sent["v"], "1.0");
        EXPECT_EQ(sentData(n), json(R"({"itemId":"35012345678","type":"1"})"));
        ++n;
        // Finished steps grow the recorded list by one and failed steps raise the failure count by
        // one, so each step reaches exactly one selector.
        if (step.finished) {
            // The delegate hears it after the answer is read.
            ASSERT_EQ(listener->collectedWhenFinished.size(), ++finished);
            EXPECT_EQ(listener->collectedWhenFinished.back(), step.collected);
        } else {
            EXPECT_EQ(listener->failures, ++failures);
        }
    }
    // Every call sends a new request.
    auto first = model->request();
    serveInTurn(method, {gateway_test::gatewayAnswer(R"({"isCollect":"true"})")});
    ASSERT_TRUE(load([&] { model->checkoutItemIsCollected("9"); }, [&] { return !model->request()->isRunning(); }));
    EXPECT_NE(model->request(), first);
    // The new request carries the new item id.
    EXPECT_EQ(sentData(n)["itemId"], Value("9"));
}

}  // namespace
