// What the platform shows beside the windows' root views (the keyboard, the edit menu,
// alerts, action sheets) turns with the interface when the device turns: checked on
// the display as a person sees it (where it is drawn, upright) and by where a finger
// that touches it there lands.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Platform/Renderer/DisplayGeometry.h"
#include "Platform/Renderer/ScreenRenderer.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/NSValue.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UIKeyboardKeysView.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UIMenuItem.h"
#include "Platform/UIKit/UIPopoverController.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/Renderer/RenderedView.h"
#include "UIKitTestSupport.h"

namespace {

class TurningRoot : public UIViewController {
public:
    void viewDidLoad() override { view()->setBackgroundColor(UIColor::whiteColor()); }
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }
};

// A message bubble: it becomes first responder for the edit menu and takes "remove:".
class TurningBubble : public UIView {
    QD_CLASS(TurningBubble, UIView)
public:
    using UIView::UIView;
    std::vector<std::string> performed;
    bool canBecomeFirstResponder() const override { return true; }
    void remove(std::shared_ptr<NSObject>) { performed.push_back("remove:"); }
};

class TurningRecorder : public NSObject, public UIAlertViewDelegate, public UIActionSheetDelegate {
public:
    std::vector<std::string> events;
    void alertViewClickedButtonAtIndex(UIAlertView*, int64_t i) override { events.push_back("alert " + std::to_string(i)); }
    void actionSheetClickedButtonAtIndex(UIActionSheet*, int64_t i) override {
        events.push_back("sheet " + std::to_string(i));
    }
};

struct Turn {
    UIDeviceOrientation device;
    UIInterfaceOrientation interface;
};
// Each turn from the one before, ending where the tests start.
constexpr Turn kTurns[] = {
    {UIDeviceOrientationLandscapeLeft, UIInterfaceOrientationLandscapeRight},
    {UIDeviceOrientationPortraitUpsideDown, UIInterfaceOrientationPortraitUpsideDown},
    {UIDeviceOrientationLandscapeRight, UIInterfaceOrientationLandscapeLeft},
    {UIDeviceOrientationPortrait, UIInterfaceOrientationPortrait},
};

const CGPixel kTurningWhite{255, 255, 255, 255};

CGPoint centreOf(const CGRect& r) { return {CGRectGetMidX(r), CGRectGetMidY(r)}; }

}  // namespace

QD_REGISTER_CLASS(TurningBubble, b) { b.selector("remove:", &TurningBubble::remove); }

class TurningTest : public UIKitWindowTest {
protected:
    void SetUp() override {
        UIKitWindowTest::SetUp();
        UIDevice::currentDevice()->setOrientation(UIDeviceOrientationPortrait);
        root = std::make_shared<TurningRoot>();
        window->setRootViewController(root);
        recorder = std::make_shared<TurningRecorder>();
    }
    void TearDown() override {
        UIDevice::currentDevice()->setOrientation(UIDeviceOrientationPortrait);
        advance(1);
        window->setRootViewController(nullptr);
        UIKitWindowTest::TearDown();
    }

    // Turns the device, as Ctrl+Left / Ctrl+Right do, and lets the rotation end.
    void turn(const Turn& t) {
        UIDevice::currentDevice()->setOrientation(t.device);
        advance(1);
        ASSERT_EQ(UIApplication::sharedApplication()->statusBarOrientation(), t.interface);
    }

    // Where a view is drawn on the display (upright for the interface).
    static CGRect displayRect(UIView& view) {
        auto g = DisplayGeometry::current();
        CGRect s = view.convertRectToView(view.bounds(), nullptr);
        CGPoint a = g.displayPointForScreenPoint(s.origin);
        CGPoint b = g.displayPointForScreenPoint({CGRectGetMaxX(s), CGRectGetMaxY(s)});
        return CGRectIntegral(CGRectMake(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)));
    }
    // The view's own upper-left corner is the upper-left of what the display shows of it.
    static bool isUpright(UIView& view) {
        auto g = DisplayGeometry::current();
        CGPoint corner = g.displayPointForScreenPoint(view.convertPointToView(view.bounds().origin, nullptr));
        CGRect r = displayRect(view);
        return std::abs(corner.x - r.origin.x) < 1 && std::abs(corner.y - r.origin.y) < 1;
    }
    // A finger on the display: the topmost window that takes the point gets the touch.
    static void tapDisplay(CGPoint displayPoint) {
        CGPoint screen = DisplayGeometry::current().screenPointForDisplayPoint(displayPoint);
        auto windows = UIApplication::sharedApplication()->windows();
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            CGPoint p = (*it)->convertPointFromView(screen, nullptr);
            if (!(*it)->hitTest(p, nullptr)) continue;
            UITouchInjector::tapAt(*it, p);
            return;
        }
    }
    static CGSize displaySize() { return DisplayGeometry::current().size(); }

    std::shared_ptr<TurningRoot> root;
    std::shared_ptr<TurningRecorder> recorder;
};

