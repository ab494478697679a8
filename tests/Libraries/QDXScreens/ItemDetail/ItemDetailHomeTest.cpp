// The item-detail home on real views in a key window: paging over an item search list
// from the loopback search site, the pull-to-load-more sign driven by injected drags,
// the page window with activity and page tracking, the thumbnail strip with its
// animation and selection, tracking data, the wrapper and the single-id home.
#include <numbers>

#include "ItemDetailHomeTestSupport.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDUserTrack.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailDataListModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailListProgressBar.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailLoadMoreIndicator.h"
#include "Libraries/QDXScreens/ItemDetail/QDXMoreItemListCell.h"
#include "Libraries/QDXScreens/ItemDetail/QDXMoreItemListLoadingCell.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIImageView.h"
#include "Support/UserTrack/TrackedRecords.h"

using namespace itemdetail_home_test;
using Strings = std::vector<std::string>;

namespace {

// Fixture over ItemDetailHomeTest. It adds helpers that show a home controller over a search
// model, open its thumbnail strip, and swipe its paging view; the test bodies then drive these
// views with injected touches and advanced time.
class ItemDetailHome : public ItemDetailHomeTest {
protected:
    using Home = QDXItemDetailHomeController;

    // Builds the home at the given current index and shows it in the key window, returning it so
    // tests can reach its views and page map.
    std::shared_ptr<Home> showHome(const std::shared_ptr<Model>& model, int index) {
        auto home = Home::initWithDataModelCurrentDataIndex(model, index);
        show(home);
        return home;
    }
    // Shows the strip and lets its 0.3 s run out.
    void openStrip(const std::shared_ptr<Home>& home) {
        // The tap only starts the strip's slide. advance(kStripDuration) lets it run out, so
        // moreItemDisplayed is checked only after the animation ends; an ASSERT failure here
        // returns from the helper alone.
        ASSERT_TRUE(UITouchInjector::tap(home->moreItemButton()));
        advance(Home::kStripDuration);
        ASSERT_TRUE(home->moreItemDisplayed());
    }
    // A drag of the paging view by the distance (negative: towards the next page), with a
    // quick release, then time for the paging to settle.
    void swipePage(const std::shared_ptr<Home>& home, double distance) {
        // The drag starts at the home's middle and moves horizontally by the distance; advance(1)
        // gives the paging time to settle before callers read currentPageIndex.
        const CGPoint from = middle(home);
        UITouchInjector::drag(window, inWindow(home, from), inWindow(home, CGPointMake(from.x + distance, from.y)), 8);
        advance(1);
    }
};

// Thirty items loaded against a total of "61" means more pages exist. The strip gets 31 columns
// (30 items plus a loading one), while the detail scroll view's content covers only the 30 item
// pages: 30 × view width.
TEST_F(ItemDetailHome, ASearchListWithMorePagesOffersALoadingColumnThatAsksForThem) {
    auto model = loadedSearch(30, "61");
    auto home = showHome(model, 29);
    EXPECT_EQ(home->numberOfColumnsInHorizontalScrollView(nullptr), 31u);
    ASSERT_TRUE(home->detailPageMap().count(29));
    EXPECT_EQ(home->detailScrollView()->contentSize().width, 30 * home->view()->bounds().size.width);

    // The held gate keeps the next page's /search.htm answer back, so the request stays running
    // until gate->open(); that window lets the loading column be checked before any items arrive.
    auto gate = serveHeld("/search.htm", page(30, 30, "61"));
    openStrip(home);
    auto strip = home->moreItemDetailScrollView();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->contentSize().width, 31 * 108);
    auto loading = std::dynamic_pointer_cast<QDXMoreItemListLoadingCell>(strip->cellAtIndex(30));
    ASSERT_TRUE(loading) << "the last column is a loading column, shown";
    ASSERT_FALSE(model->asked.empty());
    // Every request the model recorded while the strip appeared carries the same argument pair,
    // (7, true).
    for (const auto& asked : model->asked) EXPECT_EQ(asked, std::make_pair(7u, true));
    auto thumbnail = std::dynamic_pointer_cast<QDXMoreItemListCell>(strip->cellAtIndex(29));
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->wapItem(), model->itemList()[29]);
    EXPECT_TRUE(thumbnail->isSelected()) << "the current column";

    // The page arrives: the strip offers the new items and keeps its offset.
    const double stripOffset = strip->contentOffset().x;
    gate->open();
    // Waits for 30 + 30 = 60 items and an idle request, then drains the main loop so the views
    // update. The strip then holds 61 columns (60 items plus loading, since 60 < 61), the bar
    // counts 60, and the detail view stays on page 29.
    ASSERT_TRUE(runUntil([&] { return model->itemList().size() == 60 && !model->searchRequest()->isRunning(); }));
    main->runUntilIdle();
    EXPECT_EQ(strip->contentSize().width, 61 * 108);
    EXPECT_EQ(strip->contentOffset().x, stripOffset);
    EXPECT_EQ(home->detailListProgressBar()->totalCount(), 60);
    EXPECT_EQ(home->detailScrollView()->contentOffset().x, 29 * home->view()->bounds().size.width);
    RenderedView(*home->view()).save("ItemDetailHome_strip_open");
}

