/*
 * Builds the icon split screen: the getters make the column and container lazily,
 * setUpIconSplitView wires them as master, detail and delegates, and the destructor takes the
 * panel down.
 */
#include "Libraries/QDUI/Controllers/QDIconSplitViewController.h"

#include "Libraries/QDUI/Controllers/QDExtraViewContainerController.h"

QD_IMPLEMENT_CLASS(QDIconSplitViewController)

QDIconSplitViewController::QDIconSplitViewController() = default;

QDIconSplitViewController::~QDIconSplitViewController() {
    // A container the getter never made needs no teardown, and none is created here.
    if (!iconDetailController_) return;
    // The delegate is cleared first, so the column does not hear the immediate dismissal that
    // follows.
    iconDetailController_->setDelegate(nullptr);
    iconDetailController_->dismissExtraViewControllerAnimated(false);
}

void QDIconSplitViewController::setUpIconSplitView() {
    setSplitPosition(kIconColumnWidth);
    setShowMasterInPortrait(true);
    // Both are reached through the virtual getters, so a subclass's overrides supply the real
    // column and container; a nil from an override only skips the delegate wiring.
    auto column = iconMasterController();
    auto container = iconDetailController();
    if (column) column->setIconDelegate(this);
    if (container) container->setDelegate(column);
    setMasterViewController(column);
    setDetailViewController(container);
}

std::shared_ptr<QDIconTableViewController> QDIconSplitViewController::iconMasterController() {
    if (!iconMasterController_) iconMasterController_ = std::make_shared<QDIconTableViewController>();
    return iconMasterController_;
}

std::shared_ptr<QDExtraViewContainerController> QDIconSplitViewController::iconDetailController() {
    if (!iconDetailController_) iconDetailController_ = std::make_shared<QDExtraViewContainerController>();
    return iconDetailController_;
}

std::shared_ptr<UIViewController> QDIconSplitViewController::controllerForObjectAtIndexPath(
    const std::shared_ptr<NSObject>&, const NSIndexPath&) {
    return nullptr;
}
