// The root container: slid-in panels (places per side, the slide in and out, a second
// slide-in, dismissals while one slides out, mask taps with and without breathing), centred panels (place, pop-in and
// dismissal animations, replacement, the shared mask), appearance and page records in
// and out of a window, forwarding, the parent chain, a reload after an unload, and a
// rendered picture of both panels on their mask.
#include "ContainerTestSupport.h"
#include "Libraries/QDUI/Controllers/QDContainerViewController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/QuartzCore/CAKeyframeAnimation.h"
#include "Platform/RunLoop/InteractionEvents.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

using namespace container_test;

namespace {

using Strings = std::vector<std::string>;

// Fixture that builds one container per test and drives it in the test window, with every panel
// logging to the shared log.
class ContainerViewControllerTest : public ContainerTest {
protected:
    // Hiding the status bar and turning it to landscape left is what gives the container the full
    // 1024 by 768 bounds that showInWindow asserts.
    void SetUp() override {
        ContainerTest::SetUp();
        UIApplication::sharedApplication()->setStatusBarHidden(true);
        UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
        container = std::make_shared<QDContainerViewController>();
        // The container is registered before any test runs; the base TearDown clears this and the
        // window root again.
        QDOrientation::setRootViewController(container);
    }
    void showInWindow() {
        // Setting the window root makes the container a visible controller, so panels added later
        // get their appearance calls.
        window->setRootViewController(container);
        ASSERT_EQ(container->view()->bounds().size, CGSizeMake(1024, 768));
        // Drops whatever was logged while the container went on screen, so each test's first take
        // starts from its own calls.
        log->take();
    }
    // A panel whose view has that size.
    std::shared_ptr<LoggingScreen> panel(const std::string& name, CGSize size) {
        // Only the panel's frame is set here; the container may replace it, e.g. stretching a 500
        // wide bottom panel to 1024.
        auto p = screen(name);
        p->view()->setFrame(CGRectMake(0, 0, size.width, size.height));
        return p;
    }
    std::function<void()> logged(const std::string& entry) {
        // The lambda copies the shared log pointer, so a completion that runs long after the call
        // still writes into the same log.
        return [log = log, entry] { log->add(entry); };
    }
    static double presentedScale(const std::shared_ptr<UIViewController>& panel) {
        // m11 of a scale transform is its x scale, and the presentation layer gives the value
        // mid-animation rather than the target.
        return panel->view()->layer()->presentationLayer()->transform().m11;
    }
    // Taps a point of the container's (turned) view.
    void tapContainerAt(CGPoint point) {
        // The container's view is turned inside the window, so the point is converted to window
        // coordinates before the touch is injected there.
        UITouchInjector::tapAt(window, container->view()->convertPointToView(point, window.get()));
    }
    // Lists the selector names the mask button sends to the container on touch-up inside, which
    // tells a dismissing mask from a breathing one.
    Strings maskActions() const {
        return container->modalBackgroundButton()->actionsForTargetForControlEvent(container.get(),
                                                                                   UIControlEventTouchUpInside);
    }

    // Made afresh in each SetUp; EachSideHasItsPlaceAndStart swaps in a new one per row.
    std::shared_ptr<QDContainerViewController> container;
};

}  // namespace