// Holds a finger on the last page and pulls it to each distance in turn. A pull of 60 shows the
// unarmed text and a pull of 120 arms the sign; going back to 60 disarms it again, and the second
// 120 re-arms it.
TEST_F(ItemDetailHome, PullingTheLastPageArmsTheSignAndLettingGoAsksOnce) {
    auto model = loadedSearch(30, "61");
    auto home = showHome(model, 29);
    auto gate = serveHeld("/search.htm", page(30, 30, "61"));
    CGPoint finger;
    auto touch = fingerDown(home, finger);

    struct Step {
        double distance;
        bool armed;
        const char* text;
    } steps[] = {{60, false, "向左拉刷新..."}, {120, true, "松开加载更多..."}, {60, false, "向左拉刷新..."}, {120, true, "松开加载更多..."}};
    for (const auto& step : steps) {
        pullTo(home, touch, finger, step.distance);
        auto sign = home->loadMoreIndicator();
        ASSERT_TRUE(sign) << step.distance;
        EXPECT_EQ(sign->superview(), home->detailScrollView()) << "past the last page";
        // The sign sits 15 points past the right edge of the detail content, rounded down.
        EXPECT_EQ(sign->frame().origin.x, std::floor(home->detailScrollView()->contentSize().width + 15));
        EXPECT_EQ(sign->loadMoreTriggered(), step.armed) << step.distance;
        EXPECT_EQ(sign->textLabel()->text(), step.text);
        // The 0.1 s lets the arrow finish turning. The rotation angle atan2(b, a) of its transform
        // is π when armed (flipped) and 0 otherwise.
        advance(0.1);
        const CGAffineTransform turn = sign->arrowView()->transform();
        EXPECT_NEAR(std::fabs(std::atan2(turn.b, turn.a)), step.armed ? std::numbers::pi : 0, 1e-6);
        // Only the first armed step (steps[1]) saves a render; comparing addresses tells it from
        // the identical fourth step.
        if (step.armed && step.distance == 120 && &step == &steps[1]) {
            home->view()->layoutIfNeeded();
            RenderedView(*home->view()).save("ItemDetailHome_pull_armed");
        }
    }
    // Holding the finger asks nothing. Letting go while armed asks exactly once and leaves the
    // page at 29; the sign is kept, but it is detached and disarmed.
    EXPECT_TRUE(model->asked.empty()) << "nothing asked while the finger holds";
    UITouchInjector::touchUp(touch, inWindow(home, finger));
    advance(1);
    EXPECT_EQ(model->asked, (std::vector<std::pair<unsigned, bool>>{{7u, true}}));
    ASSERT_TRUE(home->loadMoreIndicator()) << "kept for the next pull";
    EXPECT_EQ(home->loadMoreIndicator()->superview(), nullptr);
    EXPECT_FALSE(home->loadMoreIndicator()->loadMoreTriggered());
    EXPECT_EQ(home->currentPageIndex(), 29);

    // While the list loads, a pull shows nothing and asks nothing.
    touch = fingerDown(home, finger);
    // While the request is still held, a second full pull does not re-add the sign, and releasing
    // it leaves the asked count at 1.
    pullTo(home, touch, finger, 120);
    EXPECT_EQ(home->loadMoreIndicator()->superview(), nullptr);
    UITouchInjector::touchUp(touch, inWindow(home, finger));
    advance(1);
    EXPECT_EQ(model->asked.size(), 1u);

    // Once the page arrives, the home drops its indicator entirely.
    gate->open();
    ASSERT_TRUE(runUntil([&] { return model->itemList().size() == 60 && !model->searchRequest()->isRunning(); }));
    main->runUntilIdle();
    EXPECT_EQ(home->loadMoreIndicator(), nullptr) << "released when the page arrives";
}

