/*
 * Drives UIKit controls and gesture recognizers with injected touches in a test window, then
 * checks which actions, states and pictures result. ActionTarget counts its calls by selector
 * name, and the strings passed to addTarget and to recognizer constructors must match the ones
 * registered for it with QD_REGISTER_CLASS. Panel makes itself a button target from inside its own
 * constructor. The fixture builds on UIKitWindowTest's window and gives each test a fresh
 * ActionTarget. Time moves only through advance, so long presses, swipe speed and animations
 * depend on the order of touch calls and clock steps.
 */
#include <map>

#include "Platform/UIKit/UIButton.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UILongPressGestureRecognizer.h"
#include "Platform/UIKit/UIPanGestureRecognizer.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UISwipeGestureRecognizer.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/UIKit/UIWindow.h"
#include "UIKitTestSupport.h"

namespace {

// A target whose actions are registered by name.
class ActionTarget : public NSObject {
    QD_CLASS(ActionTarget, NSObject)
public:
    // Counts calls per selector. Reading a selector that was never sent through operator[] inserts
    // it and returns 0, and the zero checks rely on this.
    std::map<std::string, int> calls;
    void pressed(std::shared_ptr<NSObject>) { ++calls["pressed:"]; }
    void upOutside() { ++calls["upOutside"]; }
    // Takes two parameters, one for each colon of down:forEvent:.
    void down(std::shared_ptr<NSObject>, std::shared_ptr<NSObject>) { ++calls["down:forEvent:"]; }
    void swiped(std::shared_ptr<NSObject>) { ++calls["swiped:"]; }
};

// A panel that makes itself the target of a button it does not own, while it is
// being constructed (before any shared owner exists).
class Panel : public UIView {
    QD_CLASS(Panel, UIView)
public:
    // Passes the raw this while make_shared is still constructing the object, before any shared
    // owner exists. The test shows that this target is called while it is alive and dropped once
    // it is destroyed.
    explicit Panel(const std::shared_ptr<UIButton>& button) {
        button->addTargetActionForControlEvents(this, "pressed:", UIControlEventTouchUpInside);
    }
    int presses = 0;
    void pressed(std::shared_ptr<NSObject>) { ++presses; }
};

class InteractionTest : public UIKitWindowTest {
protected:
    // A new target for each test keeps call counts from carrying over between tests.
    void SetUp() override {
        UIKitWindowTest::SetUp();
        target = std::make_shared<ActionTarget>();
    }
    std::shared_ptr<ActionTarget> target;
};

}  // namespace

// Binds each selector string the tests use to the member function it invokes.
QD_REGISTER_CLASS(ActionTarget, b) {
    b.selector("pressed:", &ActionTarget::pressed);
    b.selector("upOutside", &ActionTarget::upOutside);
    b.selector("down:forEvent:", &ActionTarget::down);
    b.selector("swiped:", &ActionTarget::swiped);
}

// Panel answers only pressed:, which counts into its own presses field.
QD_REGISTER_CLASS(Panel, b) { b.selector("pressed:", &Panel::pressed); }

