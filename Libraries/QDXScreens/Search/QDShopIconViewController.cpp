/*
 * Adds click recording to the shared icon column. Row taps and the back button both go through
 * recordClick. recordClick reports the control name to QDXPage together with the enclosing split
 * controller, or an empty value when there is none. After recording, back pops the nearest
 * navigation stack with a slide-right transition.
 */
#include "QDShopIconViewController.h"

#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDSplitViewController.h"
#include "Libraries/QDUI/Controllers/QDTransitionAnimations.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDSplitViewController.h"

QD_REGISTER_CLASS(QDShopIconViewController, b) {
    b.selector("backButtonClicked:", &QDShopIconViewController::backButtonClicked);
}

void QDShopIconViewController::recordClick(const char* control) {
    auto split = UIViewControllerQDSplitViewController::qdSplitViewController(*this);
    QDXPage::ctrlClickedOnPage(control, split ? Value(std::static_pointer_cast<NSObject>(split)) : Value());
}

void QDShopIconViewController::didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                                          const NSIndexPath& indexPath) {
    QDIconTableViewController::didSelectObjectAtIndexPath(object, indexPath);
    const int64_t row = indexPath.row();
    // Only the first four rows have click names; taps on other rows are still handled by the base
    // but not recorded.
    if (row >= 0 && row < int64_t(std::size(kIconClickNames))) recordClick(kIconClickNames[row]);
}

void QDShopIconViewController::backButtonClicked(const std::shared_ptr<NSObject>&) {
    recordClick(kBackClickName);
    // Without a navigation stack the click is recorded but nothing is popped.
    if (auto stack = UIViewControllerQDNavigationController::qdNavigationController(*this))
        stack->popViewControllerWithTransitionStyle(QDTransitionStyleSlideRight);
}