// Here the total "30" equals the loaded count, so there is no loading column (30 columns) and a
// pull never shows a sign or asks.
TEST_F(ItemDetailHome, AListWithoutMorePagesNeverShowsTheSign) {
    auto model = loadedSearch(30, "30");
    auto home = showHome(model, 29);
    EXPECT_EQ(home->numberOfColumnsInHorizontalScrollView(nullptr), 30u);
    expectNoSignWhenPulled(home);
    EXPECT_TRUE(model->asked.empty());
}

// Opening and closing the strip once makes it exist. Configuring pages 3, 4, 7 and 9 around
// current page 5 gives five pages. Weak pointers keep the test from holding released pages alive,
// and log->take() clears earlier entries.
TEST_F(ItemDetailHome, MovingToTheNextPageKeepsItsNeighboursAndReleasesTheRest) {
    auto model = loadedSearch(30, "30");
    auto home = showHome(model, 5);
    // The strip made once and hidden again (its cover would take the drag).
    openStrip(home);
    ASSERT_TRUE(UITouchInjector::tap(home->modalButton()));
    advance(Home::kStripDuration);
    for (int index : {3, 4, 7, 9}) home->configDetailPageAtIndex(index);
    std::map<int, std::weak_ptr<UIViewController>> before;
    for (const auto& [index, page] : home->detailPageMap()) before[index] = page;
    ASSERT_EQ(before.size(), 5u);
    log->take();

    // A drag of −600 moves to page 6. Only 5, 6 and 7 (current plus both neighbours) stay in the
    // map, and any released page still alive must be detached from its parent and the view tree.
    swipePage(home, -600);
    EXPECT_EQ(home->currentPageIndex(), 6);
    Strings kept;
    for (const auto& [index, page] : home->detailPageMap()) kept.push_back(std::to_string(index));
    EXPECT_EQ(kept, (Strings{"5", "6", "7"}));
    for (int gone : {3, 4, 9}) {
        auto page = before[gone].lock();
        if (!page) continue;  // already let go
        EXPECT_EQ(page->parentViewController(), nullptr) << gone;
        EXPECT_EQ(page->view()->superview(), nullptr) << gone;
    }
    Strings heard = log->take();
    auto has = [&](const std::string& entry) { return std::find(heard.begin(), heard.end(), entry) != heard.end(); };
    // Page 6 becomes active and its neighbours 5 and 7 inactive; "leave 5" must come before "enter
    // 6".
    EXPECT_TRUE(has("leave 5")) << ::testing::PrintToString(heard);
    EXPECT_TRUE(has("enter 6"));
    EXPECT_TRUE(has("active 6"));
    EXPECT_TRUE(has("inactive 5"));
    EXPECT_TRUE(has("inactive 7"));
    EXPECT_FALSE(has("active 5") || has("active 7") || has("inactive 6"));
    EXPECT_LT(std::find(heard.begin(), heard.end(), "leave 5"), std::find(heard.begin(), heard.end(), "enter 6"));
    EXPECT_EQ(home->detailListProgressBar()->currentIndex(), 6);
    EXPECT_EQ(home->moreItemDetailScrollView()->selectedIndex(), 6);
}