TEST_F(InteractionTest, ControlsAndRecognizersSendNothingToTargetsThatAreGone) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(100, 100, 80, 40));
    window->addSubview(button);

    // A target added from its own constructor works while it lives...
    auto panel = std::make_shared<Panel>(button);
    ASSERT_TRUE(UITouchInjector::tap(button));
    EXPECT_EQ(panel->presses, 1);
    // ...and is never called once it is destroyed.
    panel.reset();
    // After the reset the button still takes the tap, calls nothing, and no longer lists the panel
    // among its targets.
    ASSERT_TRUE(UITouchInjector::tap(button));
    EXPECT_TRUE(button->allTargets().empty());

    // A target that was never shared-owned but destroyed before the first tap.
    {
        auto gone = std::make_shared<Panel>(button);
        gone.reset();
    }
    // A target destroyed before it was ever called must not be called by this tap.
    ASSERT_TRUE(UITouchInjector::tap(button));

    // The same for a shared-owned target and for a recognizer's target.
    auto shortLived = std::make_shared<ActionTarget>();
    // Targets are passed as raw pointers. shortLived is released below while the button and the
    // recognizer still hold actions aimed at it.
    button->addTargetActionForControlEvents(shortLived.get(), "pressed:", UIControlEventTouchUpInside);
    auto tap = std::make_shared<UITapGestureRecognizer>(shortLived.get(), "swiped:");
    auto area = std::make_shared<UIView>(CGRectMake(300, 300, 100, 100));
    area->addGestureRecognizer(tap);
    window->addSubview(area);
    shortLived.reset();
    ASSERT_TRUE(UITouchInjector::tap(button));
    ASSERT_TRUE(UITouchInjector::tap(area));
    // With its target gone, the recognizer ends back in Possible.
    EXPECT_EQ(tap->state(), UIGestureRecognizerStatePossible);

    // Back-links read null once their object is gone.
    auto child = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
    {
        // The parent lives only in this block. Once the block ends, the child's superview,
        // superviewPointer and layer superlayer all read null, so the child did not keep its
        // parent alive.
        auto parent = std::make_shared<UIView>(CGRectMake(0, 0, 50, 50));
        parent->addSubview(child);
        EXPECT_EQ(child->superview(), parent);
        EXPECT_EQ(child->layer()->superlayer(), parent->layer());
    }
    EXPECT_EQ(child->superview(), nullptr);
    EXPECT_EQ(child->superviewPointer(), nullptr);
    EXPECT_EQ(child->layer()->superlayer(), nullptr);
    EXPECT_EQ(tap->view(), area);
    // The recognizer stays alive through tap, but its view link reads null once area is removed
    // and released.
    area->removeFromSuperview();
    area.reset();
    EXPECT_EQ(tap->view(), nullptr);
}

TEST_F(InteractionTest, TapOverAButtonInsideANonInteractiveViewDoesNotFire) {
    auto container = std::make_shared<UIView>(CGRectMake(100, 100, 200, 200));
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(10, 10, 80, 40));
    button->addTargetActionForControlEvents(target.get(), "pressed:", UIControlEventTouchUpInside);
    container->addSubview(button);
    window->addSubview(container);
    // Turning off interaction on the container blocks touches to the button inside it, even though
    // the button itself stays enabled.
    container->setUserInteractionEnabled(false);
    ASSERT_TRUE(UITouchInjector::tap(button));
    EXPECT_EQ(target->calls["pressed:"], 0);
    container->setUserInteractionEnabled(true);
    ASSERT_TRUE(UITouchInjector::tap(button));
    EXPECT_EQ(target->calls["pressed:"], 1);
    // A disabled button takes no touches either; nor does anything while interaction is ignored.
    button->setEnabled(false);
    UITouchInjector::tap(button);
    button->setEnabled(true);
    // Ignoring is begun and ended around this tap; across both blocked taps the count stays at 1.
    UIApplication::sharedApplication()->beginIgnoringInteractionEvents();
    UITouchInjector::tap(button);
    UIApplication::sharedApplication()->endIgnoringInteractionEvents();
    EXPECT_EQ(target->calls["pressed:"], 1);
}

TEST_F(InteractionTest, ButtonReleasedOutsideSendsTouchUpOutsideOnly) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(100, 100, 80, 40));
    window->addSubview(button);
    button->addTargetActionForControlEvents(target.get(), "pressed:", UIControlEventTouchUpInside);
    button->addTargetActionForControlEvents(target.get(), "upOutside", UIControlEventTouchUpOutside);
    button->addTargetActionForControlEvents(target.get(), "down:forEvent:", UIControlEventTouchDown);
    // Records isHighlighted each time a touch event is sent, to show when the highlight drops
    // compared with the events.
    std::vector<bool> highlights;
    button->addActionForControlEvents([&](UIControl* c, UIEvent*) { highlights.push_back(c->isHighlighted()); },
                                      UIControlEventAllTouchEvents);
    // (140, 120) lies inside the button's frame, which spans 100-180 by 100-140.
    auto touch = UITouchInjector::touchDown(window, {140, 120});
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->state(), UIControlStateHighlighted);
    UITouchInjector::touchMove(touch, {600, 700});
    EXPECT_FALSE(button->isHighlighted());
    UITouchInjector::touchUp(touch, {600, 700});
    EXPECT_EQ(target->calls["down:forEvent:"], 1);
    EXPECT_EQ(target->calls["upOutside"], 1);
    EXPECT_EQ(target->calls["pressed:"], 0);
    // Three touch events reached the block: the first while highlighted, the other two after the
    // finger had left.
    EXPECT_EQ(highlights, (std::vector<bool>{true, false, false}));
    // Just outside the bounds still counts as inside for a finger.
    auto near = UITouchInjector::touchDown(window, {140, 120});
    // Lifting at (190, 150) is 10 points past the right and bottom edges, and this still sends
    // touch-up-inside.
    UITouchInjector::touchUp(near, {190, 150});
    EXPECT_EQ(target->calls["pressed:"], 1);
    // Removing the target stops the actions.
    button->removeTargetActionForControlEvents(target.get(), "", UIControlEventAllEvents);
    UITouchInjector::tap(button);
    EXPECT_EQ(target->calls["pressed:"], 1);
}

