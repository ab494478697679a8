/*
 * Drives the modal UIKit pieces through their public calls and checks what they report: alerts,
 * action sheets, popovers, the edit menu and the image picker. Each test case gets a fresh
 * Recorder from SetUp, which logs delegate callbacks as short strings so a test can compare whole
 * call sequences at once. Taps go through UITouchInjector, so they pass through the same
 * hit-testing a finger would. advance moves time forward so animated dismissals can finish their
 * "did" callbacks. Some tests change shared singletons (first responder, menu, root view
 * controller), and each puts back what later tests would trip over.
 */
#include <string>
#include <vector>

#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImagePickerController.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UIMenuItem.h"
#include "Platform/UIKit/UIPopoverController.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/UIKit/UIWindow.h"
#include "UIKitTestSupport.h"

namespace {

// One object that stands in for the alert, action sheet and popover delegates, so several kinds of
// modal can report into the same events list in the order the calls arrive.
class Recorder : public NSObject,
                 public UIAlertViewDelegate,
                 public UIActionSheetDelegate,
                 public UIPopoverControllerDelegate {
public:
    // Each entry is the callback's tag plus any button index, e.g. "willDismiss 1", so the tests
    // compare exact strings and orders.
    std::vector<std::string> events;
    // Returned from popoverControllerShouldDismissPopover; a test sets it to false to check that
    // the popover stays up after a tap outside.
    bool allowDismiss = true;
    void alertViewClickedButtonAtIndex(UIAlertView*, int64_t i) override { events.push_back("clicked " + std::to_string(i)); }
    void willPresentAlertView(UIAlertView*) override { events.push_back("willPresent"); }
    void didPresentAlertView(UIAlertView*) override { events.push_back("didPresent"); }
    // Logged before the alert leaves; with an animated dismissal, the matching didDismiss only
    // shows up after time is advanced.
    void alertViewWillDismissWithButtonIndex(UIAlertView*, int64_t i) override {
        events.push_back("willDismiss " + std::to_string(i));
    }
    void alertViewDidDismissWithButtonIndex(UIAlertView*, int64_t i) override {
        events.push_back("didDismiss " + std::to_string(i));
    }
    void alertViewCancel(UIAlertView*) override { events.push_back("cancel"); }
    void actionSheetClickedButtonAtIndex(UIActionSheet*, int64_t i) override {
        events.push_back("sheet clicked " + std::to_string(i));
    }
    void actionSheetDidDismissWithButtonIndex(UIActionSheet*, int64_t i) override {
        events.push_back("sheet didDismiss " + std::to_string(i));
    }
    // Logs the question before answering it, so a test can count how often the popover asked even
    // when it refused to close.
    bool popoverControllerShouldDismissPopover(UIPopoverController*) override {
        events.push_back("shouldDismiss");
        return allowDismiss;
    }
    void popoverControllerDidDismissPopover(UIPopoverController*) override { events.push_back("didDismissPopover"); }
};

// A responder for the edit menu: it can copy, and its own "resend:" action.
class Bubble : public UIView {
    // Registers Bubble with the class system, so the selectors bound in QD_REGISTER_CLASS can be
    // found by name.
    QD_CLASS(Bubble, UIView)
public:
    using UIView::UIView;
    std::vector<std::string> performed;
    // Without this, becomeFirstResponder fails, and the menu would find no responder for copy: or
    // resend:.
    bool canBecomeFirstResponder() const override { return true; }
    // Both actions take the sender and only log their selector name, which the menu test checks
    // after picking an item.
    void copy(std::shared_ptr<NSObject>) { performed.push_back("copy:"); }
    void resend(std::shared_ptr<NSObject>) { performed.push_back("resend:"); }
};

// Content view controller that logs its appearance callbacks, so a test can see that a popover
// presents and removes it like a normal view controller.
class ModalAppearing : public UIViewController {
public:
    std::vector<std::string> calls;
    void viewWillAppear(bool) override { calls.push_back("willAppear"); }
    void viewDidAppear(bool) override { calls.push_back("didAppear"); }
    void viewWillDisappear(bool) override { calls.push_back("willDisappear"); }
    void viewDidDisappear(bool) override { calls.push_back("didDisappear"); }
};

class ModalTest : public UIKitWindowTest {
protected:
    // Calls the base SetUp first so the window exists; a new Recorder each time keeps one test's
    // events out of the next.
    void SetUp() override {
        UIKitWindowTest::SetUp();
        recorder = std::make_shared<Recorder>();
    }
    std::shared_ptr<Recorder> recorder;
};

}  // namespace

