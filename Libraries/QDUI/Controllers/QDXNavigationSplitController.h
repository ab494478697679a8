// An account area: a navigation stack whose root is a split view (256-point master in
// landscape, QDSplitViewController's defaults). The master is a titled list of rows
// (QDXNavigationSplitMasterController); choosing row i shows the detail controller made
// by generator i, made once and kept for the life of the area, so a detail keeps its
// own state while other rows are shown.
//
//   auto area = QDXNavigationSplitController::init();
//   area->setMasterCellItems({QDXMyQuendaListItem::itemWithImageHighlightedImageTitleBadgeNotificationName(
//       image, highlighted, "等待付款", "waittobuy_notification_QDNotificationCountView"), ...});
//   area->setMasterTitle("交易管理");  // after the items: the list exists from then on
//   area->setControllerGenerators({NSBlock::blockWithFunction([] { return makeTradeList(); }), ...});
//
// Generators are blocks taking nothing and answering a controller; they compare by
// identity. A row without a generator (or whose generator answers no controller)
// changes nothing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDXNavigationSplitMasterController.h"

class NSBlock;
class QDSplitViewController;
class QDXMyQuendaListItem;

class QDXNavigationSplitController : public QDNavigationController, public QDXNavigationSplitMasterControllerDelegate {
    QD_CLASS(QDXNavigationSplitController, QDNavigationController)
public:
    using ControllerGenerators = std::vector<std::shared_ptr<NSBlock>>;

    // Fields only; use init.
    QDXNavigationSplitController();
    ~QDXNavigationSplitController() override;
    // A new area of the class T (made with the arguments): the stack around a new split
    // view, with an empty detail cache.
    template <class T = QDXNavigationSplitController, class... Args>
    static std::shared_ptr<T> init(Args&&... args) {
        static_assert(std::is_base_of_v<QDXNavigationSplitController, T>);
        auto area = std::make_shared<T>(std::forward<Args>(args)...);
        static_cast<QDXNavigationSplitController&>(*area).setUpNavigationSplit();
        return area;
    }

    const std::shared_ptr<QDSplitViewController>& spliteViewController() const { return spliteViewController_; }
    // Nil until the first setMasterCellItems.
    const std::shared_ptr<QDXNavigationSplitMasterController>& masterController() const { return masterController_; }

    // The first call makes the list and installs it as the split view's master.
    void setMasterCellItems(std::vector<std::shared_ptr<QDXMyQuendaListItem>> items);
    std::vector<std::shared_ptr<QDXMyQuendaListItem>> masterCellItems() const;
    // Nothing before the list exists.
    void setMasterTitle(std::string title);

    const ControllerGenerators& controllerGenerators() const { return controllerGenerators_; }
    // Keeps the list when it is another one (block by block), then chooses row 0 in any case.
    void setControllerGenerators(ControllerGenerators generators);

    void selectMasterItemAtIndexPath(const NSIndexPath& indexPath);
    // The row's detail controller: kept, or made by its generator and kept; nil without one.
    std::shared_ptr<UIViewController> detailControllerAtIndexPath(const NSIndexPath& indexPath);

    // The row's detail becomes the split view's detail (no transition).
    void didSelectMasterAtIndex(const NSIndexPath& indexPath) override;

protected:
    // What init does after making the object.
    void setUpNavigationSplit();

private:
    std::shared_ptr<QDSplitViewController> spliteViewController_;
    std::shared_ptr<QDXNavigationSplitMasterController> masterController_;
    std::map<NSIndexPath, std::shared_ptr<UIViewController>> detailControllers_;
    ControllerGenerators controllerGenerators_;
};
