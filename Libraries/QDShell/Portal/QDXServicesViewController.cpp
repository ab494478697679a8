/*
 * Services pages in which any row tap builds a new services page for the featured categories
 * address and pushes it with a fade onto the detail of a split screen. That split screen is looked
 * for two containers up from this page, and the push happens only when its detail is a navigation
 * stack. If any step finds nothing or a controller of another kind, nothing is pushed, but the row
 * is still deselected.
 */
#include "Libraries/QDShell/Portal/QDXServicesViewController.h"

#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDSplitViewController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDSplitViewController.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/TableFramework/Controllers/UIViewControllerAdditions.h"

// initWithPageURL: is registered as the initializer, so the page can be made by name with a page
// URL.
QD_REGISTER_CLASS(QDXServicesViewController, b) {
    b.initializer("initWithPageURL:", &QDXServicesViewController::initWithPageURL);
}

std::shared_ptr<QDXServicesViewController> QDXServicesViewController::initWithPageURL(const std::string& pageURL) {
    auto controller = std::make_shared<QDXServicesViewController>();
    controller->initializeWithPageURL(pageURL);
    return controller;
}

std::string QDXServicesViewController::featuredCategoriesURL() {
    return Configuration::stringForKeyPath(kMainWebBaseURLKey) + kFeaturedCategoriesPath;
}

std::shared_ptr<QDSplitViewController> QDXServicesViewController::hdSplitViewController() {
    return UIViewControllerQDSplitViewController::qdSplitViewController(*this);
}

void QDXServicesViewController::tableViewDidSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) {
    // The tapped indexPath plays no part in choosing the page: every row leads to the same
    // featured categories address.
    auto page = initWithPageURL(featuredCategoriesURL());
    auto container = UIViewControllerAdditions::superController(*this);
    // A null container at either step leaves split and detail null, which skips the push.
    auto outer = container ? UIViewControllerAdditions::superController(*container) : nullptr;
    auto split = std::dynamic_pointer_cast<QDSplitViewController>(outer);
    auto detail = split ? std::dynamic_pointer_cast<QDNavigationController>(split->detailViewController()) : nullptr;
    if (detail) detail->pushViewControllerWithTransitionStyle(page, QDTransitionStyleFade);
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
}