// Binds the selector names to member functions; the menu checks these names when deciding which
// items the first responder answers.
QD_REGISTER_CLASS(Bubble, b) {
    b.selector("copy:", &Bubble::copy);
    b.selector("resend:", &Bubble::resend);
}

TEST_F(ModalTest, AlertButtonsReachTheDelegateByIndexAndAreRecorded) {
    {
        // Arguments are title, message, delegate, cancel title and other titles; the cancel title
        // is listed first in buttonTitles, which is why the cancel index is 0 and the others start
        // at 1.
        auto alert = std::make_shared<UIAlertView>("提示", "请输入数字", recorder, "确定",
                                                   std::vector<std::string>{"重试", "忽略"});
        alert->setTag(7);
        alert->show();
    }  // the alert keeps itself while it is up
    // The local shared_ptr is gone by now, so this list is the only way back to the alert, and its
    // size of 1 shows the alert kept itself alive.
    auto& shown = UIAlertView::shownAlerts();
    ASSERT_EQ(shown.size(), 1u);
    auto alert = shown.front();
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "请输入数字");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"确定", "重试", "忽略"}));
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
    EXPECT_EQ(alert->tag(), 7);
    // Showing the alert sends both present callbacks at once, before any time is advanced.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"willPresent", "didPresent"}));
    // The alert takes every touch: a tap on the application's window below it goes to the alert window.
    EXPECT_EQ(UIApplication::sharedApplication()->windows().back(), alert->window());

    // The test presses the second button as a finger would.
    recorder->events.clear();
    // tap returns whether the touch reached a view; it hits the button by its place on screen.
    ASSERT_TRUE(UITouchInjector::tap(alert->buttonAtIndex(1)));
    // The click comes before willDismiss, and didDismiss is held back until the dismissal
    // animation has had time.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"clicked 1", "willDismiss 1"}));
    EXPECT_FALSE(alert->isVisible());
    // 0.3 seconds is enough for the animated dismissal to end and send didDismiss.
    advance(0.3);
    EXPECT_EQ(recorder->events.back(), "didDismiss 1");
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());

    // Dismissing from code does not claim a click; a second alert covers the first until it goes.
    recorder->events.clear();
    // std::nullopt gives no cancel button, so "ok" sits at index 0 and cancelButtonIndex reads -1
    // further down.
    auto first = std::make_shared<UIAlertView>("a", "", recorder, std::nullopt, std::vector<std::string>{"ok"});
    // Its delegate is nullptr, so pressing its button adds nothing to the recorder's events.
    auto second = std::make_shared<UIAlertView>("b", "", nullptr, "关闭", std::vector<std::string>{});
    first->show();
    second->show();
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(UIAlertView::visibleAlerts().size(), 2u);
    // Presses from code without a touch; once the second alert goes, the first is put back in
    // place.
    second->pressButtonAtIndex(0);
    EXPECT_TRUE(first->superview());
    // Not animated, so didDismiss arrives at once, with no time advanced.
    first->dismissWithClickedButtonIndexAnimated(0, false);
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"willPresent", "didPresent", "willDismiss 0", "didDismiss 0"}));
    EXPECT_EQ(first->cancelButtonIndex(), -1);
    // A button index that does not exist gives no title.
    EXPECT_EQ(first->buttonTitleAtIndex(5), "");
}

