/*
 * Shows the shop search list in a split screen. A one-icon column sits on the left. On the right
 * is a container around the shop list, whose extra panel is the category filter. The child
 * controllers are created lazily by their accessors, so initWithQueryUrl, setKeyword and the swipe
 * all go through the accessors, not the fields. A right swipe on the list's table acts like the
 * column's back button; it is added in viewDidLoad and removed in viewDidUnload.
 */
#include "QDShopListSplitViewController.h"

#include "Libraries/QDUI/Controllers/QDExtraViewContainerController.h"
#include "Libraries/QDUI/Views/QDIconTableItem.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UISwipeGestureRecognizer.h"
#include "Platform/UIKit/UITableView.h"
#include "QDXShopListIconViewController.h"
#include "QDXShopListViewController.h"
#include "QDXShopSearchCategoryViewController.h"

QD_REGISTER_CLASS(QDShopListSplitViewController, b) {
    b.initializer("init", &QDShopListSplitViewController::init);
    b.initializer("initWithQueryUrl:", &QDShopListSplitViewController::initWithQueryUrl);
    b.property("keyword", &QDShopListSplitViewController::keyword, &QDShopListSplitViewController::setKeyword);
    b.property("preContentViewController", &QDShopListSplitViewController::preContentViewController,
               &QDShopListSplitViewController::setPreContentViewController);
    b.selector("backAction:", &QDShopListSplitViewController::backAction);
}

std::shared_ptr<QDShopListSplitViewController> QDShopListSplitViewController::init() {
    return QDIconSplitViewController::init<QDShopListSplitViewController>();
}

std::shared_ptr<QDShopListSplitViewController> QDShopListSplitViewController::initWithQueryUrl(const std::string& url) {
    auto screen = init();
    // The list is created by its accessor here and configured from the URL after init has built
    // the screen.
    screen->shopListViewController()->configureFromQueryUrl(url);
    return screen;
}

const std::shared_ptr<QDXShopListViewController>& QDShopListSplitViewController::shopListViewController() {
    if (!shopListViewController_) shopListViewController_ = std::make_shared<QDXShopListViewController>(UITableViewStylePlain);
    return shopListViewController_;
}

std::shared_ptr<QDXShopListIconViewController> QDShopListSplitViewController::iconColumn() {
    return std::dynamic_pointer_cast<QDXShopListIconViewController>(iconMasterController());
}

std::shared_ptr<QDIconTableViewController> QDShopListSplitViewController::iconMasterController() {
    if (!iconMasterController_) {
        // The column's single item uses the category icon together with the loading image.
        QDIconTableViewController::Items icons{QDIconTableItem::itemWithIconImageLoadingImage(
            URLImageResponse::cachedImageForURL(kCategoryIconURL), URLImageResponse::cachedImageForURL(kLoadingIconURL))};
        iconMasterController_ = QDXShopListIconViewController::initWithItems(std::move(icons));
    }
    return iconMasterController_;
}

std::shared_ptr<QDExtraViewContainerController> QDShopListSplitViewController::iconDetailController() {
    // The container wraps the same list controller that shopListViewController returns, so both
    // work on one list.
    if (!iconDetailController_)
        iconDetailController_ = QDExtraViewContainerController::initWithMainViewController(shopListViewController());
    return iconDetailController_;
}

void QDShopListSplitViewController::setKeyword(const std::optional<std::string>& keyword) {
    keyword_ = keyword;
    shopListViewController()->setKeyword(keyword);
    // A new keyword also closes any open extra panel, with animation.
    iconDetailController()->dismissExtraViewControllerAnimated(true);
}

std::shared_ptr<UIViewController> QDShopListSplitViewController::preContentViewController() const {
    // Reads the field directly, so this returns nullptr before the column exists instead of
    // creating it; the setter goes through iconColumn and does create it.
    auto column = std::dynamic_pointer_cast<QDXShopListIconViewController>(iconMasterController_);
    return column ? column->preContentViewController() : nullptr;
}

void QDShopListSplitViewController::setPreContentViewController(const std::shared_ptr<UIViewController>& controller) {
    if (auto column = iconColumn()) column->setPreContentViewController(controller);
}

void QDShopListSplitViewController::backAction(const std::shared_ptr<NSObject>& sender) {
    // Does nothing when the column is not a QDXShopListIconViewController.
    if (auto column = iconColumn()) column->backButtonClicked(sender);
}

std::shared_ptr<UIViewController> QDShopListSplitViewController::controllerForObjectAtIndexPath(
    const std::shared_ptr<NSObject>&, const NSIndexPath&) {
    // Every selected icon opens a new category panel preset to the current search's query and
    // type, which reports filter choices to the list.
    auto list = shopListViewController();
    auto request = list->shopSearchModel()->searchRequest();
    auto panel = std::make_shared<QDXShopSearchCategoryViewController>(UITableViewStylePlain);
    panel->setKeyword(request->q());
    panel->setSelectedType(request->type());
    panel->setFilterDelegate(list);
    return panel;
}

void QDShopListSplitViewController::viewDidLoad() {
    QDIconSplitViewController::viewDidLoad();
    backSwipe_ = std::make_shared<UISwipeGestureRecognizer>();
    backSwipe_->setDirection(UISwipeGestureRecognizerDirectionRight);
    backSwipe_->setNumberOfTouchesRequired(1);
    backSwipe_->setDelegate(std::shared_ptr<UIGestureRecognizerDelegate>(self<QDShopListSplitViewController>()));
    // Captures the screen weakly so the closure does not keep it alive; once the screen is gone a
    // swipe does nothing.
    backSwipe_->addAction([weak = weakSelf<QDShopListSplitViewController>()](UIGestureRecognizer& swipe) {
        if (auto self = weak.lock()) self->backAction(nullptr);
    });
    shopListViewController()->tableView()->addGestureRecognizer(backSwipe_);
}

void QDShopListSplitViewController::viewDidUnload() {
    QDIconSplitViewController::viewDidUnload();
    // Removes the swipe from whatever view holds it before dropping it, so a later viewDidLoad
    // does not leave two recognizers on the table.
    if (backSwipe_)
        if (auto carrier = backSwipe_->view()) carrier->removeGestureRecognizer(backSwipe_);
    backSwipe_.reset();
}