// The strip container's frame jumps to its final value at once, while the presentation layer
// slides in from y = −120. Halfway through the 0.3 s, at 0.15 s, it lies strictly between −120 and
// 0. The strip sits inset 20 at each side and 14 from the top, and the detail container moves down
// 120.
TEST_F(ItemDetailHome, TheStripSlidesInAndJumpsToTheSelectedColumn) {
    auto model = loadedSearch(30, "30");
    auto home = showHome(model, 12);
    const double width = home->view()->bounds().size.width;
    ASSERT_TRUE(UITouchInjector::tap(home->moreItemButton()));
    EXPECT_TRUE(home->moreItemButton()->isSelected());
    auto container = home->moreItemContainerView();
    ASSERT_TRUE(container);
    EXPECT_EQ(container->frame(), CGRectMake(0, 0, width, 120)) << "the model value at once";
    EXPECT_EQ(home->moreItemDetailScrollView()->frame(), CGRectMake(20, 14, width - 40, 100));
    EXPECT_EQ(home->detailContainerView()->frame().origin.y, 120);
    advance(0.15);
    EXPECT_FALSE(home->moreItemDisplayed()) << "still sliding";
    const double halfway = container->layer()->presentationLayer()->frame().origin.y;
    EXPECT_GT(halfway, -120);
    EXPECT_LT(halfway, 0);
    advance(0.15);
    EXPECT_TRUE(home->moreItemDisplayed());
    auto strip = home->moreItemDetailScrollView();
    // The widest reachable offset is content width minus visible width. Column 12 is scrolled to
    // the left edge (12 × 108 = 1296) unless that would pass the end, in which case the offset
    // stops at the end.
    const double widest = strip->contentSize().width - strip->bounds().size.width;
    EXPECT_EQ(strip->contentOffset().x, std::min(12 * 108.0, widest)) << "the current column in view";
    ASSERT_TRUE(strip->cellAtIndex(12));
    EXPECT_TRUE(strip->cellAtIndex(12)->isSelected());
    ASSERT_EQ(home->modalButton()->superview(), home->detailContainerView()) << "the cover";

    // The current column: nothing.
    log->take();
    // Tapping the current column changes nothing and logs nothing.
    ASSERT_TRUE(UITouchInjector::tap(strip->cellAtIndex(12)));
    EXPECT_EQ(home->currentPageIndex(), 12);
    EXPECT_TRUE(log->take().empty());

    // Another column: there at once, without a slide.
    ASSERT_TRUE(UITouchInjector::tap(strip->cellAtIndex(14)));
    EXPECT_EQ(home->currentPageIndex(), 14);
    EXPECT_FALSE(home->detailScrollView()->isAnimating());
    EXPECT_EQ(home->detailScrollView()->contentOffset().x, 14 * width);
    EXPECT_EQ(home->detailListProgressBar()->currentIndex(), 14);
    Strings heard = log->take();
    auto has = [&](const std::string& entry) { return std::find(heard.begin(), heard.end(), entry) != heard.end(); };
    EXPECT_TRUE(has("leave 12") && has("enter 14") && has("active 14")) << ::testing::PrintToString(heard);
    EXPECT_FALSE(home->detailPageMap().count(12)) << "two away: let go";
    EXPECT_TRUE(strip->cellAtIndex(14)->isSelected());

    // A tap on the cover hides the strip.
    ASSERT_TRUE(UITouchInjector::tap(home->modalButton()));
    EXPECT_FALSE(home->moreItemButton()->isSelected());
    EXPECT_EQ(home->modalButton()->superview(), nullptr);
    EXPECT_EQ(container->frame(), CGRectMake(0, -120, width, 120));
    EXPECT_EQ(home->detailContainerView()->frame().origin.y, 0);
    advance(0.3);
    EXPECT_FALSE(home->moreItemDisplayed());
}