TEST_F(TurningTest, KeyboardTurnsWithTheWindowKeepsItsFieldAndItsKeysTakeTapsWhereTheyAreDrawn) {
    auto field = std::make_shared<UITextField>(CGRectMake(20, 40, 200, 30));
    root->view()->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    advance(1);
    std::vector<CGRect> told;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        UIKeyboardWillShowNotification, {},
        [&](auto& n) { told.push_back(NSValue::rectFromValue(n->userInfo()[UIKeyboardFrameEndUserInfoKey])); });
    auto keyboard = UIKeyboard::sharedKeyboard();
    auto keys = keyboard->keysView();
    std::string typed;
    for (auto& t : kTurns) {
        SCOPED_TRACE(t.interface);
        turn(t);
        EXPECT_TRUE(field->isFirstResponder());
        EXPECT_TRUE(keyboard->isVisible());
        // Screens hear where it is now.
        EXPECT_FALSE(told.empty());
        if (!told.empty()) EXPECT_EQ(told.back(), keyboard->frame());
        // Upright along the bottom of the display, its whole width.
        CGSize size = displaySize();
        double height = UIInterfaceOrientationIsLandscape(t.interface) ? UIKeyboard::kLandscapeHeight
                                                                       : UIKeyboard::kPortraitHeight;
        CGRect bottom = CGRectMake(0, size.height - height, size.width, height);
        EXPECT_EQ(displayRect(*keys), bottom);
        EXPECT_TRUE(isUpright(*keys));
        // Drawn there and nowhere above it (the interface above is white, its field aside).
        RenderedView shot(ScreenRenderer::renderDisplay(1));
        EXPECT_GT(shot.countDiffering(bottom, kTurningWhite), int(size.width * height / 4));  // white caps on grey
        EXPECT_EQ(shot.countDiffering(CGRectMake(250, 100, size.width - 250, size.height - height - 100), kTurningWhite), 0);
        // A finger on the "a" key as drawn (at the left of the middle row) types it.
        auto a = keys->keyWithTitle("a");
        ASSERT_TRUE(a);
        CGRect key = displayRect(*a);
        EXPECT_LT(key.origin.x, size.width / 8);
        EXPECT_GT(key.origin.y, bottom.origin.y);
        EXPECT_FALSE(pixelNear(shot.at(CGRectGetMidX(key), CGRectGetMidY(key)), kTurningWhite, 24));
        tapDisplay(centreOf(key));
        typed += "a";
        EXPECT_EQ(field->text(), typed);
    }
    NSNotificationCenter::defaultCenter()->removeObserver(token);
    field->resignFirstResponder();
}

TEST_F(TurningTest, EditMenuTurnsWithTheWindowClosesOnATapOutsideAndGoesWithItsScreen) {
    auto bubble = std::make_shared<TurningBubble>(CGRectMake(100, 300, 200, 60));
    bubble->setBackgroundColor(UIColor::greenColor());
    root->view()->addSubview(bubble);
    auto menu = UIMenuController::sharedMenuController();
    menu->setMenuItems({std::make_shared<UIMenuItem>("删除", "remove:")});
    auto showMenu = [&] {
        ASSERT_TRUE(bubble->becomeFirstResponder());
        menu->setTargetRectInView(bubble->bounds(), bubble);
        menu->setMenuVisibleAnimated(true, true);
        ASSERT_TRUE(menu->isMenuVisible());
    };
    showMenu();
    int performed = 0;
    for (auto& t : kTurns) {
        SCOPED_TRACE(t.interface);
        turn(t);
        ASSERT_TRUE(menu->isMenuVisible());
        // Upright, just above the bubble and centred on it, as in portrait.
        auto bar = menu->menuView();
        CGRect drawn = displayRect(*bar), target = displayRect(*bubble);
        EXPECT_TRUE(isUpright(*bar));
        EXPECT_GT(drawn.size.width, drawn.size.height);
        EXPECT_EQ(drawn.size.height, UIMenuController::kHeight);
        EXPECT_EQ(CGRectGetMaxY(drawn), CGRectGetMinY(target) - 10);
        EXPECT_NEAR(CGRectGetMidX(drawn), CGRectGetMidX(target), 1);
        RenderedView shot(ScreenRenderer::renderDisplay(1));
        EXPECT_GT(shot.countDiffering(drawn, kTurningWhite), int(drawn.size.width * drawn.size.height / 2));
        // Its item takes a finger where it is drawn.
        tapDisplay(centreOf(drawn));
        EXPECT_EQ(bubble->performed.size(), size_t(++performed));
        EXPECT_FALSE(menu->isMenuVisible());
        showMenu();
    }
    // A tap outside closes it (and reaches what is under the finger).
    int tapped = 0;
    auto button = std::make_shared<UIButton>(CGRectMake(500, 700, 100, 50));
    button->addActionForControlEvents([&](UIControl*, UIEvent*) { ++tapped; }, UIControlEventTouchUpInside);
    root->view()->addSubview(button);
    tapDisplay(centreOf(displayRect(*button)));
    EXPECT_FALSE(menu->isMenuVisible());
    EXPECT_EQ(tapped, 1);
    EXPECT_EQ(menu->menuView()->window(), nullptr);
    tapDisplay({600, 200});
    EXPECT_FALSE(menu->isMenuVisible());
    // It goes with the screen that showed it: the bubble's screen leaves, the menu with it.
    showMenu();
    root->view()->removeFromSuperview();
    EXPECT_FALSE(menu->isMenuVisible());
    EXPECT_EQ(menu->menuView()->window(), nullptr);
    EXPECT_EQ(bubble->performed.size(), size_t(performed));
}

