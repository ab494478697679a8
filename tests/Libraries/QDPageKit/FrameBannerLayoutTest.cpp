// Frame layouts (children on top of each other, aligned by their outer size) and banners
// (pages of a paging scroll view, a page control beside it, a page timer on virtual time).
#include <gtest/gtest.h>

#include "Libraries/QDPageKit/QDBannerLayout.h"
#include "Libraries/QDPageKit/QDFrameLayout.h"
#include "Libraries/QDPageKit/QDPageTable.h"
#include "Libraries/QDPageKit/QDTableRow.h"
#include "Libraries/QDPageKit/QDTableSection.h"
#include "Libraries/QDPageKit/QDViewItem.h"
#include "PageKitViewTestSupport.h"
#include "Platform/RunLoop/NSTimer.h"
#include "Platform/UIKit/UIPageControl.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITouchInjector.h"

namespace {

// Builds one QDViewItem document whose outer size includes the margin on every side, so
// framedBox(50, 20, "red", 5) gives a 60 × 30 item with margins of 5, and the view itself should
// come out 50 × 20.
std::string framedBox(int width, int height, const char* colour, int margin = 0) {
    return R"({"QDViewItem": {"_viewClass": "UIView", "_width": )" + std::to_string(width + 2 * margin) +
           R"(, "_height": )" + std::to_string(height + 2 * margin) + R"(, "_marginVoz": )" + std::to_string(margin) +
           R"(, "_marginLeft": )" + std::to_string(margin) + R"(, "_marginBottom": )" + std::to_string(margin) +
           R"(, "_marginRight": )" + std::to_string(margin) + R"(, "backgroundColor": ")" + colour + "\"}}";
}

// A banner of pages of 320 × 150 in the colours given.
std::string bannerOf(const std::vector<const char*>& colours, const std::string& members = R"("_width": 320, "_height": 150)",
                     int pageHeight = 150) {
    std::string pages;
    // Puts a comma before every page except the first, so one colour gives a single page and no
    // separator.
    for (const char* colour : colours) pages += (pages.empty() ? "" : ", ") + framedBox(320, pageHeight, colour);
    // The members string is spliced in directly and must be a JSON member list with no trailing
    // comma, since a comma is added after it.
    return R"({"QDBannerLayout": {)" + members + R"(, "_viewItems": [)" + pages + "]}}";
}

}  // namespace

class FrameBannerLayoutTest : public PageKitViewTest {
protected:
    // A banner built and shown in a superview of the window.
    std::shared_ptr<QDBannerLayout> showBanner(const std::string& document, std::shared_ptr<UIView> in = nullptr) {
        // The banner's view has not been built yet; adding it to a superview below is what makes
        // it lay out and set up its scroll view, page control and timer.
        auto banner = pagekit_test::makeAs<QDBannerLayout>(document);
        // With no superview given, a fresh 320 × 200 area from stage() is used.
        if (!in) in = stage({320, 200});
        in->addSubview(banner->view());
        return banner;
    }
    // Reads the page from the page control rather than the scroll offset, so the tests can check
    // the two separately.
    static int page(QDBannerLayout& banner) { return banner.pageControl()->currentPage(); }
    static double offset(QDBannerLayout& banner) { return banner.scrollView()->contentOffset().x; }
};