TEST_F(InteractionTest, ButtonShowsPerStateValuesWithNormalAsFallback) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(0, 0, 100, 40));
    button->setTitleForState("普通", UIControlStateNormal);
    button->setTitleForState("选中", UIControlStateSelected);
    button->setTitleColorForState(UIColor::redColor(), UIControlStateHighlighted);
    EXPECT_EQ(button->currentTitle(), "普通");
    button->setSelected(true);
    EXPECT_EQ(button->currentTitle(), "选中");
    button->setHighlighted(true);  // selected + highlighted has no title of its own
    // Selected plus highlighted has no title of its own, and it falls back to the normal title,
    // not to the selected one.
    EXPECT_EQ(button->currentTitle(), "普通");
    button->setSelected(false);
    // Highlighted alone has its own colour, red. Its title falls back to normal, and the title
    // label shows that same text.
    EXPECT_TRUE(button->currentTitleColor()->isEqual(UIColor::redColor()));
    EXPECT_EQ(button->titleLabel()->text(), "普通");
    button->setHighlighted(false);
    button->setEnabled(false);
    // The state is disabled alone; with no disabled title set, the normal one shows.
    EXPECT_EQ(button->state(), UIControlStateDisabled);
    EXPECT_EQ(button->currentTitle(), "普通");
}

TEST_F(InteractionTest, ADisabledButtonDimsAnImageThatIsNotItsOwn) {
    // Every byte is 200, alpha included, for a 20 by 20 image.
    const std::vector<uint8_t> red(20 * 20 * 4, 200);
    auto picture = [&] { return UIImage::imageWithCGImage(CGImage::createFromRGBA(20, 20, red.data(), 20 * 4)); };
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    auto normal = picture();
    button->setImageForState(normal, UIControlStateNormal);
    button->setEnabled(false);
    EXPECT_EQ(button->imageView()->image(), normal);
    // While disabled, the normal image itself is kept and is dimmed through the image view's
    // alpha.
    EXPECT_FLOAT_EQ(button->imageView()->alpha(), UIButton::kDisabledImageAlpha);
    button->setAdjustsImageWhenDisabled(false);
    EXPECT_FLOAT_EQ(button->imageView()->alpha(), 1);
    button->setAdjustsImageWhenDisabled(true);
    // A disabled picture of its own is shown as it is.
    button->setImageForState(picture(), UIControlStateDisabled);
    EXPECT_FLOAT_EQ(button->imageView()->alpha(), 1);
    button->setEnabled(true);
    EXPECT_EQ(button->imageView()->image(), normal);
    EXPECT_FLOAT_EQ(button->imageView()->alpha(), 1);
}

