/*
 * Adds tracking and a back action to the shared icon column. On a selection, when the icon
 * delegate is the item split page, the tapped row is compared with that page's shop-info, hollo
 * and go-to-shop indices, and the matching click name is recorded on the page. The base then
 * handles the tap in every case.
 */
#include "QDItemDetailIconTableViewController.h"

#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDTransitionAnimations.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDNavigationController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailSplitViewController.h"

// Makes backButtonClicked: reachable by selector name, so a button can target it.
QD_REGISTER_CLASS(QDItemDetailIconTableViewController, b) {
    b.selector("backButtonClicked:", &QDItemDetailIconTableViewController::backButtonClicked);
}

void QDItemDetailIconTableViewController::didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                                                     const NSIndexPath& indexPath) {
    // Any other delegate gets no tracking but still reaches the base handler below.
    if (auto* page = dynamic_cast<QDXItemDetailSplitViewController*>(iconDelegate())) {
        const int row = int(indexPath.row());
        const char* name = row == page->shopInfoIconIndex() ? kShopInfoClickName
                           : row == page->holloIconIndex()  ? kHolloClickName
                           : row == page->gotoShopIconIndex() ? kGotoShopClickName
                                                              : nullptr;
        // A row that matches none of the three indices records nothing.
        if (name) QDXPage::ctrlClickedOnPage(name, Value(page->self()));
    }
    QDIconTableViewController::didSelectObjectAtIndexPath(object, indexPath);
}

void QDItemDetailIconTableViewController::backButtonClicked(const std::shared_ptr<NSObject>&) {
    if (auto stack = UIViewControllerQDNavigationController::qdNavigationController(*this))
        stack->popViewControllerWithTransitionStyle(QDTransitionStyleSlideRight);
}
