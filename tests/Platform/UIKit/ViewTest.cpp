#include "Platform/UIKit/UIView.h"

#include "Platform/UIKit/UIWindow.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "UIKitTestSupport.h"

namespace {
using ViewTest = UIKitTest;
}

TEST_F(ViewTest, FlexibleWidthChildKeepsItsMarginsWhenItsParentGrows) {
    auto parent = std::make_shared<UIView>(CGRectMake(0, 0, 300, 200));
    auto child = std::make_shared<UIView>(CGRectMake(20, 10, 260, 50));
    child->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    auto pinnedRight = std::make_shared<UIView>(CGRectMake(250, 100, 40, 40));
    pinnedRight->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleTopMargin);
    auto centred = std::make_shared<UIView>(CGRectMake(100, 0, 100, 20));
    centred->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin);
    parent->addSubview(child);
    parent->addSubview(pinnedRight);
    parent->addSubview(centred);
    parent->setFrame(CGRectMake(0, 0, 500, 260));
    EXPECT_EQ(child->frame(), CGRectMake(20, 10, 460, 50));
    EXPECT_EQ(pinnedRight->frame(), CGRectMake(450, 160, 40, 40));
    EXPECT_EQ(centred->frame(), CGRectMake(200, 0, 100, 20));
    // Switched off, nothing follows.
    parent->setAutoresizesSubviews(false);
    parent->setFrame(CGRectMake(0, 0, 100, 100));
    EXPECT_EQ(child->frame(), CGRectMake(20, 10, 460, 50));
}

TEST_F(ViewTest, SubviewOrderTagsAndConversion) {
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    auto a = std::make_shared<UIView>(CGRectMake(10, 10, 10, 10));
    auto b = std::make_shared<UIView>(CGRectMake(50, 50, 20, 20));
    auto c = std::make_shared<UIView>(CGRectMake(5, 5, 5, 5));
    a->setTag(1), b->setTag(2), c->setTag(3);
    root->addSubview(a);
    root->addSubview(b);
    root->insertSubviewAtIndex(c, 0);
    ASSERT_EQ(root->subviews().size(), 3u);
    EXPECT_EQ(root->subviews()[0], c);
    root->bringSubviewToFront(c);
    EXPECT_EQ(root->subviews().back(), c);
    EXPECT_EQ(root->layer()->sublayers().back(), c->layer());
    root->sendSubviewToBack(b);
    EXPECT_EQ(root->subviews().front(), b);
    root->insertSubviewAboveSubview(a, b);
    EXPECT_EQ(root->subviews()[1], a);
    EXPECT_EQ(root->viewWithTag(3), c);
    EXPECT_EQ(root->viewWithTag(9), nullptr);
    b->addSubview(std::make_shared<UIView>(CGRectMake(0, 0, 1, 1)));
    b->subviews()[0]->setTag(3);
    EXPECT_EQ(root->viewWithTag(3), b->subviews()[0]);  // depth first in subview order: b comes first now
    EXPECT_EQ(b->convertPointToView({1, 2}, root.get()), (CGPoint{51, 52}));
    EXPECT_EQ(root->convertRectToView(CGRectMake(55, 55, 5, 5), b.get()), CGRectMake(5, 5, 5, 5));
    // A rotated view converts through its transform.
    b->setTransform(CGAffineTransformMakeRotation(M_PI / 2));
    auto p = b->convertPointToView({0, 0}, root.get());
    EXPECT_NEAR(p.x, 70, 1e-9);
    EXPECT_NEAR(p.y, 50, 1e-9);
    c->removeFromSuperview();
    EXPECT_EQ(c->superview(), nullptr);
    EXPECT_EQ(c->layer()->superlayer(), nullptr);
}