// Follows one bottom slide-in through start, midpoint and end, then a refused second slide-in, a
// dismissal and an empty dismissal.
TEST_F(ContainerViewControllerTest, APanelSlidesInFromTheBottomAndOutAgain) {
    showInWindow();
    auto p = panel("P", CGSizeMake(500, 300));
    // A 300 high bottom panel ends at y 768 - 300 = 468 and is stretched to the container's full
    // 1024 width.
    container->slideModalViewControllerFromPositionAnimatedCompletion(p, QDContainerViewController::kSlidePositionBottom,
                                                                      true, logged("slid in"));
    EXPECT_EQ(p->view()->frame(), CGRectMake(0, 468, 1024, 300));
    // The model frame is already final while the visible layer starts at y 768, just below the
    // container's bottom edge.
    EXPECT_EQ(p->view()->layer()->presentationLayer()->frame().origin.y, 768);
    EXPECT_EQ(p->view()->autoresizingMask(), UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
    // Touches are ignored for the whole slide and let through again once it ends.
    EXPECT_TRUE(InteractionEvents::isIgnoring());
    // Only will-appear comes at once; the page enter waits until the slide has finished.
    EXPECT_EQ(log->take(), Strings{"will-appear P"});
    EXPECT_EQ(container->qdSlidedModalViewController(), p);
    EXPECT_EQ(UIViewControllerAdditions::superController(*p), container);
    auto mask = container->modalBackgroundButton();
    ASSERT_TRUE(mask);
    // The mask sits directly under the panel and covers the whole container.
    EXPECT_EQ(container->view()->subviews(), (std::vector<std::shared_ptr<UIView>>{mask, p->view()}));
    EXPECT_EQ(mask->frame(), CGRectMake(0, 0, 1024, 768));
    EXPECT_DOUBLE_EQ(mask->alpha(), 0.5);
    EXPECT_EQ(maskActions(), Strings{"_dismissModalViewControllerAction:"});

    // Half of the 0.4 s slide: the visible panel is somewhere between its start at 768 and its end
    // at 468.
    advance(0.2);
    const double halfway = p->view()->layer()->presentationLayer()->frame().origin.y;
    EXPECT_GT(halfway, 468);
    EXPECT_LT(halfway, 768);
    EXPECT_TRUE(log->take().empty());
    advance(0.2);
    // At the end of the slide the page is entered before did-appear, and the completion runs last.
    EXPECT_EQ(log->take(), (Strings{"enter P", "did-appear P", "slid in"}));
    EXPECT_FALSE(InteractionEvents::isIgnoring());

    // A second slide-in changes nothing and its completion never runs.
    auto q = panel("Q", CGSizeMake(500, 200));
    // Position 1 is the same bottom place as kSlidePositionBottom, as the rows of
    // EachSideHasItsPlaceAndStart show.
    container->slideModalViewControllerFromPositionAnimatedCompletion(q, 1, true, logged("second"));
    advance(0.5);
    EXPECT_EQ(container->qdSlidedModalViewController(), p);
    EXPECT_FALSE(q->view()->superview());
    EXPECT_FALSE(q->parentViewController());
    EXPECT_TRUE(log->take().empty());

    // The dismissal moves the model frame to its end at once and logs will-disappear; the layer
    // slides out over the next 0.4 s.
    container->dismissSlidedViewControllerAnimatedCompletion(true, logged("dismissed"));
    EXPECT_EQ(log->take(), Strings{"will-disappear P"});
    EXPECT_EQ(p->view()->frame().origin.y, 768);
    advance(0.4);
    // After the slide out the panel, the mask and both parent links are gone, and the completion
    // runs after the page leave.
    EXPECT_EQ(log->take(), (Strings{"did-disappear P", "leave P", "dismissed"}));
    EXPECT_FALSE(container->qdSlidedModalViewController());
    EXPECT_FALSE(p->view()->superview());
    EXPECT_FALSE(mask->superview());
    EXPECT_FALSE(p->parentViewController());
    EXPECT_FALSE(UIViewControllerAdditions::superController(*p));

    // Nothing slid in: the completion runs at once.
    container->dismissSlidedViewControllerAnimatedCompletion(true, logged("nothing to dismiss"));
    // With nothing slid in there are no appearance or page calls, only the completion.
    EXPECT_EQ(log->take(), Strings{"nothing to dismiss"});
}

// Dismissals that arrive while a slide-out is under way join it instead of starting a new one.
TEST_F(ContainerViewControllerTest, DismissalsAskedForWhileThePanelSlidesOutEndWithThatSlide) {
    showInWindow();
    auto p = panel("P", CGSizeMake(500, 300));
    container->slideModalViewControllerFromPositionAnimatedCompletion(p, QDContainerViewController::kSlidePositionBottom,
                                                                      true, nullptr);
    advance(0.4);
    log->take();
    // Two owners dismiss it at the same moment (a confirm panel's own button and its target), a
    // third halfway: it slides out once, and every completion runs at the end, in order.
    container->dismissSlidedViewControllerAnimatedCompletion(true, logged("first"));
    container->dismissSlidedViewControllerAnimatedCompletion(true, logged("second"));
    // The second call adds no will-disappear, so the panel is only sent out once.
    EXPECT_EQ(log->take(), Strings{"will-disappear P"});
    advance(0.2);
    const double halfway = p->view()->layer()->presentationLayer()->frame().origin.y;
    EXPECT_GT(halfway, 468);
    EXPECT_LT(halfway, 768);
    // Midway through the slide-out the container still holds the panel and its view is still in
    // the hierarchy.
    EXPECT_EQ(container->qdSlidedModalViewController(), p);
    EXPECT_TRUE(p->view()->superview());
    // Even a non-animated dismissal waits for the running slide-out and logs nothing now.
    container->dismissSlidedViewControllerAnimatedCompletion(false, logged("third"));
    EXPECT_TRUE(log->take().empty());
    advance(0.2);
    // The three completions run together at the end of the one slide, in the order they were asked
    // for.
    EXPECT_EQ(log->take(), (Strings{"did-disappear P", "leave P", "first", "second", "third"}));
    EXPECT_FALSE(container->qdSlidedModalViewController());
    EXPECT_FALSE(p->view()->superview());

    // The next panel slides out on its own again.
    auto q = panel("Q", CGSizeMake(500, 200));
    // The queue of waiting completions is empty again, so Q's dismissal runs its own full slide.
    container->slideModalViewControllerFromPositionAnimatedCompletion(q, 1, true, nullptr);
    advance(0.4);
    log->take();
    container->dismissSlidedViewControllerAnimatedCompletion(true, logged("q gone"));
    advance(0.4);
    EXPECT_EQ(log->take(), (Strings{"will-disappear Q", "did-disappear Q", "leave Q", "q gone"}));
}

// For each position, the place a panel ends at, the autoresizing mask it is given and where an
// animated slide starts.
TEST_F(ContainerViewControllerTest, EachSideHasItsPlaceAndStart) {
    struct Row {
        int position;
        CGRect frame;
        unsigned autoresizing;
        CGPoint start;  // where the animated slide begins
    };
    const unsigned kOwn = UIViewAutoresizingFlexibleLeftMargin;  // the panel's own mask, for a position that keeps it
    // Top, bottom, left and right are 0 to 3; a side panel keeps its 400 width and gets the full
    // 768 height, e.g. the right one starts at x 1024 - 400 = 624, while 7 keeps the panel's own
    // frame and mask and starts where it ends.
    const Row rows[] = {
        {0, CGRectMake(0, 0, 1024, 300), UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleBottomMargin,
         CGPointMake(0, -300)},
        {1, CGRectMake(0, 468, 1024, 300), UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin,
         CGPointMake(0, 768)},
        {2, CGRectMake(0, 0, 400, 768), UIViewAutoresizingFlexibleRightMargin | UIViewAutoresizingFlexibleHeight,
         CGPointMake(-400, 0)},
        {3, CGRectMake(624, 0, 400, 768), UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleHeight,
         CGPointMake(1024, 0)},
        {7, CGRectMake(10, 20, 400, 300), kOwn, CGPointMake(10, 20)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.position);
        // A fresh container per row keeps one row's mask and panel from leaking into the next.
        container = std::make_shared<QDContainerViewController>();
        window->setRootViewController(container);
        auto still = screen("S");
        still->view()->setFrame(CGRectMake(10, 20, 400, 300));
        still->view()->setAutoresizingMask(kOwn);
        // Without animation the panel is placed at once, so its frame can be checked before it is
        // dismissed.
        container->slideModalViewControllerFromPositionAnimatedCompletion(still, row.position, false, nullptr);
        EXPECT_EQ(still->view()->frame(), row.frame);
        EXPECT_EQ(still->view()->autoresizingMask(), row.autoresizing);
        container->dismissSlidedViewControllerAnimatedCompletion(false, nullptr);
        EXPECT_FALSE(still->view()->superview());

        auto moving = screen("M");
        moving->view()->setFrame(CGRectMake(10, 20, 400, 300));
        container->slideModalViewControllerFromPositionAnimatedCompletion(moving, row.position, true, nullptr);
        // Right after an animated slide-in, the visible layer sits at the row's start point.
        EXPECT_EQ(moving->view()->layer()->presentationLayer()->frame().origin, row.start);
        advance(0.4);
        EXPECT_EQ(moving->view()->frame(), row.frame);
    }
}

// Non-animated calls get the (still) suffix, and a container outside any window sends no
// appearance calls, only page records.
TEST_F(ContainerViewControllerTest, WithoutAnimationAndOutsideAWindowOnlyPagesAreRecorded) {
    showInWindow();
    auto p = panel("P", CGSizeMake(500, 300));
    container->slideModalViewControllerFromPositionAnimatedCompletion(p, 1, false, logged("done"));
    // Without animation the whole sequence, completion included, runs inside the call.
    EXPECT_EQ(log->take(), (Strings{"will-appear P (still)", "enter P", "did-appear P (still)", "done"}));
    container->dismissSlidedViewControllerAnimatedCompletion(false, logged("gone"));
    EXPECT_EQ(log->take(), (Strings{"will-disappear P (still)", "did-disappear P (still)", "leave P", "gone"}));

    // This container is never given a window; its frame is set by hand because nothing else sizes
    // it.
    auto outside = std::make_shared<QDContainerViewController>();
    outside->view()->setFrame(CGRectMake(0, 0, 1024, 768));
    outside->slideModalViewControllerFromPositionAnimatedCompletion(p, 1, true, logged("in"));
    advance(0.4);
    outside->dismissSlidedViewControllerAnimatedCompletion(true, logged("out"));
    advance(0.4);
    outside->popCenterModalViewControllerWithSizeAnimatedCompletion(p, CGSizeMake(368, 463), false, logged("popped"));
    outside->dismissCenterPopedModalViewControllerAnimatedCompletion(false, logged("unpopped"));
    // Only page enters, page leaves and completions show up, for both the slid-in and the centred
    // panel.
    EXPECT_EQ(log->take(), (Strings{"enter P", "in", "leave P", "out", "enter P", "popped", "leave P", "unpopped"}));
}

// A type 0 slide-in dismisses on a mask tap; a type 1 one stays and plays a fade out and back
// instead.
TEST_F(ContainerViewControllerTest, AMaskTapSlidesOutAPanelOfType0AndMakesOneOfType1Breathe) {
    showInWindow();
    auto p = panel("P", CGSizeMake(500, 300));
    container->slideModalViewControllerFromPositionAnimatedCompletion(p, 1, true, nullptr);
    advance(0.4);
    log->take();
    // The point (500, 100) lies above the bottom panel, which starts at y 468, so the tap lands on
    // the mask.
    tapContainerAt(CGPointMake(500, 100));
    advance(0.4);
    EXPECT_FALSE(container->qdSlidedModalViewController());
    EXPECT_EQ(log->take(), (Strings{"will-disappear P", "did-disappear P", "leave P"}));

    auto b = panel("B", CGSizeMake(500, 300));
    // Arguments are the panel, then type 1, then position 1 (bottom).
    container->slideModalViewControllerTypeFromPositionAnimatedCompletion(b, 1, 1, true, nullptr);
    advance(0.4);
    EXPECT_EQ(maskActions(), Strings{"breathControllerAction:"});  // the type-0 action is gone
    log->take();
    tapContainerAt(CGPointMake(500, 100));
    // Reads the in-flight opacity of the panel's visible layer.
    auto fade = [&] { return b->view()->layer()->presentationLayer()->opacity(); };
    // The breath dips to 0.5 at 0.3 s and comes back to full at 0.6 s, so 0.15 s and 0.45 s both
    // fall between.
    advance(0.15);
    EXPECT_GT(fade(), 0.5);
    EXPECT_LT(fade(), 1.0);
    advance(0.15);
    EXPECT_NEAR(fade(), 0.5, 0.01);
    advance(0.15);
    EXPECT_GT(fade(), 0.5);
    EXPECT_LT(fade(), 1.0);
    advance(0.15);
    EXPECT_DOUBLE_EQ(b->view()->alpha(), 1.0);
    EXPECT_FLOAT_EQ(fade(), 1.0f);
    // Breathing neither dismisses nor moves the panel, and no appearance or page calls happen.
    EXPECT_EQ(container->qdSlidedModalViewController(), b);
    EXPECT_EQ(b->view()->frame(), CGRectMake(0, 468, 1024, 300));
    EXPECT_TRUE(log->take().empty());

    // Breathing without a slid-in panel does nothing.
    container->dismissSlidedViewControllerAnimatedCompletion(false, nullptr);
    // The panel was dismissed just before, so this call has no panel to act on.
    container->breathControllerAction(nullptr);
    EXPECT_DOUBLE_EQ(b->view()->alpha(), 1.0);  // a breath would have set 0.5 at once
}

// A centred panel pops in with an overshooting scale and, on a mask tap, shrinks and fades out
// with no disappear calls.
TEST_F(ContainerViewControllerTest, ACentredPanelPopsInAndShrinksAwayOnAMaskTap) {
    showInWindow();
    auto c = screen("C");
    // The panel is centred in 1024 by 768: x = (1024 - 368) / 2 = 328, y = (768 - 463) / 2 =
    // 152.5, which lands on 152.
    container->popCenterModalViewControllerWithSizeAnimatedCompletion(c, CGSizeMake(368, 463), true, logged("popped"));
    EXPECT_EQ(c->view()->frame(), CGRectMake(328, 152, 368, 463));
    // Flexible margins on all four sides keep the panel centred when the container resizes.
    EXPECT_EQ(c->view()->autoresizingMask(),
              UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                  UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    EXPECT_EQ(container->centerPopedModalViewController(), c);
    EXPECT_EQ(c->parentViewController(), container);
    auto mask = container->modalBackgroundButton();
    // A centred panel's mask is at 0.6, darker than the 0.5 of a slide-in.
    EXPECT_NEAR(mask->alpha(), 0.6, 1e-6);
    EXPECT_EQ(container->view()->subviews(), (std::vector<std::shared_ptr<UIView>>{mask, c->view()}));

    // The pop is a keyframe animation on the transform, stored under the key PopAnimation.
    auto pop = std::dynamic_pointer_cast<CAKeyframeAnimation>(c->view()->layer()->animationForKey("PopAnimation"));
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->keyPath(), "transform");
    ASSERT_EQ(pop->values().size(), 4u);
    // Scales from half size, past full size to 1.04, back under to 0.98 and settling at 1.
    const double scales[] = {0.5, 1.04, 0.98, 1.0};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(pop->values()[i].transform(), CATransform3DMakeScale(scales[i], scales[i], 1)) << i;
    }
    EXPECT_EQ(pop->keyTimes(), (std::vector<double>{0, 0.6, 0.9, 1.0}));
    EXPECT_DOUBLE_EQ(pop->duration(), 0.3);
    EXPECT_EQ(pop->fillMode(), kCAFillModeForwards);
    EXPECT_FALSE(pop->isRemovedOnCompletion());
    // With no time advanced, the panel shows at the first key value, half size.
    EXPECT_NEAR(presentedScale(c), 0.5, 1e-6);
    EXPECT_EQ(log->take(), Strings{"will-appear C"});
    advance(0.18);  // at the key time 0.6
    // 0.18 s of the 0.3 s duration is 0.6 of the way, the second key time, so the panel is at its
    // 1.04 overshoot.
    EXPECT_NEAR(presentedScale(c), 1.04, 1e-3);
    EXPECT_TRUE(log->take().empty());
    advance(0.12);
    // At 0.3 s the pop is over: page enter, did-appear, then the completion.
    EXPECT_EQ(log->take(), (Strings{"enter C", "did-appear C", "popped"}));
    EXPECT_NEAR(presentedScale(c), 1.0, 1e-6);

    // A tap beside the panel: shrink and fade over 0.2 s, no disappear calls.
    tapContainerAt(CGPointMake(100, 100));
    // Both out-animations are looked up by the keys they were added under.
    auto shrink = std::dynamic_pointer_cast<CABasicAnimation>(c->view()->layer()->animationForKey("scaleAnimation"));
    auto fade = std::dynamic_pointer_cast<CABasicAnimation>(c->view()->layer()->animationForKey("alphaAnimation"));
    ASSERT_TRUE(shrink && fade);
    EXPECT_EQ(shrink->fromValue().transform(), CATransform3DIdentity);
    EXPECT_EQ(shrink->toValue().transform(), CATransform3DMakeScale(0.3, 0.3, 1));
    EXPECT_DOUBLE_EQ(fade->fromValue().number(), 1.0);
    EXPECT_DOUBLE_EQ(fade->toValue().number(), 0.0);
    // Both run 0.2 s, hold their end values and stay on the layer afterwards.
    for (const auto& animation : {std::static_pointer_cast<CAAnimation>(shrink), std::static_pointer_cast<CAAnimation>(fade)}) {
        EXPECT_DOUBLE_EQ(animation->duration(), 0.2);
        EXPECT_EQ(animation->fillMode(), kCAFillModeForwards);
        EXPECT_FALSE(animation->isRemovedOnCompletion());
    }
    advance(0.1);
    // Halfway through, the linear shrink from 1 to 0.3 gives (1 + 0.3) / 2 = 0.65, and the panel
    // is still held.
    EXPECT_NEAR(presentedScale(c), 0.65, 0.01);
    EXPECT_EQ(container->centerPopedModalViewController(), c);
    advance(0.1);
    // The end of the shrink only leaves the page; the panel gets no will- or did-disappear calls.
    EXPECT_EQ(log->take(), Strings{"leave C"});
    EXPECT_FALSE(container->centerPopedModalViewController());
    EXPECT_FALSE(c->view()->superview());
    EXPECT_FALSE(mask->superview());
    EXPECT_FALSE(c->parentViewController());

    // Popped up again, it shows at full size.
    container->popCenterModalViewControllerWithSizeAnimatedCompletion(c, CGSizeMake(368, 463), false, logged("again"));
    // Re-popped without animation, it gets the full still appearance sequence inside the call.
    EXPECT_EQ(log->take(), (Strings{"will-appear C (still)", "enter C", "did-appear C (still)", "again"}));
    // Neither the forwards-filled shrink nor the fade is left on the layer, so it shows at scale 1
    // and opacity 1.
    EXPECT_NEAR(presentedScale(c), 1.0, 1e-6);
    EXPECT_FLOAT_EQ(c->view()->layer()->presentationLayer()->opacity(), 1.0f);
}