// Calling the delegate with column 30, the loading column, asks for the next page once, keeps page
// 29 and logs nothing. The final wait lets the held request finish before the test ends.
TEST_F(ItemDetailHome, SelectingALoadingColumnOnlyAsksForTheNextPage) {
    auto model = loadedSearch(30, "61");
    auto home = showHome(model, 29);
    auto gate = serveHeld("/search.htm", page(30, 30, "61"));
    openStrip(home);
    model->asked.clear();
    log->take();
    home->horizontalScrollViewDidSelectColumnAtIndex(home->moreItemDetailScrollView().get(), 30);
    EXPECT_EQ(home->currentPageIndex(), 29);
    EXPECT_EQ(model->asked, (std::vector<std::pair<unsigned, bool>>{{7u, true}}));
    EXPECT_TRUE(log->take().empty());
    gate->open();
    ASSERT_TRUE(runUntil([&] { return !model->searchRequest()->isRunning(); }));
}

// The tracking data takes the page name current when the home is built. positiveSearch reads "1"
// when set and nil when cleared.
TEST_F(ItemDetailHome, TrackingDataNamesThePageBeforeAndTheSearch) {
    auto model = loadedSearch(3, "3");
    model->searchRequest()->setKeyword(std::string("连衣裙"));
    model->setPositiveSearch(true);
    QDXPage::enter(Value("Page_SearchList"));
    const std::string before = QDUserTrack::currentPage();
    ASSERT_FALSE(before.empty());
    auto home = Home::initWithDataModelCurrentDataIndex(model, 0);
    Value data = home->dataForItemDetailUserTrack();
    EXPECT_EQ(data["_lastPageName_"].stringValue(), before);
    EXPECT_EQ(data["keyword"].stringValue(), "连衣裙");
    EXPECT_EQ(data["positiveSearch"].stringValue(), "1");
    // Taken once: a later page does not change it.
    QDXPage::enter(Value("Page_Other"));
    EXPECT_EQ(home->dataForItemDetailUserTrack()["_lastPageName_"].stringValue(), before);

    model->setPositiveSearch(false);
    EXPECT_TRUE(home->dataForItemDetailUserTrack()["positiveSearch"].isNil());
    // Another list gives no search keys.
    auto plain = Home::initWithItemId("5");
    Value single = plain->dataForItemDetailUserTrack();
    EXPECT_TRUE(single["keyword"].isNil());
    EXPECT_FALSE(single["_lastPageName_"].isNil());
}

TEST_F(ItemDetailHome, TheStripToggleIsRecordedAsAClick) {
    auto model = loadedSearch(3, "3");
    auto home = showHome(model, 0);
    openStrip(home);
    size_t clicks = 0;
    // this->home is the fixture's member, not the local controller. Exactly one record, with
    // "Page_DetailHome_Button-Other" as its fifth field, should come from opening the strip.
    for (const auto& record : trackedRecords(this->home.path())) {
        auto f = trace_test::fields(record);
        if (f.size() >= 5 && f[4] == "Page_DetailHome_Button-Other") ++clicks;
    }
    EXPECT_EQ(clicks, 1u);
}

