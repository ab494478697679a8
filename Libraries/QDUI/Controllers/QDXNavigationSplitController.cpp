/*
 * Builds an account area as a navigation stack around a split view. The master list is made lazily
 * by the first setMasterCellItems and takes this controller as its delegate. A selection in the
 * list calls didSelectMasterAtIndex, which fetches or builds the row's detail controller and
 * installs it as the split view's detail. Details are cached by index path: a generator that
 * answers a controller runs once for its row, while one that answers none is asked again on the
 * next selection.
 */
#include "Libraries/QDUI/Controllers/QDXNavigationSplitController.h"

#include "Libraries/QDUI/Controllers/QDSplitViewController.h"
#include "Libraries/QDUI/Views/QDXMyQuendaListItem.h"

QD_IMPLEMENT_CLASS(QDXNavigationSplitController)

QDXNavigationSplitController::QDXNavigationSplitController() = default;

QDXNavigationSplitController::~QDXNavigationSplitController() = default;

void QDXNavigationSplitController::setUpNavigationSplit() {
    spliteViewController_ = std::make_shared<QDSplitViewController>();
    // The split view becomes the stack's root; init calls this before returning, so it exists
    // before any items are set.
    setUpWithRootViewController(spliteViewController_);
}

void QDXNavigationSplitController::setMasterCellItems(std::vector<std::shared_ptr<QDXMyQuendaListItem>> items) {
    if (!masterController_) {
        masterController_ = std::make_shared<QDXNavigationSplitMasterController>();
        masterController_->setSplitMasterDelegate(this);
        // Without a split view the list is still made and filled, but it is never installed.
        if (spliteViewController_) spliteViewController_->setMasterViewController(masterController_);
    }
    masterController_->setCellItems(std::move(items));
}

std::vector<std::shared_ptr<QDXMyQuendaListItem>> QDXNavigationSplitController::masterCellItems() const {
    return masterController_ ? masterController_->cellItems() : std::vector<std::shared_ptr<QDXMyQuendaListItem>>{};
}

void QDXNavigationSplitController::setMasterTitle(std::string title) {
    if (masterController_) masterController_->setTableHeadTitle(std::move(title));
}

void QDXNavigationSplitController::setControllerGenerators(ControllerGenerators generators) {
    // An equal list (block identity, element by element) is not reassigned. Either way row 0 is
    // selected, which passes through the master to didSelectMasterAtIndex and builds or fetches
    // row 0's detail. Before the master exists the selection is dropped.
    if (generators != controllerGenerators_) controllerGenerators_ = std::move(generators);
    selectMasterItemAtIndexPath(NSIndexPath::indexPathForRowInSection(0, 0));
}

void QDXNavigationSplitController::selectMasterItemAtIndexPath(const NSIndexPath& indexPath) {
    if (masterController_) masterController_->selectItemAtIndexPath(indexPath);
}

std::shared_ptr<UIViewController> QDXNavigationSplitController::detailControllerAtIndexPath(const NSIndexPath& indexPath) {
    // A kept controller wins, so the generator list is read for a row only until it has produced
    // one.
    if (auto cached = detailControllers_.find(indexPath); cached != detailControllers_.end()) return cached->second;
    const int64_t row = indexPath.row();
    // Only the row is checked; the section is ignored here but is part of the cache key. Example:
    // three generators and row 3 give nil.
    if (row < 0 || row >= int64_t(controllerGenerators_.size())) return nullptr;
    const auto& generator = controllerGenerators_[size_t(row)];
    // A null block, or a result that is not a UIViewController, gives nil, and nil is not cached.
    auto controller = generator ? generator->invoke().objectAs<UIViewController>() : nullptr;
    if (controller) detailControllers_[indexPath] = controller;
    return controller;
}

void QDXNavigationSplitController::didSelectMasterAtIndex(const NSIndexPath& indexPath) {
    // Keeps the area alive until the detail has been installed.
    auto keep = weakSelf<QDXNavigationSplitController>().lock();
    auto detail = detailControllerAtIndexPath(indexPath);
    if (detail && spliteViewController_) spliteViewController_->setDetailViewController(detail);
}