TEST_F(FrameBannerLayoutTest, AFrameLayoutAlignsEachChildByItsOuterSize) {
    struct Case {
        int gravity;
        CGPoint origin;
    };
    // The child's outer box is 60 × 30 in a 200 × 100 frame, so each expected origin is the margin
    // 5 plus 0, 70 or 140 across (200 − 60, halved or whole) and 0, 35 or 70 down (100 − 30); for
    // example, gravity 2 gives 5 + 70 = 75 and 5 + 35 = 40.
    const Case cases[] = {{0, {5, 5}},   {1, {145, 5}}, {2, {75, 40}}, {3, {5, 40}},   {4, {145, 40}},
                          {5, {75, 5}},  {6, {75, 75}}, {7, {5, 75}},  {8, {145, 75}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("gravity " + std::to_string(c.gravity));
        auto layout = pagekit_test::makeAs<QDFrameLayout>(R"({"QDFrameLayout": {"_width": 200, "_height": 100, "_gravity": )" +
                                                          std::to_string(c.gravity) + R"(, "_viewItems": [)" +
                                                          framedBox(50, 20, "red", 5) + "]}}");
        // Calling view() builds the layout, and that sets the child frames that are read next.
        layout->view();
        auto* child = QDLayoutElement::elementOf(layout->viewItems()[0]);
        EXPECT_EQ(child->view()->frame(), CGRectMake(c.origin.x, c.origin.y, 50, 20));
    }
}

TEST_F(FrameBannerLayoutTest, AFrameLayoutIsAsLargeAsItsLargestChildAndStacksThem) {
    auto layout = pagekit_test::makeAs<QDFrameLayout>(R"({"QDFrameLayout": {"_gravity": 2, "_marginLeft": 4, "_marginRight": 6,
        "_viewItems": [)" + framedBox(120, 60, "blue") + ", " + framedBox(40, 80, "red") + "]}}");
    layout->setContextSize({300, 300});
    layout->sizeToFit();
    // 130 is the left margin 4, the wider child's 120 and the right margin 6; 80 is the taller
    // child's height.
    EXPECT_EQ(layout->size(), CGSizeMake(4 + 120 + 6, 80));
    for (auto& item : layout->viewItems())
        EXPECT_EQ(QDLayoutElement::elementOf(item)->contextSize(), CGSizeMake(290, 300)) << "every child the same room";

    auto area = stage({130, 80});
    area->addSubview(layout->view());
    // The view sits in from the area's left edge by the 4 of _marginLeft.
    EXPECT_EQ(layout->loadedView()->frame(), CGRectMake(4, 0, 120, 80));
    RenderedView shot(*area);
    shot.save("FrameBannerLayoutTest_frame");
    // With gravity 2 the 40-wide red child spans x 44 to 84 and the 60-high blue one spans y 10 to
    // 70, so (64, 40) lies inside both and shows whichever was drawn last.
    EXPECT_TRUE(pixelNear(shot.at(64, 40), {255, 0, 0, 255})) << "the later child on top";
    EXPECT_TRUE(pixelNear(shot.at(20, 40), {0, 0, 255, 255}));
    // (20, 5) is above blue's top at y 10 and left of red, so only the background shows there.
    EXPECT_TRUE(pixelNear(shot.at(20, 5), kPageWhite)) << "above the centred blue child";
}

TEST_F(FrameBannerLayoutTest, ABannerPagesItsChildrenSideBySide) {
    // The 10 of _marginVoz shows up below as the scroll view's top of 10 and its height of 150 −
    // 10 = 140.
    auto banner = showBanner(bannerOf({"red", "green", "blue"}, R"("_width": 320, "_height": 150, "_marginVoz": 10)"));
    auto scroll = std::dynamic_pointer_cast<UIBannerScrollView>(banner->scrollView());
    ASSERT_TRUE(scroll);
    EXPECT_EQ(banner->size(), CGSizeMake(320, 150));
    EXPECT_EQ(scroll->frame(), CGRectMake(0, 10, 320, 140));
    EXPECT_TRUE(scroll->isPagingEnabled());
    EXPECT_FALSE(scroll->showsHorizontalScrollIndicator());
    EXPECT_FALSE(scroll->showsVerticalScrollIndicator());
    EXPECT_EQ(scroll->delegate(), static_cast<UIScrollViewDelegate*>(banner.get()));
    // Three pages of 320 give a width of 960; the height is the scroll view's 140, not the pages'
    // 150.
    EXPECT_EQ(scroll->contentSize(), CGSizeMake(960, 140)) << "no higher than the banner";
    std::vector<CGRect> frames;
    for (auto& item : banner->viewItems()) frames.push_back(QDLayoutElement::elementOf(item)->view()->frame());
    // Each page keeps its own 320 × 150 size and is placed at x = 320 × index.
    EXPECT_EQ(frames, (std::vector<CGRect>{{{0, 0}, {320, 150}}, {{320, 0}, {320, 150}}, {{640, 0}, {320, 150}}}));

    auto control = banner->pageControl();
    EXPECT_EQ(control->superview(), scroll->superview());
    EXPECT_EQ(control->numberOfPages(), 3);
    const CGSize dots = control->sizeForNumberOfPages(3);
    // The dots are centred on x 160, with floor dropping any half point, and their bottom sits 10
    // above the banner's bottom at 150; for example, a width of 39 gives x = floor(140.5) = 140.
    EXPECT_EQ(control->frame(), CGRectMake(std::floor(160 - dots.width / 2), 150 - 10 - dots.height, dots.width, dots.height));
    EXPECT_TRUE(control->showsDots());
    auto& siblings = scroll->superview()->subviews();
    // The difference of subview indices must be exactly 1, so the control is the next sibling in
    // front of the scroll view.
    EXPECT_EQ(std::find(siblings.begin(), siblings.end(), control) - std::find(siblings.begin(), siblings.end(), scroll), 1)
        << "just above the scroll view";
}