// Popping a second centred panel removes the first at once and animates the new one in over the
// same mask.
TEST_F(ContainerViewControllerTest, ASecondCentredPanelReplacesTheFirst) {
    showInWindow();
    auto a = screen("A");
    auto b = screen("B");
    container->popCenterModalViewControllerWithSizeAnimatedCompletion(a, CGSizeMake(368, 463), true, nullptr);
    advance(0.3);
    log->take();
    container->popCenterModalViewControllerWithSizeAnimatedCompletion(b, CGSizeMake(300, 200), true, logged("b shown"));
    // A leaves its page with no disappear calls, and B's will-appear follows at once.
    EXPECT_EQ(log->take(), (Strings{"leave A", "will-appear B"}));
    EXPECT_FALSE(a->view()->superview());
    EXPECT_FALSE(a->parentViewController());
    EXPECT_EQ(container->centerPopedModalViewController(), b);
    // Centred like the first: x = (1024 - 300) / 2 = 362, y = (768 - 200) / 2 = 284.
    EXPECT_EQ(b->view()->frame(), CGRectMake(362, 284, 300, 200));
    EXPECT_EQ(container->view()->subviews(),
              (std::vector<std::shared_ptr<UIView>>{container->modalBackgroundButton(), b->view()}));
    advance(0.3);
    EXPECT_EQ(log->take(), (Strings{"enter B", "did-appear B", "b shown"}));

    // A dismissal the replacement overtook only runs its completion.
    container->dismissCenterPopedModalViewControllerAnimatedCompletion(true, logged("first dismissal"));
    container->dismissCenterPopedModalViewControllerAnimatedCompletion(false, logged("second dismissal"));
    // Taking its animations away ended the first one.
    EXPECT_EQ(log->take(), (Strings{"leave B", "first dismissal", "second dismissal"}));
    advance(0.2);
    // The first dismissal's 0.2 s shrink logs nothing more once it has been ended early.
    EXPECT_TRUE(log->take().empty());
    container->dismissCenterPopedModalViewControllerAnimatedCompletion(true, logged("none"));
    // With no centred panel left, only the completion runs.
    EXPECT_EQ(log->take(), Strings{"none"});
}

