/*
 * Lays out a two-pane split screen and opens URLs into each pane's navigation stack; because
 * automatic forwarding is turned off, the split passes every appearance call on to both stacks
 * itself.
 */
#include "SplitViewController.h"

QD_IMPLEMENT_CLASS(SplitViewController)

std::shared_ptr<UIViewController> URLMapNavigator::openURL(const std::string& url) {
    // The map makes the controller; when it answers none, nothing is shown and nil is returned.
    auto controller = map_.viewControllerForURL(url);
    if (!controller) return nullptr;
    // An empty stack gets the controller as its root, and a non-empty one has it pushed; neither
    // is animated.
    if (navigationController_->viewControllers().empty())
        navigationController_->setViewControllersAnimated({controller}, false);
    else
        navigationController_->pushViewControllerAnimated(controller, false);
    return controller;
}

void SplitViewController::loadView() {
    UIViewController::loadView();
    auto root = view();
    const CGRect bounds = root->bounds();
    auto leftView = left_.navigationController()->view();
    // The left pane is kMasterWidth wide at full height and grows only in height, so its width
    // stays fixed.
    leftView->setFrame(CGRectMake(0, 0, kMasterWidth, bounds.size.height));
    leftView->setAutoresizingMask(UIViewAutoresizingFlexibleHeight | UIViewAutoresizingFlexibleRightMargin);
    auto rightView = right_.navigationController()->view();
    // The right pane starts where the left one ends and takes the rest of the width, so bounds
    // 1024 wide give it 704, and it absorbs any change in width.
    rightView->setFrame(CGRectMake(kMasterWidth, 0, bounds.size.width - kMasterWidth, bounds.size.height));
    rightView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    for (auto* side : {&left_, &right_}) {
        addChildViewController(side->navigationController());
        root->addSubview(side->navigationController()->view());
    }
}

void SplitViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    for (auto* side : {&left_, &right_}) side->navigationController()->viewWillAppear(animated);
}

void SplitViewController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    for (auto* side : {&left_, &right_}) side->navigationController()->viewDidAppear(animated);
}

void SplitViewController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    for (auto* side : {&left_, &right_}) side->navigationController()->viewWillDisappear(animated);
}

void SplitViewController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    for (auto* side : {&left_, &right_}) side->navigationController()->viewDidDisappear(animated);
}