TEST_F(TurningTest, AlertShownBeforeATurnIsUprightInTheMiddleAfterItAndTakesTapsThere) {
    auto alert = std::make_shared<UIAlertView>("授权错误", "请重新登录", recorder, "确定", std::vector<std::string>{"重试"});
    alert->show();
    for (auto& t : kTurns) {
        SCOPED_TRACE(t.interface);
        turn(t);
        ASSERT_TRUE(alert->isVisible());
        CGRect drawn = displayRect(*alert);
        CGSize size = displaySize();
        EXPECT_TRUE(isUpright(*alert));
        EXPECT_EQ(drawn.size.width, UIAlertView::kWidth);
        EXPECT_NEAR(CGRectGetMidX(drawn), size.width / 2, 1);
        EXPECT_NEAR(CGRectGetMidY(drawn), size.height / 2, 1);
        RenderedView shot(ScreenRenderer::renderDisplay(1));
        CGPixel middle = shot.at(CGRectGetMidX(drawn), CGRectGetMinY(drawn) + 4);
        // The alert's own blue, not the dimmed white around it.
        EXPECT_GT(int(middle.b), int(middle.r) + 40);
    }
    // The other button, where it is drawn.
    tapDisplay(centreOf(displayRect(*alert->buttonAtIndex(1))));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"alert 1"}));
    EXPECT_FALSE(alert->isVisible());
}

TEST_F(TurningTest, ActionSheetTurnsWithTheWindowAndStaysAtItsButton) {
    auto anchor = std::make_shared<UIButton>(CGRectMake(40, 100, 120, 40));
    root->view()->addSubview(anchor);
    auto sheet = std::make_shared<UIActionSheet>("", recorder, "取消", std::nullopt,
                                                 std::vector<std::string>{"相机拍摄", "选取图片"});
    sheet->showFromRectInViewAnimated(anchor->bounds(), anchor, true);
    ASSERT_TRUE(sheet->popover());
    for (auto& t : kTurns) {
        SCOPED_TRACE(t.interface);
        turn(t);
        ASSERT_TRUE(sheet->isVisible());
        auto box = sheet->popover()->popoverView();
        CGRect drawn = displayRect(*box), button = displayRect(*anchor);
        EXPECT_TRUE(isUpright(*box));
        EXPECT_EQ(drawn.size.width, UIActionSheet::kWidth);
        // Below the button (room there in every orientation), its arrow between them.
        EXPECT_EQ(sheet->popover()->popoverArrowDirection(), UIPopoverArrowDirectionUp);
        EXPECT_EQ(CGRectGetMinY(drawn), CGRectGetMaxY(button) + UIPopoverController::kArrowLength);
        CGRect arrow = displayRect(*sheet->popover()->arrowView());
        EXPECT_TRUE(CGRectGetMidX(arrow) > CGRectGetMinX(button) && CGRectGetMidX(arrow) < CGRectGetMaxX(button));
    }
    tapDisplay(centreOf(displayRect(*sheet->buttonAtIndex(1))));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"sheet 1"}));
}