TEST_F(FrameBannerLayoutTest, TheTimerTurnsToTheNextPageEveryEightSeconds) {
    auto banner = showBanner(bannerOf({"red", "green", "blue"}));
    ASSERT_TRUE(banner->autoScrollTimer());
    EXPECT_EQ(banner->autoScrollTimer()->timeInterval(), 8.0);
    int shown = 0;
    // The page order wraps from the last page, 2, back to 0. At 7 seconds the old page still
    // shows, fully scrolled; the turn comes at the eighth second.
    for (int expected : {1, 2, 0, 1}) {
        advance(7);
        EXPECT_EQ(page(*banner), shown);
        EXPECT_EQ(offset(*banner), 320 * shown) << "the last turn has come to rest";
        advance(1);
        EXPECT_EQ(page(*banner), expected);
        shown = expected;
    }
    // Two more seconds let the scroll to page 1 finish before the snapshot.
    advance(2);
    RenderedView shot(*banner->scrollView()->superview());
    shot.save("FrameBannerLayoutTest_banner_page_1");
    EXPECT_TRUE(pixelNear(shot.at(100, 40), {0, 255, 0, 255}, 6)) << "the second page";
    // Requires more than 10 pixels inside the control's frame that are not page green, so the dots
    // are actually drawn over the page.
    EXPECT_GT(shot.countDiffering(banner->pageControl()->frame(), {0, 255, 0, 255}), 10) << "the dots";
}

TEST_F(FrameBannerLayoutTest, ASinglePageHidesThePageControlAndStays) {
    auto banner = showBanner(bannerOf({"red"}));
    EXPECT_TRUE(banner->pageControl()->hidesForSinglePage());
    EXPECT_FALSE(banner->pageControl()->showsDots());
    ASSERT_TRUE(banner->autoScrollTimer());
    // Three full timer intervals pass with the single page never moving.
    for (int tick = 0; tick < 3; ++tick) {
        advance(8);
        EXPECT_EQ(page(*banner), 0);
        EXPECT_EQ(offset(*banner), 0);
    }
}

TEST_F(FrameBannerLayoutTest, ChildrenTallerThanTheBannerScrollOnlySideways) {
    auto banner = showBanner(bannerOf({"red", "blue"}, R"("_width": 320, "_height": 150)", 200));
    // The width is 2 × 320. The height is held to the banner's 150 even though the pages are 200
    // high, so nothing scrolls vertically.
    EXPECT_EQ(banner->scrollView()->contentSize(), CGSizeMake(640, 150));
    EXPECT_EQ(banner->size(), CGSizeMake(320, 150));
}

TEST_F(FrameBannerLayoutTest, ThePageControlFollowsTheScrollViewToAnotherSuperview) {
    auto first = stage({320, 200});
    auto banner = showBanner(bannerOf({"red", "green"}), first);
    EXPECT_EQ(banner->pageControl()->superview(), first);
    auto second = stage({320, 200});
    // Moving the banner's view to a second superview must carry the page control along with it and
    // keep its page count.
    second->addSubview(banner->view());
    EXPECT_EQ(banner->pageControl()->superview(), second);
    EXPECT_EQ(banner->pageControl()->numberOfPages(), 2);

    // Another banner's scroll view moving tells this one nothing.
    auto other = showBanner(bannerOf({"blue"}), first);
    EXPECT_EQ(banner->pageControl()->superview(), second);
    EXPECT_EQ(other->pageControl()->superview(), first);
}

TEST_F(FrameBannerLayoutTest, WithoutAutoScrollThereIsNoTimer) {
    auto banner = showBanner(bannerOf({"red", "green"}, R"("_width": 320, "_height": 150, "_autoScroll": false)"));
    EXPECT_FALSE(banner->autoScroll());
    EXPECT_FALSE(banner->autoScrollTimer());
    // 20 seconds is more than two 8-second intervals, so a timer would have turned the page if one
    // existed.
    advance(20);
    EXPECT_EQ(page(*banner), 0);
}