// A centred panel popped over a type 1 slide-in keeps that slide-in's mask, its 0.5 alpha and its
// breathing.
TEST_F(ContainerViewControllerTest, ACentredPanelAfterABreathingSlideInReusesItsMask) {
    showInWindow();
    auto s = panel("S", CGSizeMake(500, 300));
    container->slideModalViewControllerTypeFromPositionAnimatedCompletion(s, 1, 1, false, nullptr);
    auto c = screen("C");
    container->popCenterModalViewControllerWithSizeAnimatedCompletion(c, CGSizeMake(368, 463), false, nullptr);
    auto mask = container->modalBackgroundButton();
    EXPECT_DOUBLE_EQ(mask->alpha(), 0.5);
    EXPECT_EQ(maskActions(), Strings{"breathControllerAction:"});
    // The mask was moved above the slid-in panel so that it lies between it and the centred one.
    EXPECT_EQ(container->view()->subviews(), (std::vector<std::shared_ptr<UIView>>{s->view(), mask, c->view()}));
    log->take();

    // (100, 100) is outside the centred panel, which starts at x 328, and above the slid-in one,
    // which starts at y 468, so the mask takes the tap.
    tapContainerAt(CGPointMake(100, 100));
    // 0.6 s covers a whole breath, after which both panels are still there.
    advance(0.6);
    EXPECT_EQ(container->qdSlidedModalViewController(), s);
    EXPECT_EQ(container->centerPopedModalViewController(), c);
    EXPECT_TRUE(log->take().empty());

    // The dismiss action takes both, the slid-in panel first.
    container->_dismissModalViewControllerAction(nullptr);
    EXPECT_EQ(log->take(), Strings{"will-disappear S"});
    advance(0.2);
    // The centred panel shrinks in 0.2 s and leaves first, although the slid-in panel started
    // first.
    EXPECT_EQ(log->take(), Strings{"leave C"});
    advance(0.2);
    // The 0.4 s slide-out ends later, with the slid-in panel's disappear calls and its page leave.
    EXPECT_EQ(log->take(), (Strings{"did-disappear S", "leave S"}));
    EXPECT_FALSE(container->qdSlidedModalViewController());
    EXPECT_FALSE(container->centerPopedModalViewController());
    // The mask is gone as well, leaving the container's view empty.
    EXPECT_EQ(container->view()->subviews(), std::vector<std::shared_ptr<UIView>>{});
}

