/*
 * Shows the selected child controller's view in a transition view above a tab bar, both created in
 * loadView. controllers_ and selectedIndex_ can change before the view loads. Once tabBar_ exists,
 * showItems mirrors the list into the bar, and showSelected swaps the previous view for the
 * current one. Appearance calls are sent only while the view is in a window, because automatic
 * forwarding is off. Bar taps come back through tabBarDidSelectItem, which consults the delegate
 * before selecting.
 */
#include "Platform/UIKit/UITabBarController.h"

#include <algorithm>

#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITabBarItem.h"
#include "Platform/UIKit/UITransitionView.h"

QD_REGISTER_CLASS(UITabBarController, b) {
    b.property("selectedIndex", &UITabBarController::selectedIndex, &UITabBarController::setSelectedIndex);
}

// viewIfLoaded does not load the view; on screen means loaded and in a window.
bool UITabBarController::isOnScreen() const { return viewIfLoaded() && viewIfLoaded()->window(); }

void UITabBarController::loadView() {
    CGRect frame = UIScreen::mainScreen()->applicationFrame();
    auto v = std::make_shared<UIView>(frame);
    v->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    CGFloat w = frame.size.width, h = frame.size.height;
    // The transition view takes the height above the bar; the bar's flexible top margin keeps it
    // at the bottom as the height changes.
    transitionView_ = std::make_shared<UITransitionView>(CGRectMake(0, 0, w, h - UITabBar::kHeight));
    transitionView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    v->addSubview(transitionView_);
    tabBar_ = std::make_shared<UITabBar>(CGRectMake(0, h - UITabBar::kHeight, w, UITabBar::kHeight));
    tabBar_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
    tabBar_->setDelegate(this);
    v->addSubview(tabBar_);
    setView(v);
    // Shows controllers set before the view was loaded; no previous view is shown yet, hence
    // nullptr.
    showItems();
    showSelected(nullptr);
}

void UITabBarController::showItems() {
    std::vector<std::shared_ptr<UITabBarItem>> items;
    for (auto& c : controllers_) items.push_back(c->tabBarItem());
    tabBar_->setItems(items);
}

void UITabBarController::takeOutView(UIViewController& controller, bool tell) {
    if (tell) controller.beginAppearanceTransition(false, false);
    // Only a view inside the transition view is removed; an unloaded view is skipped, but the
    // appearance calls still bracket it when told.
    if (auto v = controller.viewIfLoaded(); v && v->superviewPointer() == transitionView_.get()) v->removeFromSuperview();
    if (tell) controller.endAppearanceTransition();
}

std::shared_ptr<UITabBar> UITabBarController::tabBar() {
    // Called for its loading, which makes loadView create the bar and transition view.
    view();
    return tabBar_;
}

std::shared_ptr<UITransitionView> UITabBarController::transitionView() {
    view();
    return transitionView_;
}

void UITabBarController::setViewControllersAnimated(std::vector<std::shared_ptr<UIViewController>> controllers, bool) {
    // Taken before the list changes, so selection can follow this controller.
    auto previous = selectedViewController();
    for (auto& c : controllers_)
        if (std::find(controllers.begin(), controllers.end(), c) == controllers.end()) {
            // Only the controller whose view was shown gets disappearance calls, and only when on
            // screen.
            takeOutView(*c, c == previous && isOnScreen());
            c->removeFromParentViewController();
        }
    controllers_.clear();
    for (auto& c : controllers)
        if (c && std::find(controllers_.begin(), controllers_.end(), c) == controllers_.end()) controllers_.push_back(c);
    for (auto& c : controllers_) addChildViewController(c);
    // Empty is handled first, so the clamp always has 0 <= size - 1. A surviving previous
    // selection keeps its controller; otherwise index 4 with 3 controllers becomes 2, and
    // kNoSelection becomes 0.
    if (controllers_.empty()) selectedIndex_ = kNoSelection;
    else if (auto it = std::find(controllers_.begin(), controllers_.end(), previous); previous && it != controllers_.end())
        selectedIndex_ = int64_t(it - controllers_.begin());
    else selectedIndex_ = std::clamp<int64_t>(selectedIndex_, 0, int64_t(controllers_.size()) - 1);
    // Before the view loads, only the list and index change; loadView shows them later.
    if (tabBar_) {
        showItems();
        showSelected(previous);
    }
}

std::shared_ptr<UIViewController> UITabBarController::selectedViewController() const {
    // Out-of-range indexes, kNoSelection included, answer null.
    if (selectedIndex_ < 0 || selectedIndex_ >= int64_t(controllers_.size())) return nullptr;
    return controllers_[size_t(selectedIndex_)];
}

