// The app's navigation stack: shows one controller at a time, full size, and pushes
// and pops with the transition styles (QDTransitionAnimations). It has no bar; its
// only chrome is a 50 x 50 back button over the bottom-left corner while it holds more
// than one controller (QDCornerButtons), and a swipe to the right that goes back. It
// remembers the style of every push and pops with the reverse of it.
//
//   auto stack = QDNavigationController::initWithRootViewController(home);
//   stack->pushViewControllerWithTransitionStyle(detail, QDTransitionStyleSlideLeft);
//   stack->popViewController();  // with 4, the reverse of 5
//
// It is the container the protocol's default hands new screens to
// (UIViewController+QDContainer): addSubcontroller pushes, removeSubcontroller pops to
// the controller below the one removed (nothing for the root or a controller it does
// not hold).
//
// Every push and pop is one transition: the incoming view goes below the outgoing one
// in the container view, the will-disappear and will-appear calls (when the stack is
// in a window) and the delegate's will-show come first, and when the animation has
// ended: enter of the incoming page, did-disappear, did-appear, leave of the outgoing
// page (QDXPage), the delegate's did-show, then the caller's block. Pushes and pops
// that arrive during a transition are dropped, as are pushes of a controller already
// in the stack or shown, pops of the root and a nil controller.
//
// Made only by initWithRootViewController, which adopts the root and loads the view
// (the root's page is entered at once). While the view is not loaded (after an
// unload), a push or pop changes the stack and the child links only; the view shows
// the top controller when it loads again.
//
// The stack forwards appearance and rotation calls itself: appearance to the shown
// controller, rotation to every controller; it turns only when all of them agree.
// While a text input inside it is first responder, the keyboard lifts the back button
// to 75 points above the keyboard, with the keyboard's own animation, and takes it
// back down when it hides. While the shown controller has a modal panel over its view
// (a container's slid-in or centred panel on its dimming mask), the back button lets
// touches through to that mask. The swipe ignores touches that start on a sliding
// segmented control.
//
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Libraries/QDUI/Controllers/UIViewController+QDContainer.h"
#include "Libraries/QDUI/Views/QDNavigationBar.h"
#include "Platform/UIKit/UIGestureRecognizer.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/WeakDelegate.h"

class NSNotification;
class QDNavigationController;
class UIButton;
class UISwipeGestureRecognizer;

// Both optional.
class QDNavigationControllerDelegate {
public:
    virtual ~QDNavigationControllerDelegate() = default;
    // Before the animation starts.
    virtual void navigationControllerWillShowViewControllerWithTransitionStyle(
        QDNavigationController* navigationController, const std::shared_ptr<UIViewController>& viewController,
        QDTransitionStyle style) {}
    // Once it has ended.
    virtual void navigationControllerDidShowViewControllerWithTransitionStyle(
        QDNavigationController* navigationController, const std::shared_ptr<UIViewController>& viewController,
        QDTransitionStyle style) {}
};

