// A split view whose master is a 92-point column of icons (QDIconTableViewController),
// shown in both orientations, and whose detail is an extra side panel container
// (QDExtraViewContainerController) around the screen's content. Tapping an icon asks
// controllerForObjectAtIndexPath for a panel, which unfolds 305 points wide at the left
// edge of the detail (see QDIconTableViewController). The item search, shop and item
// detail screens derive from it: they override the two getters to build the column
// with their icons and the container around their content, and answer the panels.
//
//   class ShopScreen : public QDIconSplitViewController {
//       std::shared_ptr<QDIconTableViewController> iconMasterController() override {
//           if (!iconMasterController_) iconMasterController_ = QDIconTableViewController::initWithItems(icons());
//           return iconMasterController_;
//       }
//       ...
//   };
//   auto screen = QDIconSplitViewController::init<ShopScreen>();
//
// init makes the object (passing its arguments to T's constructor) and then runs
// setUpIconSplitView, which reaches the column and the container through the
// (overridable) getters; a subclass with a factory of its own calls setUpIconSplitView
// once its object exists. The destructor dismisses a shown
// panel at once and clears the container's delegate.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "Libraries/QDUI/Controllers/QDIconTableViewController.h"
#include "Libraries/QDUI/Controllers/QDSplitViewController.h"

class QDExtraViewContainerController;

class QDIconSplitViewController : public QDSplitViewController, public QDIconTableDelegate {
    QD_CLASS(QDIconSplitViewController, QDSplitViewController)
public:
    static constexpr float kIconColumnWidth = 92;

    // Fields only; use init.
    QDIconSplitViewController();
    ~QDIconSplitViewController() override;

    // A new screen of the class T (made with the arguments), set up.
    template <class T = QDIconSplitViewController, class... Args>
    static std::shared_ptr<T> init(Args&&... args) {
        static_assert(std::is_base_of_v<QDIconSplitViewController, T>);
        auto screen = std::make_shared<T>(std::forward<Args>(args)...);
        static_cast<QDIconSplitViewController&>(*screen).setUpIconSplitView();
        return screen;
    }

    // Made on first use: a plain column (no icons) and a plain container (no content).
    virtual std::shared_ptr<QDIconTableViewController> iconMasterController();
    virtual std::shared_ptr<QDExtraViewContainerController> iconDetailController();

    // No panel.
    std::shared_ptr<UIViewController> controllerForObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                                                     const NSIndexPath& indexPath) override;

protected:
    // The column 92 points wide in both orientations; the split view is the column's
    // icon delegate, the column the container's delegate; column and container become
    // master and detail.
    void setUpIconSplitView();

    std::shared_ptr<QDIconTableViewController> iconMasterController_;
    std::shared_ptr<QDExtraViewContainerController> iconDetailController_;
};