// The single-id home is wrapped in a step navigation controller with insets (20, 0, 20, 20) and
// corner radius 2. It has no progress bar, no strip button and zero strip columns, and it holds
// one page, named "42", at index 0.
TEST_F(ItemDetailHome, OneIdHasNeitherStripNorBarAndTheWrapperIsStepPanels) {
    auto home = Home::initWithItemId("42");
    auto wrapped = std::dynamic_pointer_cast<QDStepNavigationController>(Home::wrappedViewController(home));
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->rootViewController(), home);
    EXPECT_EQ(wrapped->rootContentInsets(), UIEdgeInsetsMake(20, 0, 20, 20));
    EXPECT_EQ(wrapped->contentInsets(), UIEdgeInsetsMake(20, 0, 20, 20));
    EXPECT_EQ(wrapped->contentCornerRadius(), 2);
    EXPECT_TRUE(wrapped->backgroundColor());
    show(wrapped);
    EXPECT_EQ(home->detailListProgressBar(), nullptr);
    EXPECT_EQ(home->moreItemButton(), nullptr);
    EXPECT_EQ(home->numberOfColumnsInHorizontalScrollView(nullptr), 0u);
    ASSERT_EQ(home->detailPageMap().size(), 1u);
    auto page = std::dynamic_pointer_cast<RecordingItemPage>(home->detailPageMap().at(0));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->name, "42");
    EXPECT_EQ(page->view()->frame(), home->frameForDetailPageAtIndex(0));
    // The window sizes its root after the appearance calls; a container sizes it before.
    wrapped->viewWillAppear(false);
    wrapped->view()->layoutIfNeeded();
    EXPECT_EQ(home->view()->bounds().size, CGSizeMake(1004, 728));
    EXPECT_EQ(home->detailScrollView()->frame(), CGRectMake(0, 20, 1004, 688));
    EXPECT_EQ(page->view()->frame(), CGRectMake(20, 0, 964, 688)) << "laid out again for the new size";
    RenderedView(*wrapped->view()).save("ItemDetailHome_single_item");

    // By name, as item URLs and the account lists make it.
    Value args[] = {Value("7")};
    // Building the home by class name and reaching wrappedViewController: through the class checks
    // that the runtime lookups reach the same initializer and wrapper.
    auto byName = NSObjectCreateByNameWithInitializer("QDXItemDetailHomeController", "initWithItemId:", args,
                                                      UIViewController::staticClass());
    ASSERT_TRUE(std::dynamic_pointer_cast<Home>(byName));
    Value wrapArgs[] = {Value(byName)};
    auto viaClass = performClassSelector(NSClassFromString("QDXItemDetailHomeController"), "wrappedViewController:", wrapArgs);
    EXPECT_TRUE(viaClass.objectAs<QDStepNavigationController>());
}

// Autorotation is refused as soon as any kept page refuses it. Here page 3 is flipped to refuse
// and then back.
TEST_F(ItemDetailHome, RotationWaitsForEveryPageAndRelaysOut) {
    auto model = loadedSearch(5, "5");
    auto home = showHome(model, 2);
    home->configDetailPageAtIndex(3);
    EXPECT_TRUE(home->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationPortrait));
    std::dynamic_pointer_cast<RecordingItemPage>(home->detailPageMap().at(3))->refusesToTurn = true;
    EXPECT_FALSE(home->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationPortrait));
    std::dynamic_pointer_cast<RecordingItemPage>(home->detailPageMap().at(3))->refusesToTurn = false;

    log->take();
    home->willRotateToInterfaceOrientationDuration(UIInterfaceOrientationPortrait, 0.3);
    EXPECT_TRUE(home->isRotating());
    // With portrait bounds of 768 × 1004, the scroll view becomes 768 × 964 (1004 − 40) and keeps
    // page 2 at offset 2 × 768. Page 3 is placed at 768 × 3 + 20 with width 728 (768 − 40).
    home->view()->setBounds(CGRectMake(0, 0, 768, 1004));
    home->willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientationPortrait, 0.3);
    EXPECT_EQ(home->detailScrollView()->frame(), CGRectMake(0, 20, 768, 964));
    EXPECT_EQ(home->detailScrollView()->contentOffset().x, 2 * 768);
    EXPECT_EQ(home->detailPageMap().at(3)->view()->frame(), CGRectMake(768 * 3 + 20, 0, 728, 964));
    home->didRotateFromInterfaceOrientation(UIInterfaceOrientationLandscapeLeft);
    EXPECT_FALSE(home->isRotating());
    Strings heard = log->take();
    // Each rotation call must reach the logged pages exactly once, with no duplicated forwarding.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "will-rotate 2"), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "did-rotate 3"), 1);
}

}  // namespace