// Panels placed before the container is in a window get its appearance, rotation and leave calls
// once it is.
TEST_F(ContainerViewControllerTest, TheContainerPassesItsCallsToBothPanels) {
    auto s = panel("S", CGSizeMake(500, 300));
    auto c = screen("C");
    container->view()->setFrame(CGRectMake(0, 0, 1024, 768));
    container->slideModalViewControllerFromPositionAnimatedCompletion(s, 1, false, nullptr);
    container->popCenterModalViewControllerWithSizeAnimatedCompletion(c, CGSizeMake(368, 463), false, nullptr);
    // Outside a window only the page enters are recorded.
    EXPECT_EQ(log->take(), (Strings{"enter S", "enter C"}));
    s->view()->setFrame(CGRectMake(0, 0, 1024, 250));  // placed again on appearing

    window->setRootViewController(container);
    // Going into the window, each phase reaches the slid-in panel before the centred one, and the
    // pages are entered again.
    EXPECT_EQ(log->take(), (Strings{"will-appear S (still)", "will-appear C (still)", "enter S", "enter C",
                                    "did-appear S (still)", "did-appear C (still)"}));
    // Re-placed on appearing: y = 768 - 250 = 518, and the width is stretched back to 1024.
    EXPECT_EQ(s->view()->frame(), CGRectMake(0, 518, 1024, 250));

    s->refusesLandscape = c->refusesLandscape = true;
    // Both panels now refuse landscape, yet the container still allows landscape right.
    EXPECT_TRUE(container->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationLandscapeRight));
    ASSERT_TRUE(UIApplication::sharedApplication()->rotateToInterfaceOrientation(UIInterfaceOrientationPortrait));
    advance(0.4);
    // The rotation calls reach both panels in each phase, the slid-in one first.
    EXPECT_EQ(log->take(), (Strings{"will-rotate S", "will-rotate C", "will-animate-rotation S",
                                    "will-animate-rotation C", "did-rotate S", "did-rotate C"}));
    // Turned to portrait, the panels keep to their places.
    EXPECT_EQ(s->view()->frame(), CGRectMake(0, 1024 - 250, 768, 250));
    // In portrait (768 by 1024) the centred panel sits at x = (768 - 368) / 2 = 200 with its
    // middle at 1024 / 2 = 512, and keeps its size.
    EXPECT_EQ(c->view()->frame().origin.x, 200);
    EXPECT_NEAR(CGRectGetMidY(c->view()->frame()), 512, 1);
    EXPECT_EQ(c->view()->frame().size, CGSizeMake(368, 463));

    window->setRootViewController(nullptr);
    // Leaving the window gives both panels their disappear calls and then both page leaves.
    EXPECT_EQ(log->take(), (Strings{"will-disappear S (still)", "will-disappear C (still)", "did-disappear S (still)",
                                    "did-disappear C (still)", "leave S", "leave C"}));
}