TEST_F(ViewTest, HitTestingSkipsHiddenTransparentAndNonInteractiveViews) {
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    auto under = std::make_shared<UIView>(CGRectMake(0, 0, 50, 50));
    auto over = std::make_shared<UIView>(CGRectMake(0, 0, 50, 50));
    root->addSubview(under);
    root->addSubview(over);
    EXPECT_EQ(root->hitTest({10, 10}, nullptr), over);
    over->setHidden(true);
    EXPECT_EQ(root->hitTest({10, 10}, nullptr), under);
    over->setHidden(false);
    over->setAlpha(0.005);
    EXPECT_EQ(root->hitTest({10, 10}, nullptr), under);
    over->setAlpha(1);
    over->setUserInteractionEnabled(false);
    EXPECT_EQ(root->hitTest({10, 10}, nullptr), under);
    EXPECT_EQ(root->hitTest({90, 90}, nullptr), root);
    EXPECT_EQ(root->hitTest({190, 90}, nullptr), nullptr);
}

TEST_F(ViewTest, LandscapeRootViewIsTurnedAndSizedAndLaysOutByAutoresizing) {
    auto window = std::make_shared<UIWindow>();
    auto vc = std::make_shared<UIViewController>();
    auto content = std::make_shared<UIView>(CGRectMake(0, 0, 768, 1004));
    content->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    vc->view()->addSubview(content);
    window->setRootViewController(vc);
    window->makeKeyAndVisible();
    EXPECT_EQ(vc->view()->frame(), CGRectMake(0, 20, 768, 1004));
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeRight);
    EXPECT_EQ(vc->view()->bounds().size, (CGSize{1024, 748}));
    EXPECT_EQ(content->frame(), CGRectMake(0, 0, 1024, 748));
    // The top-left of the turned root view lies at the screen's top right, under the status bar side.
    auto corner = vc->view()->convertPointToView({0, 0}, nullptr);
    EXPECT_NEAR(corner.x, 748, 1e-9);
    EXPECT_NEAR(corner.y, 0, 1e-9);
    // A point near the screen's right edge is near the root view's top edge.
    auto hit = window->hitTest({740, 500}, nullptr);
    EXPECT_EQ(hit, content);
}

namespace {
// Counts its layouts and, while it has asks left, asks for layout again from inside its own layout.
class AskingAgainView : public UIView {
public:
    using UIView::UIView;
    void layoutSubviews() override {
        ++layouts;
        if (asksLeft-- > 0) setNeedsLayout();
    }
    int layouts = 0;
    int asksLeft = 0;
};
}  // namespace

TEST_F(ViewTest, ALayoutFlushWalksItsTreeOnceARoundHoweverManyViewsAsked) {
    // A screen that makes many views at once asks for layout once per view. The flush walks the window
    // once a round, not once per request: a view that asks again from its own layout waits for the next
    // round, so one flush lays it out a handful of times whether ten or a thousand views asked with it.
    for (int many : {10, 1000}) {
        SCOPED_TRACE(many);
        NSRunLoop::mainRunLoop()->runUntilIdle();
        auto root = std::make_shared<UIView>(CGRectMake(0, 0, 768, 1004));
        auto probe = std::make_shared<AskingAgainView>(CGRectMake(0, 0, 10, 10));
        root->addSubview(probe);
        std::vector<std::shared_ptr<AskingAgainView>> views;
        for (int i = 0; i < many; ++i) {
            views.push_back(std::make_shared<AskingAgainView>(CGRectMake(0, i, 10, 1)));
            root->addSubview(views.back());
        }
        probe->asksLeft = 100;
        probe->setNeedsLayout();
        for (auto& v : views) v->setNeedsLayout();
        CATransaction::flush();
        for (auto& v : views) ASSERT_EQ(v->layouts, 1);
        // Eight rounds at most in a flush, one layout of the probe in each.
        EXPECT_GE(probe->layouts, 2);
        EXPECT_LE(probe->layouts, 8);
        // What is left waits for the next turn of the loop, and then settles.
        NSRunLoop::mainRunLoop()->runUntilIdle();
        EXPECT_EQ(probe->layouts, 101);
    }
}
