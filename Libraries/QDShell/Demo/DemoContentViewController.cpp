/*
 * Builds a white page with a red back button and pops its navigation controller when that button
 * is tapped.
 */
#include "DemoContentViewController.h"

#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDNavigationController.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Libraries/QDShell/Demo/DemoApplicationFrameView.h"

// Registering "back:" under that name lets the button's target-action string, set in loadView,
// reach back().
QD_REGISTER_CLASS(DemoContentViewController, b) { b.selector("back:", &DemoContentViewController::back); }

void DemoContentViewController::loadView() {
    auto root = demoApplicationFrameView();
    root->setBackgroundColor(UIColor::whiteColor());
    setView(root);
    backButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    backButton_->setTitleForState("返回", UIControlStateNormal);
    backButton_->setBackgroundColor(UIColor::redColor());
    backButton_->sizeToFit();
    // With a flexible width and bottom margin, the button keeps to the top edge as the view
    // resizes.
    backButton_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleBottomMargin);
    backButton_->addTargetActionForControlEvents(this, "back:", UIControlEventTouchUpInside);
    root->addSubview(backButton_);
}

void DemoContentViewController::back(const std::shared_ptr<NSObject>&) {
    // Outside a QD navigation controller the tap does nothing.
    if (auto navigation = UIViewControllerQDNavigationController::qdNavigationController(*this))
        navigation->popViewControllerWithTransitionStyle(kBackTransitionStyle);
}