TEST_F(ModalTest, ActionSheetInAPopoverCancelsOnATapOutside) {
    // Placed at y 900 to 940 in the 1024-point-high window, so there is too little room below it
    // for the sheet.
    auto anchor = std::make_shared<UIButton>(CGRectMake(300, 900, 80, 40));
    window->addSubview(anchor);
    auto sheet = std::make_shared<UIActionSheet>("", recorder, "取消", "删除",
                                                 std::vector<std::string>{"相机拍摄", "选取图片"});
    // The destructive button comes first (0), the other titles follow (1, 2), and the cancel
    // button comes last (3).
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
    sheet->showFromRectInViewAnimated(anchor->bounds(), anchor, true);
    ASSERT_TRUE(sheet->isVisible());
    ASSERT_TRUE(sheet->popover());
    // Near the bottom there is room only above the button.
    EXPECT_EQ(sheet->popover()->popoverArrowDirection(), UIPopoverArrowDirectionDown);
    // While the sheet is in a popover, the cancel button at index 3 is hidden; a tap outside
    // stands in for it.
    EXPECT_TRUE(sheet->buttonAtIndex(3)->isHidden());
    EXPECT_EQ(UIActionSheet::shownActionSheets().back(), sheet);

    // Index 2 is the second of the other titles; the click is logged at once, and didDismiss only
    // after the 0.3-second advance.
    ASSERT_TRUE(UITouchInjector::tap(sheet->buttonAtIndex(2)));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"sheet clicked 2"}));
    advance(0.3);
    EXPECT_EQ(recorder->events.back(), "sheet didDismiss 2");
    // Once dismissed, the sheet no longer holds a popover.
    EXPECT_FALSE(sheet->popover());

    recorder->events.clear();
    // The same sheet can be shown again after it was dismissed.
    sheet->showInView(window);
    UITouchInjector::tapAt(window, {20, 20});
    advance(0.3);
    // The tap at (20, 20) is outside the sheet and is reported as a click on the cancel index, 3,
    // then the usual didDismiss.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"sheet clicked 3", "sheet didDismiss 3"}));
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(ModalTest, PopoverPlacesItsBoxByArrowAndAsksBeforeATapOutsideDismisses) {
    auto content = std::make_shared<ModalAppearing>();
    auto selector = std::make_shared<UIButton>(CGRectMake(30, 100, 270, 34));
    window->addSubview(selector);
    // Holds the controller in a named shared_ptr so it can be reset later, to show that the
    // popover keeps itself alive while up.
    std::shared_ptr<UIPopoverController> popover = std::make_shared<UIPopoverController>(content);
    popover->setPopoverContentSize({270, 140});
    popover->setDelegate(recorder);
    popover->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(CGRectMake(0, 0, 270, 34), selector,
                                                                          UIPopoverArrowDirectionUp, true);
    ASSERT_TRUE(popover->isPopoverVisible());
    EXPECT_EQ(popover->popoverArrowDirection(), UIPopoverArrowDirectionUp);
    // Below the button (its bottom at 134) after the arrow, centred on it.
    EXPECT_EQ(popover->popoverView()->frame(), CGRectMake(30, 134 + UIPopoverController::kArrowLength, 270, 140));
    // The content fills the box and sits at the origin of the box's own coordinates.
    EXPECT_EQ(content->view()->frame(), CGRectMake(0, 0, 270, 140));
    EXPECT_EQ(content->calls, (std::vector<std::string>{"willAppear", "didAppear"}));

    // A tap inside the box is the content's; outside it asks the delegate.
    UITouchInjector::tapAt(window, {100, 200});
    // (100, 200) falls inside the box (x 30 to 300), so the tap goes to the content and the
    // delegate is not asked.
    EXPECT_TRUE(recorder->events.empty());
    recorder->allowDismiss = false;
    // With allowDismiss false, the delegate is asked and the popover stays up.
    UITouchInjector::tapAt(window, {700, 900});
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"shouldDismiss"}));
    EXPECT_TRUE(popover->isPopoverVisible());
    // A pass-through view takes its own taps.
    int passed = 0;
    auto other = std::make_shared<UIButton>(CGRectMake(600, 600, 100, 100));
    other->addActionForControlEvents([&](UIControl*, UIEvent*) { ++passed; }, UIControlEventTouchUpInside);
    window->addSubview(other);
    popover->setPassthroughViews({other});
    UITouchInjector::tapAt(window, {650, 650});
    EXPECT_EQ(passed, 1);
    EXPECT_TRUE(popover->isPopoverVisible());
    recorder->allowDismiss = true;
    UITouchInjector::tapAt(window, {700, 900});
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"shouldDismiss", "shouldDismiss", "didDismissPopover"}));
    EXPECT_FALSE(popover->isPopoverVisible());
    EXPECT_EQ(content->calls.back(), "didDisappear");

    // A popover keeps itself while shown; dismissing from code tells the delegate nothing.
    std::weak_ptr<UIPopoverController> weak = popover;
    // UIPopoverArrowDirectionAny lets the popover choose the side; not animated, so it is up at
    // once.
    popover->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(CGRectMake(0, 0, 270, 34), selector,
                                                                          UIPopoverArrowDirectionAny, false);
    popover.reset();
    ASSERT_FALSE(weak.expired());
    recorder->events.clear();
    // Even with animation requested, the popover lets go of itself at once, since weak expires on
    // the next check.
    weak.lock()->dismissPopoverAnimated(true);
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_TRUE(weak.expired());
}