// A controller held by a panel, and the panel itself, find the container by walking up their
// parents.
TEST_F(ContainerViewControllerTest, PanelsAndWhatTheyHoldFindTheContainer) {
    showInWindow();
    auto s = panel("S", CGSizeMake(500, 300));
    auto inner = screen("I");
    // The inner screen is added as a child of the panel before the panel is slid in.
    UIViewControllerQDAdditions::addQdChildViewController(*s, inner);
    container->slideModalViewControllerFromPositionAnimatedCompletion(s, 1, false, nullptr);
    EXPECT_EQ(UIViewControllerQDAdditions::nearestSuperController<QDContainerViewController>(*inner), container);
    EXPECT_EQ(UIViewControllerQDAdditions::nearestSuperController<QDContainerViewController>(*s), container);
    // The container itself has no container above it.
    EXPECT_FALSE(UIViewControllerQDAdditions::nearestSuperController<QDContainerViewController>(*container));

    // The container's own page is not recorded; it is made by name like any screen.
    EXPECT_TRUE(NSObjectCreateByName("QDContainerViewController", UIViewController::staticClass()));
}

// After the container's view is unloaded and loaded again, the slid-in panel and its mask are put
// back.
TEST_F(ContainerViewControllerTest, AfterAnUnloadTheSlidInPanelComesBackOnItsMask) {
    showInWindow();
    auto s = panel("S", CGSizeMake(500, 300));
    container->slideModalViewControllerFromPositionAnimatedCompletion(s, 1, false, nullptr);
    log->take();
    // The view is taken out of the window and dropped, then viewDidUnload runs; the panel's view
    // goes with it.
    container->view()->removeFromSuperview();
    container->setView(nullptr);
    container->viewDidUnload();
    EXPECT_FALSE(s->isViewLoaded());

    // Asking for the view loads it again, which puts the mask back at 0.5 with the panel above it.
    auto reloaded = container->view();
    auto mask = container->modalBackgroundButton();
    EXPECT_EQ(reloaded->subviews(), (std::vector<std::shared_ptr<UIView>>{mask, s->view()}));
    EXPECT_DOUBLE_EQ(mask->alpha(), 0.5);
    reloaded->setFrame(CGRectMake(0, 0, 1024, 768));
    s->view()->setFrame(CGRectMake(0, 0, 600, 300));
    // The next appearance re-places the panel, undoing the 600 wide frame set just before.
    container->viewWillAppear(false);
    EXPECT_EQ(s->view()->frame(), CGRectMake(0, 468, 1024, 300));

    // A mask made by the reload dismisses.
    auto fresh = std::make_shared<QDContainerViewController>();
    auto t = panel("T", CGSizeMake(500, 300));
    // The view is loaded before the slide-in so there is one to unload afterwards.
    fresh->view();
    fresh->slideModalViewControllerTypeFromPositionAnimatedCompletion(t, 1, 1, false, nullptr);
    // This container has no window, so the view is dropped without being removed from a superview.
    fresh->setView(nullptr);
    fresh->viewDidUnload();
    auto keptMask = fresh->modalBackgroundButton();
    fresh->view();
    EXPECT_EQ(fresh->modalBackgroundButton(), keptMask);  // kept across the unload, with its breathing
    EXPECT_EQ(keptMask->actionsForTargetForControlEvent(fresh.get(), UIControlEventTouchUpInside),
              Strings{"breathControllerAction:"});
}