void UITabBarController::setSelectedViewController(const std::shared_ptr<UIViewController>& controller) {
    auto it = std::find(controllers_.begin(), controllers_.end(), controller);
    // A controller outside the list is ignored.
    if (it != controllers_.end()) setSelectedIndex(int64_t(it - controllers_.begin()));
}

void UITabBarController::setSelectedIndex(int64_t index) {
    // Repeating the current index does nothing, so no appearance calls repeat.
    if (index < 0 || index >= int64_t(controllers_.size()) || index == selectedIndex_) return;
    auto previous = selectedViewController();
    selectedIndex_ = index;
    // With no bar yet, only the index is stored.
    if (tabBar_) showSelected(previous);
}

void UITabBarController::showSelected(const std::shared_ptr<UIViewController>& previous) {
    auto current = selectedViewController();
    // The bar is updated even when the view needs no change.
    if (tabBar_) tabBar_->setSelectedItem(current ? current->tabBarItem() : nullptr);
    if (!transitionView_) return;
    bool currentShown = current && current->viewIfLoaded() &&
                        current->viewIfLoaded()->superviewPointer() == transitionView_.get();
    // Nothing to swap when the same controller's view is already in place, as when
    // setViewControllers keeps the selection.
    if (current == previous && currentShown) return;
    bool onScreen = isOnScreen();
    // The previous view leaves before the new one is added; its calls are sent only when on
    // screen.
    if (previous && previous != current) takeOutView(*previous, onScreen);
    if (!current) return;
    if (onScreen) current->beginAppearanceTransition(true, false);
    // view() loads the current view if needed, between the appearance calls.
    auto v = current->view();
    // Fills the transition view and follows its resizing.
    v->setFrame(transitionView_->bounds());
    v->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    transitionView_->addSubview(v);
    if (onScreen) current->endAppearanceTransition();
}

void UITabBarController::tabBarDidSelectItem(UITabBar*, UITabBarItem* item) {
    // Keeps the controller alive through the delegate calls.
    auto keep = weak_from_this().lock();
    auto it = std::find_if(controllers_.begin(), controllers_.end(),
                           [item](auto& c) { return c->tabBarItem().get() == item; });
    if (it == controllers_.end()) return;
    auto controller = *it;
    // UITabBar has already selected the tapped item before calling here, so a veto must set the
    // bar back.
    if (auto* d = delegate_.get(); d && !d->tabBarControllerShouldSelectViewController(this, controller.get())) {
        // The bar goes back to the tab that stays selected.
        if (auto current = selectedViewController()) tabBar_->setSelectedItem(current->tabBarItem());
        return;
    }
    // A tap on the selected tab pops a navigation controller to its root; other controllers are
    // left as they are.
    if (controller == selectedViewController()) {
        if (auto nav = std::dynamic_pointer_cast<UINavigationController>(controller)) nav->popToRootViewControllerAnimated(true);
    } else {
        setSelectedIndex(int64_t(it - controllers_.begin()));
    }
    // Sent after either case, including the re-tap of the selected tab.
    if (auto* d = delegate_.get()) d->tabBarControllerDidSelectViewController(this, controller.get());
}

void UITabBarController::viewWillAppear(bool animated) {
    // With automatic forwarding off, only the selected child gets these calls, passed on by hand.
    if (auto c = selectedViewController()) c->beginAppearanceTransition(true, animated);
}
void UITabBarController::viewDidAppear(bool) {
    if (auto c = selectedViewController()) c->endAppearanceTransition();
}
void UITabBarController::viewWillDisappear(bool animated) {
    if (auto c = selectedViewController()) c->beginAppearanceTransition(false, animated);
}
void UITabBarController::viewDidDisappear(bool) {
    if (auto c = selectedViewController()) c->endAppearanceTransition();
}

bool UITabBarController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation o) const {
    // Without controllers the base class decides; otherwise every controller must agree.
    if (controllers_.empty()) return UIViewController::shouldAutorotateToInterfaceOrientation(o);
    return std::all_of(controllers_.begin(), controllers_.end(),
                       [o](auto& c) { return c->shouldAutorotateToInterfaceOrientation(o); });
}

void UITabBarController::willRotateToInterfaceOrientationDuration(UIInterfaceOrientation o, double d) {
    // Rotation calls go to the selected controller alone.
    if (auto c = selectedViewController()) c->sendWillRotate(o, d);
}
void UITabBarController::willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation o, double d) {
    if (auto c = selectedViewController()) c->sendWillAnimateRotation(o, d);
}
void UITabBarController::didRotateFromInterfaceOrientation(UIInterfaceOrientation from) {
    if (auto c = selectedViewController()) c->sendDidRotate(from);
}