TEST_F(ModalTest, PopoverKeepsItsBoxBelowTheStatusBarAndAboveTheKeyboardWithItsArrowAtTheRectangle) {
    // Portrait 768 x 1024, status bar 20: the room is y 30 ... 1014 less the keyboard, x 10 ... 758.
    auto button = std::make_shared<UIButton>(CGRectMake(100, 600, 100, 40));
    window->addSubview(button);
    auto field = std::make_shared<UITextField>(CGRectMake(10, 10, 200, 30));
    window->addSubview(field);
    // directions is the permitted-arrow mask passed in; direction is the arrow the popover is
    // expected to pick.
    struct Case {
        const char* what;
        bool keyboard;
        CGRect buttonFrame;
        unsigned directions;
        UIPopoverArrowDirection direction;
        CGRect box, arrow;
    };
    // Case 1: the button's bottom is at 640 and the up arrow is 13 high, so the box starts at 653
    // and is 1014 - 653 = 361 high; the arrow is 26 wide and centred at x 150, so it starts at
    // 137. Case 2: the arrow points right and starts at 700 - 13 = 687, with the box 320 wide
    // ending there (x 367); the arrow is centred at y 720 (707 = 720 - 13); the box runs from y 30
    // to 760 - 10, so 720 high.
    const Case cases[] = {
        // Below the button the box is cut to the room down to the margin; the arrow under the button's middle.
        {"up, shortened", false, CGRectMake(100, 600, 100, 40), UIPopoverArrowDirectionUp, UIPopoverArrowDirectionUp,
         CGRectMake(10, 653, 320, 361), CGRectMake(137, 640, 26, 13)},
        // The default content height (1100) is cut to the room above the keyboard (its top at 760).
        {"keyboard up", true, CGRectMake(700, 700, 40, 40), UIPopoverArrowDirectionAny, UIPopoverArrowDirectionRight,
         CGRectMake(367, 30, 320, 720), CGRectMake(687, 707, 13, 26)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.keyboard) {
            ASSERT_TRUE(field->becomeFirstResponder());
            ASSERT_EQ(UIKeyboard::sharedKeyboard()->frame(), CGRectMake(0, 760, 768, 264));
        }
        button->setFrame(c.buttonFrame);
        // A fresh popover per case, with a plain view controller, so its content size is the
        // default one.
        auto popover = std::make_shared<UIPopoverController>(std::make_shared<UIViewController>());
        popover->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(button->bounds(), button, c.directions,
                                                                              false);
        ASSERT_TRUE(popover->isPopoverVisible());
        EXPECT_EQ(popover->popoverArrowDirection(), c.direction);
        EXPECT_EQ(popover->popoverView()->frame(), c.box);
        EXPECT_EQ(popover->contentViewController()->view()->frame(), CGRectMake(0, 0, c.box.size.width, c.box.size.height));
        EXPECT_EQ(popover->arrowView()->frame(), c.arrow);
        // The arrow is a sibling of the box, not one of its subviews, so its frame is in the same
        // coordinates as the box's.
        EXPECT_EQ(popover->arrowView()->superview(), popover->popoverView()->superview());
        popover->dismissPopoverAnimated(false);
        // Dismissal takes the arrow out of the window too, not only the box.
        EXPECT_EQ(popover->arrowView()->window(), nullptr);
    }
    // Puts the keyboard away so later tests start with the whole window free.
    field->resignFirstResponder();
}