TEST_F(InteractionTest, AButtonHeldDownShowsItsPicturesDarkerUnlessItHasPressedOnes) {
    // A round picture: the corners stay transparent when darkened.
    std::vector<uint8_t> rgba(20 * 20 * 4, 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if ((x - 10) * (x - 10) + (y - 10) * (y - 10) < 64) {
                uint8_t* p = &rgba[(y * 20 + x) * 4];
                p[0] = 200, p[1] = 100, p[2] = 40, p[3] = 255;
            }
    auto picture = [&] { return UIImage::imageWithCGImage(CGImage::createFromRGBA(20, 20, rgba.data(), 20 * 4)); };
    struct Case {
        const char* what;
        bool background, ownPressedPicture, adjusts, darker;
    };
    const Case cases[] = {
        {"image", false, false, true, true},
        {"background, stretchable", true, false, true, true},
        {"a pressed picture of its own", false, true, true, false},
        {"adjusting turned off", true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(100, 100, 40, 40));
        window->addSubview(button);
        // As a background, the picture is made stretchable with caps of 9, so the darkened copy
        // can be checked to keep those insets.
        auto normal = c.background ? picture()->stretchableImageWithLeftCapWidthTopCapHeight(9, 9) : picture();
        if (c.background) button->setBackgroundImageForState(normal, UIControlStateNormal);
        else button->setImageForState(normal, UIControlStateNormal);
        auto pressed = picture();
        if (c.ownPressedPicture) button->setImageForState(pressed, UIControlStateHighlighted);
        button->setAdjustsImageWhenHighlighted(c.adjusts);
        // The background picture's view is the button's first subview.
        auto shown = [&] {
            return c.background ? std::dynamic_pointer_cast<UIImageView>(button->subviews().front())->image()
                                : button->imageView()->image();
        };

        // (120, 120) is the centre of the 40-point button placed at (100, 100).
        auto touch = UITouchInjector::touchDown(window, {120, 120});
        ASSERT_TRUE(button->isHighlighted());
        auto held = shown();
        ASSERT_TRUE(held);
        const CGPixel middle = held->CGImage()->pixelAt(10, 10), corner = held->CGImage()->pixelAt(0, 0);
        if (c.darker) {
            // Darkening scales the colour by 0.65, so 200 becomes 130 and 100 becomes 65. Opaque
            // alpha stays 255 and the transparent corner stays 0.
            EXPECT_EQ(middle.r, 130);
            EXPECT_EQ(middle.g, 65);
            EXPECT_EQ(middle.a, 255);
            EXPECT_EQ(corner.a, 0);
            EXPECT_EQ(held->capInsets(), normal->capInsets());
        } else {
            // Without darkening, the shown image is the very object that was set, compared by
            // pointer.
            EXPECT_EQ(held, c.ownPressedPicture ? pressed : normal);
        }
        UITouchInjector::touchUp(touch, {120, 120});
        EXPECT_EQ(shown(), normal) << "let go, the picture is its own again";
        // Every case uses the same frame, so removing the button keeps it out of the next case's
        // touches.
        button->removeFromSuperview();
    }
}

TEST_F(InteractionTest, SwipeRecognizerFiresForARightSwipeAndNotForAnUpwardOne) {
    auto view = std::make_shared<UIView>(CGRectMake(100, 100, 400, 400));
    window->addSubview(view);
    auto swipe = std::make_shared<UISwipeGestureRecognizer>(target.get(), "swiped:");
    swipe->setDirection(UISwipeGestureRecognizerDirectionRight);
    view->addGestureRecognizer(swipe);
    // A move of 120 points to the right, mostly horizontal, fires. Upward and leftward moves of
    // the same length do not.
    UITouchInjector::swipe(view, {120, 5});
    EXPECT_EQ(target->calls["swiped:"], 1);
    UITouchInjector::swipe(view, {0, -120});
    EXPECT_EQ(target->calls["swiped:"], 1);
    UITouchInjector::swipe(view, {-120, 0});
    EXPECT_EQ(target->calls["swiped:"], 1);
    // Too short, and too slow, fail.
    UITouchInjector::swipe(view, {30, 0});
    auto touch = UITouchInjector::touchDown(window, {300, 300});
    advance(1.0);
    UITouchInjector::touchMove(touch, {450, 300});
    UITouchInjector::touchUp(touch, {450, 300});
    EXPECT_EQ(target->calls["swiped:"], 1);
    EXPECT_EQ(swipe->state(), UIGestureRecognizerStatePossible);
}

TEST_F(InteractionTest, SwipeDirectionsAreThoseOfTheViewInATurnedInterface) {
    auto app = UIApplication::sharedApplication();
    // With the interface turned landscape-left and the view inside the root controller's view, the
    // injected move that fired in the upright test still counts as a right swipe, and a move along
    // the view's y axis does not.
    app->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
    auto root = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    auto view = std::make_shared<UIView>(CGRectMake(100, 100, 400, 400));
    root->view()->addSubview(view);
    auto swipe = std::make_shared<UISwipeGestureRecognizer>(target.get(), "swiped:");
    swipe->setDirection(UISwipeGestureRecognizerDirectionRight);
    view->addGestureRecognizer(swipe);
    // Right as the user sees it is along the screen's y axis in this orientation.
    UITouchInjector::swipe(view, {120, 5});
    EXPECT_EQ(target->calls["swiped:"], 1);
    UITouchInjector::swipe(view, {0, 120});
    EXPECT_EQ(target->calls["swiped:"], 1);
    // Clearing the root controller detaches it from the shared window.
    window->setRootViewController(nullptr);
}

TEST_F(InteractionTest, ATouchThatEndsWhileTouchesAreIgnoredIsLetGo) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(100, 100, 400, 400));
    window->addSubview(button);
    auto swipe = std::make_shared<UISwipeGestureRecognizer>();
    int swipes = 0;
    // What the swipe starts ignores touches (as a container's slide does).
    swipe->addAction([&](UIGestureRecognizer&) {
        ++swipes;
        // Ignoring begins from inside the recognizer's own action, while the touch is still down.
        UIApplication::sharedApplication()->beginIgnoringInteractionEvents();
    });
    button->addGestureRecognizer(swipe);
    auto touch = UITouchInjector::touchDown(window, {200, 300});
    UITouchInjector::touchMove(touch, {300, 300});
    ASSERT_EQ(swipes, 1);
    UITouchInjector::touchUp(touch, {320, 300});  // dropped
    std::weak_ptr<UITouch> weakTouch = touch;
    touch.reset();
    EXPECT_TRUE(weakTouch.expired());  // the recognizer kept nothing
    EXPECT_EQ(swipe->state(), UIGestureRecognizerStatePossible);
    // Interaction has to resume before the second swipe, or its touches would be dropped too.
    UIApplication::sharedApplication()->endIgnoringInteractionEvents();
    UITouchInjector::swipe(button, {120, 0});
    EXPECT_EQ(swipes, 2);
    // Ignoring is counted. This end balances the begin made by the second swipe's action, so later
    // tests do not find interaction still ignored.
    UIApplication::sharedApplication()->endIgnoringInteractionEvents();
}