TEST_F(FrameBannerLayoutTest, TheTimerRunsOnlyWhileTheBannerIsInAWindow) {
    auto banner = showBanner(bannerOf({"red", "green", "blue"}));
    auto firstTimer = banner->autoScrollTimer();
    auto scroll = banner->scrollView();
    scroll->removeFromSuperview();
    // The test keeps its own reference to the first timer so it can see the timer was invalidated
    // rather than just replaced.
    EXPECT_FALSE(firstTimer->isValid()) << "stopped when the scroll view left the window";
    advance(16);
    EXPECT_EQ(page(*banner), 0) << "no ticks while off screen";

    // A superview that is in no window must not start the timer either.
    auto detached = std::make_shared<UIView>(CGRectMake(0, 0, 320, 200));
    detached->addSubview(scroll);
    advance(16);
    EXPECT_EQ(page(*banner), 0) << "nor in a view outside any window";

    // Once the scroll view is back under the window, a timer runs again, and one 8-second interval
    // turns the page to 1.
    window->addSubview(detached);
    advance(8);
    EXPECT_EQ(page(*banner), 1) << "ticking again once shown";
}

TEST_F(FrameBannerLayoutTest, AReleasedBannerTicksNoMoreAndIsFreed) {
    // The banner is nested as a row layout inside a page table, so the table owns it, not just the
    // test.
    auto table = pagekit_test::makeAs<QDPageTable>(R"({"QDPageTable": {"_sections": [{"QDTableSection": {"_rows": [
        {"QDTableRow": {"_layout": )" + bannerOf({"red", "green"}) + "}}]}}]}}");
    auto banner = std::dynamic_pointer_cast<QDBannerLayout>(table->sections()[0]->rows()[0]->layout());
    ASSERT_TRUE(banner);
    auto area = stage({320, 200});
    area->addSubview(banner->view());
    // Holds the timer strongly so its validity can be checked after the banner is gone.
    std::shared_ptr<NSTimer> timer = banner->autoScrollTimer();
    auto scroll = banner->scrollView();
    auto control = banner->pageControl();
    advance(8);
    EXPECT_EQ(control->currentPage(), 1);

    // The weak pointer expires only once both the local pointer and the table that holds the
    // banner are released.
    std::weak_ptr<QDBannerLayout> released = banner;
    banner.reset();
    table.reset();
    EXPECT_TRUE(released.expired()) << "neither the timer nor the views keep it";
    EXPECT_FALSE(timer->isValid());
    // With the banner freed, 16 seconds (two intervals) must leave both the control and the offset
    // where the one tick before left them.
    advance(16);
    EXPECT_EQ(control->currentPage(), 1);
    EXPECT_EQ(scroll->contentOffset().x, 320);
}

TEST_F(FrameBannerLayoutTest, ASwipeOrTheDotsChooseThePage) {
    auto banner = showBanner(bannerOf({"red", "green", "blue"}, R"("_width": 320, "_height": 150, "_autoScroll": false)"));
    auto scroll = banner->scrollView();
    // A 200-point leftward drag is less than a page, but paging still settles the scroll on the
    // next page, at offset 320.
    ASSERT_TRUE(UITouchInjector::swipe(scroll, {-200, 0}));
    // Three seconds let the deceleration finish before the offset is read.
    advance(3);
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_EQ(offset(*banner), 320);
    EXPECT_EQ(page(*banner), 1) << "from the offset where the swipe came to rest";

    auto control = banner->pageControl();
    const CGRect dots = control->frame();
    // Taps 2 points inside the right end of the dots' frame, converted into window coordinates,
    // which moves the current page toward the end, here from 1 to 2.
    UITouchInjector::tapAt(window, control->superview()->convertPointToView(
                                       CGPointMake(CGRectGetMaxX(dots) - 2, CGRectGetMidY(dots)), window.get()));
    EXPECT_EQ(page(*banner), 2);
    // The control's page changes at once, but the scroll to 640 is animated and needs time.
    advance(1);
    EXPECT_EQ(offset(*banner), 640) << "the dots' page is scrolled to";
}