TEST_F(ModalTest, MenuShowsTheActionsTheFirstResponderTakesAndSendsThem) {
    auto bubble = std::make_shared<Bubble>(CGRectMake(100, 300, 200, 60));
    window->addSubview(bubble);
    // Needs Bubble's canBecomeFirstResponder; the menu asks the first responder which actions it
    // takes.
    ASSERT_TRUE(bubble->becomeFirstResponder());
    auto menu = UIMenuController::sharedMenuController();
    // Only resend: is answered by Bubble; remove: has no responder.
    menu->setMenuItems({std::make_shared<UIMenuItem>("重发", "resend:"), std::make_shared<UIMenuItem>("删除", "remove:")});
    int shows = 0;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        UIMenuControllerDidShowMenuNotification, {}, [&](auto&) { ++shows; });
    menu->setTargetRectInView(bubble->bounds(), bubble);
    // Shows the menu next to the target rectangle given just before; the notification is already
    // sent when this call returns.
    menu->setMenuVisibleAnimated(true, true);
    EXPECT_TRUE(menu->isMenuVisible());
    EXPECT_EQ(shows, 1);
    // "remove:" is answered by nobody, so it is not offered.
    EXPECT_EQ(menu->visibleItemTitles(), (std::vector<std::string>{"拷贝", "重发"}));
    // Bubble's top is at 300; the menu sits above it, with its height and a 10-point gap taken
    // off.
    EXPECT_EQ(menu->menuFrame().origin.y, 300 - UIMenuController::kHeight - 10);
    // Sends resend: to the first responder and hides the menu.
    EXPECT_TRUE(menu->performItemWithTitle("重发"));
    EXPECT_EQ(bubble->performed, (std::vector<std::string>{"resend:"}));
    EXPECT_FALSE(menu->isMenuVisible());
    // Once the menu is hidden, even a title it offered before returns false and sends nothing.
    EXPECT_FALSE(menu->performItemWithTitle("拷贝"));
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(ModalTest, ImagePickerGivesTheAlbumImageOrTheCameraShotOrCancels) {
    // Local delegate that keeps every info dictionary it gets and counts cancels.
    struct Delegate : NSObject, UIImagePickerControllerDelegate {
        std::vector<Dictionary> picked;
        int cancels = 0;
        void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController*, const Dictionary& info) override {
            picked.push_back(info);
        }
        void imagePickerControllerDidCancel(UIImagePickerController*) override { ++cancels; }
    };
    EXPECT_FALSE(UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceTypeCamera));
    EXPECT_TRUE(UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceTypePhotoLibrary));
    EXPECT_EQ(UIImagePickerController::availableMediaTypesForSourceType(UIImagePickerControllerSourceTypePhotoLibrary),
              (std::vector<std::string>{kUTTypeImage}));
    auto delegate = std::make_shared<Delegate>();
    auto picker = std::make_shared<UIImagePickerController>();
    picker->setDelegate(delegate);
    picker->setSourceType(UIImagePickerControllerSourceTypeCamera);  // not available: ignored
    EXPECT_EQ(picker->sourceType(), UIImagePickerControllerSourceTypePhotoLibrary);

    auto root = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    // Presented modally from the window's root view controller; advance lets it reach the screen
    // before the thumbnails are read.
    root->presentModalViewControllerAnimated(picker, false);
    advance(0.5);
    auto thumbnails = picker->albumImageViews();
    ASSERT_EQ(thumbnails.size(), 1u);
    ASSERT_TRUE(UITouchInjector::tap(thumbnails[0]));
    ASSERT_EQ(delegate->picked.size(), 1u);
    EXPECT_EQ(delegate->picked[0].get(UIImagePickerControllerMediaType).stringValue(), kUTTypeImage);
    // The info gives back the same album image object, not a copy of it.
    EXPECT_EQ(delegate->picked[0].get(UIImagePickerControllerOriginalImage).objectAs<UIImage>(),
              UIImagePickerController::albumImages()[0]);
    // The cancel button of its bar.
    auto cancel = picker->topViewController()->navigationItem()->rightBarButtonItem()->itemView();
    ASSERT_TRUE(UITouchInjector::tap(cancel));
    EXPECT_EQ(delegate->cancels, 1);
    // Dismissed from code before the picker is used again in camera mode.
    root->dismissModalViewControllerAnimated(false);

    // Turns the camera on, so the next setSourceType is no longer ignored.
    UIImagePickerController::setSourceTypeAvailable(UIImagePickerControllerSourceTypeCamera, true);
    picker->setSourceType(UIImagePickerControllerSourceTypeCamera);
    // In camera mode there are no album thumbnails.
    EXPECT_TRUE(picker->albumImageViews().empty());
    picker->pickAlbumImageAtIndex(0);  // no album in camera mode
    picker->takePicture();
    ASSERT_EQ(delegate->picked.size(), 2u);
    EXPECT_EQ(delegate->picked[1].get(UIImagePickerControllerOriginalImage).objectAs<UIImage>(),
              UIImagePickerController::cameraImage());
    // Clears the root so the picker is not left in the window for later tests.
    window->setRootViewController(nullptr);
}