// It answers the framework's navigation bar's delegate messages with their defaults
// (it shows no bar of its own).
class QDNavigationController : public UIViewController,
                               public QDContainer,
                               public UIGestureRecognizerDelegate,
                               public QDNavigationBarDelegate {
    QD_CLASS(QDNavigationController, UIViewController)
public:
    using ViewControllers = std::vector<std::shared_ptr<UIViewController>>;

    // Use initWithRootViewController; the plain object has no stack yet.
    QDNavigationController();
    ~QDNavigationController() override;
    static std::shared_ptr<QDNavigationController> initWithRootViewController(
        const std::shared_ptr<UIViewController>& rootViewController);

    // ---- the stack (root first)
    const ViewControllers& viewControllers() const { return viewControllers_; }
    // An empty list stops the program ("[viewControllers count] >= 1"): callers pass at
    // least the root. The same list again does nothing; otherwise the stack is emptied
    // and the list pushed, the last with the style, the others with 0.
    void setViewControllersWithTransitionStyle(const ViewControllers& viewControllers, QDTransitionStyle style);
    void setViewControllers(const ViewControllers& viewControllers) {
        setViewControllersWithTransitionStyle(viewControllers, QDTransitionStyleNone);
    }
    std::shared_ptr<UIViewController> vozViewController() const;
    // The shown controller: the top one, except while a transition runs.
    const std::shared_ptr<UIViewController>& visibleViewController() const { return visibleViewController_; }
    void setVisibleViewController(std::shared_ptr<UIViewController> controller) {
        visibleViewController_ = std::move(controller);
    }
    // The style each controller was pushed with, as long as the stack.
    const std::vector<QDTransitionStyle>& pushedTransitionStyles() const { return pushedTransitionStyles_; }
    bool isAnimating() const { return isAnimating_; }

    void pushViewControllerWithTransitionStyle(const std::shared_ptr<UIViewController>& viewController,
                                               QDTransitionStyle style);
    // With the reverse of the style the top controller was pushed with.
    void popViewController();
    void popViewControllerWithTransitionStyle(QDTransitionStyle style);
    // With the reverse of the style of the controller just above the target (0 when none).
    void popToViewController(const std::shared_ptr<UIViewController>& viewController);
    // One pop at a time; only the last uses the style, the others 0.
    void popToViewControllerWithTransitionStyle(const std::shared_ptr<UIViewController>& viewController,
                                                QDTransitionStyle style);
    void popToRootViewController();
    void popToRootViewControllerWithTransitionStyle(QDTransitionStyle style);

    // The one routine of every push and pop (see above); the block may be empty.
    void transitionFromViewControllerToViewControllerWithTransitionStyleCompletionBlock(
        const std::shared_ptr<UIViewController>& fromViewController,
        const std::shared_ptr<UIViewController>& toViewController, QDTransitionStyle style,
        std::function<void()> completionBlock);

    // ---- chrome
    // Made on first use: "bundle://feedback_quit.png", backAction on touch-up-inside.
    std::shared_ptr<UIButton> backButton();
    // The shown controller is a container with a modal panel on its dimming mask.
    bool visibleControllerShowsModalPanel() const;
    // The button exists and is not hidden.
    bool isBackButtonVisible() const;
    // Hides or shows the button when it exists.
    void setIsBackButtonVisible(bool visible);
    // Shows the button (adding it to the view the first time) from two controllers on,
    // hides it below, then lays it out.
    void refreshBackButton();
    // Places it at (QDCornerButtons::xForContainer, view height - 75).
    void layoutBackButton();
    // Pops when the stack holds more than one controller (the button and the swipe).
    void backAction();
    // The container view that holds the shown controller's view.
    const std::shared_ptr<UIView>& containerView() const { return containerView_; }
    // The right swipe that goes back; the top controller's view carries it, unless that is the root.
    const std::shared_ptr<UISwipeGestureRecognizer>& popGestureRecognizer() const { return popGestureRecognizer_; }

    QDNavigationControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<QDNavigationControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // ---- container protocol
    void addSubcontrollerWithTransitionStyle(const std::shared_ptr<UIViewController>& controller,
                                             QDTransitionStyle style) override;
    void removeSubcontrollerWithTransitionStyle(const std::shared_ptr<UIViewController>& controller,
                                                QDTransitionStyle style) override;

    // ---- controller
    void viewDidUnload() override;
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const override;
    void willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) override;
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;

    // ---- the swipe's delegate
    bool gestureRecognizerShouldReceiveTouch(UIGestureRecognizer* recognizer, UITouch* touch) override;

protected:
    // What initWithRootViewController does after making the object; a subclass's
    // factory calls it on its own object.
    void setUpWithRootViewController(const std::shared_ptr<UIViewController>& rootViewController);

private:
    void keyboardWillShow(const std::shared_ptr<NSNotification>& notification);
    void keyboardWillHide(const std::shared_ptr<NSNotification>& notification);
    void moveBackButtonToYWithKeyboard(double y, const std::shared_ptr<NSNotification>& notification);
    void observeKeyboard();
    void stopObservingKeyboard();
    // Whether the controller's view may carry the swipe (it is not the root).
    bool carriesSwipe(const std::shared_ptr<UIViewController>& controller) const;
    ptrdiff_t indexOfViewController(const std::shared_ptr<UIViewController>& controller) const;

    ViewControllers viewControllers_;
    std::vector<QDTransitionStyle> pushedTransitionStyles_;
    std::shared_ptr<UIViewController> visibleViewController_;
    std::shared_ptr<UIView> containerView_;
    std::shared_ptr<UIButton> backButton_;
    WeakDelegate<QDNavigationControllerDelegate> delegate_;
    bool isAnimating_ = false;
    // The keyboard lifted the back button; its will-hide takes it down again.
    bool backButtonLiftedByKeyboard_ = false;
    std::shared_ptr<UISwipeGestureRecognizer> popGestureRecognizer_;
    std::shared_ptr<NSObject> keyboardWillShowObserver_, keyboardWillHideObserver_;
};
