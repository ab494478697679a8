// The two introduction screens in a window with the virtual clock: the welcome screen's
// pages, buttons and page control, and the version course's buttons and its drag past
// the last picture.
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDShell/QDXVersionCourseView.h"
#include "Libraries/QDShell/QDXWelcomeViewController.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIPageControl.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "SmallScreensTestSupport.h"
#include "Support/Renderer/RenderedView.h"

namespace {

// A welcome screen of a single picture.
class OnePageWelcomeViewController : public QDXWelcomeViewController {
    QD_CLASS(OnePageWelcomeViewController, QDXWelcomeViewController)
public:
    // A single URL gives a single page, so the page control is hidden.
    std::vector<std::string> welcomeImageURLs() const override { return {"bundle://image_first_course1.png"}; }
};

}  // namespace

QD_IMPLEMENT_CLASS(OnePageWelcomeViewController)

namespace {

class IntroductionScreens : public small_screens_test::SmallScreensTest {
protected:
    // Counts the finish notifications posted by any welcome screen while the test runs.
    size_t finished = 0;
    std::shared_ptr<NSObject> observer;

    void SetUp() override {
        SmallScreensTest::SetUp();
        // A null object means notifications from any sender are counted. The returned token is
        // kept so the observer can be removed.
        observer = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
            QDXWelcomeViewController::kDidFinishWelcomePageNotification, Value(),
            [this](const std::shared_ptr<NSNotification>&) { ++finished; });
    }
    void TearDown() override {
        // Removing the observer before teardown stops the block, which captures this, from running
        // after the fixture is gone.
        NSNotificationCenter::defaultCenter()->removeObserver(observer);
        SmallScreensTest::TearDown();
    }

    // Returns null if no subview has the tag or it is not a UIButton; the callers assert on that.
    static std::shared_ptr<UIButton> buttonOf(const std::shared_ptr<UIImageView>& page, int tag) {
        return std::dynamic_pointer_cast<UIButton>(page->viewWithTag(tag));
    }
};

}  // namespace

TEST_F(IntroductionScreens, TheWelcomeScreenFinishesFromEveryPageButOnlyTheLastHasTheFinishButton) {
    auto welcome = std::make_shared<QDXWelcomeViewController>();
    showAtRoot(welcome);
    rotate(UIInterfaceOrientationLandscapeLeft);
    EXPECT_FALSE(welcome->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationPortrait));
    const auto& pages = welcome->pages();
    ASSERT_EQ(pages.size(), 4u);
    for (size_t i = 0; i < pages.size(); ++i) {
        auto finish = buttonOf(pages[i], QDXWelcomeViewController::kFinishButtonTag);
        ASSERT_TRUE(finish);
        // Every page holds a finish button, but only the fourth (index 3) shows it and has it
        // enabled.
        EXPECT_EQ(finish->isHidden(), i < 3) << i;
        EXPECT_EQ(finish->isEnabled(), i == 3) << i;
        // At 1024 by 768 in landscape the finish button's origin is (704, 548).
        EXPECT_EQ(finish->frame(), CGRectMake(1024 - 320, 768 - 220, 260, 140)) << i;
        EXPECT_EQ(buttonOf(pages[i], QDXWelcomeViewController::kCancelButtonTag)->frame(),
                  CGRectMake(1024 - 140, 60, 100, 100))
            << i;
    }
    EXPECT_FALSE(welcome->pageControl()->isHidden());
    EXPECT_EQ(welcome->pageControl()->numberOfPages(), 4);
    EXPECT_EQ(CGRectGetMaxY(welcome->pageControl()->frame()), 768 - 20);

    // The cancel button on the first page already posts the finish notification.
    ASSERT_TRUE(UITouchInjector::tap(buttonOf(pages[0], QDXWelcomeViewController::kCancelButtonTag)));
    EXPECT_EQ(finished, 1u);
    // An offset of 3 × 1024 is the fourth and last page, whose index is 3.
    welcome->scrollView()->setContentOffset(CGPointMake(3 * 1024, 0));
    main->runUntilIdle();
    EXPECT_EQ(welcome->pageControl()->currentPage(), 3);
    RenderedView shot(*welcome->view());
    shot.save("welcome_last_page");
    ASSERT_TRUE(UITouchInjector::tap(buttonOf(pages[3], QDXWelcomeViewController::kFinishButtonTag)));
    EXPECT_EQ(finished, 2u);

    auto single = std::make_shared<OnePageWelcomeViewController>();
    showAtRoot(single);
    EXPECT_EQ(single->pages().size(), 1u);
    EXPECT_TRUE(single->pageControl()->isHidden());
}

TEST_F(IntroductionScreens, TheCourseButtonsSitByTheViewsWidthAndADragPastTheEndRemovesIt) {
    struct Case {
        double width;
        CGRect close;
        CGPoint start;
    } cases[] = {{1024, CGRectMake(860, 40, 120, 100), CGPointMake(690, 560)},
                 {1000, CGRectMake(630, 250, 120, 100), CGPointMake(500, 650)}};
    for (const auto& c : cases) {
        auto course = QDXVersionCourseView::initWithFrame(CGRectMake(0, 0, c.width, 768));
        EXPECT_EQ(course->closeButton()->frame(), c.close) << c.width;
        // The start button sits on the fourth picture: at width 1024 its x is 3 × 1024 + 690 =
        // 3762.
        EXPECT_EQ(course->startButton()->frame(), CGRectMake(3 * c.width + c.start.x, c.start.y, 260, 140)) << c.width;
        // Four pictures, each one view-width wide.
        EXPECT_EQ(course->scrollView()->contentSize(), CGSizeMake(4 * c.width, 768)) << c.width;
    }

    auto screen = std::make_shared<UIViewController>();
    showAtRoot(screen);
    rotate(UIInterfaceOrientationLandscapeLeft);
    auto course = QDXVersionCourseView::initWithFrame(screen->view()->bounds());
    screen->view()->addSubview(course);
    ASSERT_TRUE(UITouchInjector::tap(course->closeButton()));
    EXPECT_FALSE(course->superview()) << "closed";

    // Added again after closing, to test the drag.
    screen->view()->addSubview(course);
    course->scrollView()->setContentOffset(CGPointMake(2 * 1024, 0));
    EXPECT_EQ(course->currentPage(), 2);
    // A drag from picture 2 only reaches the last picture, so the course stays.
    ASSERT_TRUE(UITouchInjector::swipe(course->scrollView(), CGSizeMake(-300, 0)));
    advance(0.1);
    EXPECT_TRUE(course->superview()) << "a drag to the last picture keeps the course";
    // Lets the scroll settle before the next drag starts from the last picture.
    advance(2);
    course->scrollView()->setContentOffset(CGPointMake(3 * 1024, 0));
    ASSERT_TRUE(UITouchInjector::swipe(course->scrollView(), CGSizeMake(-300, 0)));
    advance(0.4);
    EXPECT_TRUE(course->superview());
    // Still there at 0.4 s and gone by 0.6 s, which brackets the delay.
    advance(0.2);
    EXPECT_FALSE(course->superview()) << "removed 0.5 s after a drag beyond three quarters";
}