TEST_F(InteractionTest, RecognizerThatRecognizesCancelsTheTouchInTheButton) {
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 400, 400));
    window->addSubview(view);
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(100, 100, 100, 100));
    view->addSubview(button);
    button->addTargetActionForControlEvents(target.get(), "pressed:", UIControlEventTouchUpInside);
    int taps = 0, cancels = 0;
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addAction([&](UIGestureRecognizer& r) {
        if (r.state() == UIGestureRecognizerStateRecognized) ++taps;
    });
    view->addGestureRecognizer(tap);
    button->addActionForControlEvents([&](UIControl*, UIEvent*) { ++cancels; }, UIControlEventTouchCancel);
    // The parent's tap recognizes and the button's touch is cancelled, so touch-up-inside is never
    // sent.
    UITouchInjector::tap(button);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(target->calls["pressed:"], 0);
    // A delegate that refuses touches on buttons lets the button have them.
    struct RefuseButtons : UIGestureRecognizerDelegate {
        // Refuses only touches whose view is a button, so the recognizer never sees taps on the
        // button.
        bool gestureRecognizerShouldReceiveTouch(UIGestureRecognizer*, UITouch* t) override {
            return !t->view()->isKindOf<UIButton>();
        }
    };
    auto delegate = std::make_shared<RefuseButtons>();
    tap->setDelegate(delegate);
    UITouchInjector::tap(button);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(target->calls["pressed:"], 1);
    // Double taps need the second tap of a series.
    tap->setNumberOfTapsRequired(2);
    // (300, 300) is inside the view but outside the button, so the delegate lets these touches
    // through. With two taps required, a tap count of 1 does not recognize and the second tap of
    // the series does.
    UITouchInjector::tapAt(window, {300, 300}, 1);
    EXPECT_EQ(taps, 1);
    UITouchInjector::tapAt(window, {300, 300}, 2);
    EXPECT_EQ(taps, 2);
}