// Renders a slid-in and a centred panel over a white container and samples four pixels of the
// picture.
TEST_F(ContainerViewControllerTest, BothPanelsOnTheMaskAsDrawn) {
    showInWindow();
    container->view()->setBackgroundColor(UIColor::whiteColor());
    auto s = panel("S", CGSizeMake(500, 200));
    s->view()->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.2, 0.6, 1, 1));
    auto c = screen("C");
    c->view()->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(1, 0.8, 0.2, 1));
    container->slideModalViewControllerFromPositionAnimatedCompletion(s, 1, true, nullptr);
    container->popCenterModalViewControllerWithSizeAnimatedCompletion(c, CGSizeMake(368, 463), true, nullptr);
    advance(0.4);
    RenderedView shot(*container->view());
    // The picture is saved under this name so it can be looked at after the run.
    shot.save("ContainerViewControllerTest_panels");
    // The slide-in made the mask (alpha 0.5); the centred panel put it over the slid-in one.
    EXPECT_TRUE(pixelNear(shot.at(50, 50), {128, 128, 128, 255}, 4));    // white under the mask
    // The panel's colour times 255 is (51, 153, 255), and halved by the mask that gives (25.5,
    // 76.5, 127.5).
    EXPECT_TRUE(pixelNear(shot.at(50, 700), {25, 76, 128, 255}, 4));     // the slid-in panel, under the mask
    // The centre (512, 384) falls inside the panel's 328 to 696 by 152 to 615 area; (1, 0.8, 0.2)
    // times 255 is (255, 204, 51), unmasked.
    EXPECT_TRUE(pixelNear(shot.at(512, 384), {255, 204, 51, 255}, 4));   // the centred panel, on top
    // x 320 is 8 points left of the centred panel's edge at 328, so only the masked white is seen
    // there.
    EXPECT_TRUE(pixelNear(shot.at(320, 384), {128, 128, 128, 255}, 4));  // just left of it
}