TEST_F(InteractionTest, PanAndLongPressFollowTheirStates) {
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 400, 400));
    window->addSubview(view);
    std::vector<UIGestureRecognizerState> panStates, pressStates;
    auto pan = std::make_shared<UIPanGestureRecognizer>();
    pan->setMaximumNumberOfTouches(1);
    pan->addAction([&](UIGestureRecognizer& r) { panStates.push_back(r.state()); });
    view->addGestureRecognizer(pan);
    // Four move steps from (100, 100) to (100, 200) report Began, then three Changed, then Ended.
    UITouchInjector::drag(window, {100, 100}, {100, 200}, 4);
    EXPECT_EQ(panStates, (std::vector<UIGestureRecognizerState>{UIGestureRecognizerStateBegan,
                                                                 UIGestureRecognizerStateChanged,
                                                                 UIGestureRecognizerStateChanged,
                                                                 UIGestureRecognizerStateChanged,
                                                                 UIGestureRecognizerStateEnded}));
    // The translation covers the whole drag: 100 points down.
    EXPECT_EQ(pan->translationInView(view.get()), (CGPoint{0, 100}));
    view->removeGestureRecognizer(pan);

    auto press = std::make_shared<UILongPressGestureRecognizer>();
    press->addAction([&](UIGestureRecognizer& r) { pressStates.push_back(r.state()); });
    view->addGestureRecognizer(press);
    // Lifting after 0.3 seconds is too soon, and the 0.5 seconds that follow show that nothing
    // fires late.
    auto early = UITouchInjector::touchDown(window, {50, 50});
    advance(0.3);
    UITouchInjector::touchUp(early, {50, 50});
    advance(0.5);
    EXPECT_TRUE(pressStates.empty());
    auto held = UITouchInjector::touchDown(window, {50, 50});
    // Held for 0.49 seconds, the press reports nothing; after 0.51 it reports Began, so the
    // threshold lies between the two, and Began comes from the clock alone, with no movement.
    advance(0.49);
    EXPECT_TRUE(pressStates.empty());
    advance(0.02);
    EXPECT_EQ(pressStates, (std::vector<UIGestureRecognizerState>{UIGestureRecognizerStateBegan}));
    UITouchInjector::touchUp(held, {50, 50});
    EXPECT_EQ(pressStates.back(), UIGestureRecognizerStateEnded);
}

TEST_F(InteractionTest, ALongPressThatBeginsClaimsItsTouch) {
    // A long press inside a scroll view: once it has begun on the clock, dragging moves
    // the press, not the content, and the view under the finger loses the touch.
    struct TouchedView : UIView {
        using UIView::UIView;
        int began = 0, cancelled = 0, ended = 0;
        void touchesBegan(const UITouchSet&, UIEvent*) override { ++began; }
        void touchesCancelled(const UITouchSet&, UIEvent*) override { ++cancelled; }
        void touchesEnded(const UITouchSet&, UIEvent*) override { ++ended; }
    };
    auto scroll = std::make_shared<UIScrollView>(CGRectMake(0, 0, 400, 400));
    scroll->setContentSize({1200, 400});
    window->addSubview(scroll);
    auto content = std::make_shared<TouchedView>(CGRectMake(0, 0, 1200, 400));
    scroll->addSubview(content);
    std::vector<UIGestureRecognizerState> pressStates;
    auto press = std::make_shared<UILongPressGestureRecognizer>();
    press->addAction([&](UIGestureRecognizer& r) { pressStates.push_back(r.state()); });
    content->addGestureRecognizer(press);

    // After 0.5 seconds the press begins. The content has seen touchesBegan and then
    // touchesCancelled, and the scroll view's pan has failed.
    auto touch = UITouchInjector::touchDown(window, {300, 100});
    advance(0.5);
    ASSERT_EQ(pressStates, (std::vector<UIGestureRecognizerState>{UIGestureRecognizerStateBegan}));
    EXPECT_EQ(content->began, 1);
    EXPECT_EQ(content->cancelled, 1);
    EXPECT_EQ(scroll->panGestureRecognizer()->state(), UIGestureRecognizerStateFailed);
    // Moving 200 points left now updates the press, and the content offset stays at zero. The
    // content gets no touchesEnded for a touch it has already lost.
    UITouchInjector::touchMove(touch, {100, 100});
    UITouchInjector::touchUp(touch, {100, 100});
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 0));
    EXPECT_EQ(pressStates.back(), UIGestureRecognizerStateEnded);
    EXPECT_EQ(content->ended, 0);

    // A drag that starts at once still scrolls.
    UITouchInjector::drag(window, {300, 100}, {100, 100});
    EXPECT_GT(scroll->contentOffset().x, 0);
    EXPECT_EQ(pressStates.size(), 3u);
}

TEST_F(InteractionTest, SwitchTogglesOnTapAndSendsValueChanged) {
    auto sw = std::make_shared<UISwitch>(CGRectMake(10, 10, 10, 10));
    // The switch keeps its own 94 by 27 size, whatever frame it is given.
    EXPECT_EQ(sw->frame().size, (CGSize{94, 27}));
    window->addSubview(sw);
    int changes = 0;
    sw->addActionForControlEvents([&](UIControl*, UIEvent*) { ++changes; }, UIControlEventValueChanged);
    UITouchInjector::tap(sw);
    EXPECT_TRUE(sw->isOn());
    sw->setOn(false);  // set by code: no event
    // Only the tap counted as a change.
    EXPECT_EQ(changes, 1);
}
