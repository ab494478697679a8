// The icon column of the icon split screens (QDIconSplitViewController): a table of
// icon items, 72 points a row, that does not scroll. Tapping an animatable icon asks
// the icon delegate for a panel and unfolds it 305 points wide at the left edge of the
// split view's detail, an extra side panel container (modal, style 3); the icon moves
// 8 points right (QDIconTableViewCell::animateForPush) and becomes preSelectedCell.
// Tapping another icon replaces the panel (the container cross-fades); tapping the
// selected icon again, or the content the panel pushed aside, folds it away and the
// icon goes back (the column is the container's delegate and hears will-dismiss). An
// icon that is not animatable only goes to performActionForObjectAtIndexPath.
//
// Taps are taken only while canSelectIcon: from a tap that starts a presentation or a
// dismissal until its end, and between the container's will- and did- messages, they
// are ignored.
//
// A plain column has no data source and takes no taps; initWithItems makes a working one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Libraries/QDUI/Controllers/QDExtraViewContainerController.h"
#include "Libraries/QDUI/Controllers/QDTableViewController.h"
#include "Platform/UIKit/WeakDelegate.h"

class QDIconTableViewCell;
class QDListDataSource;

// Both optional.
class QDIconTableDelegate {
public:
    virtual ~QDIconTableDelegate() = default;
    // The panel of a tapped icon, or nil for none.
    virtual std::shared_ptr<UIViewController> controllerForObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                                                             const NSIndexPath& indexPath) {
        return nullptr;
    }
    // Every tap the column takes, before the panel is asked for.
    virtual void performActionForObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                                   const NSIndexPath& indexPath) {}
};

class QDIconTableViewController : public QDTableViewController, public QDExtraViewContainerControllerDelegate {
    QD_CLASS(QDIconTableViewController, QDTableViewController)
public:
    using Items = std::vector<std::shared_ptr<NSObject>>;

    static constexpr double kTableTop = 10;
    static constexpr float kPanelWidth = 305;

    // init: no data source, taps not taken.
    QDIconTableViewController();
    // initWithItems: a QDListDataSource over the items, taps taken.
    explicit QDIconTableViewController(Items items);
    static std::shared_ptr<QDIconTableViewController> initWithItems(Items items) {
        return std::make_shared<QDIconTableViewController>(std::move(items));
    }

    const std::shared_ptr<QDListDataSource>& iconDataSource() const { return iconDataSource_; }
    // The icon whose panel is shown.
    const std::shared_ptr<QDIconTableViewCell>& preSelectedCell() const { return preSelectedCell_; }
    void setPreSelectedCell(std::shared_ptr<QDIconTableViewCell> cell) { preSelectedCell_ = std::move(cell); }
    bool canSelectIcon() const { return canSelectIcon_; }
    void setCanSelectIcon(bool canSelect) { canSelectIcon_ = canSelect; }
    QDIconTableDelegate* iconDelegate() const { return iconDelegate_.get(); }
    void setIconDelegate(WeakDelegate<QDIconTableDelegate> delegate) { iconDelegate_ = std::move(delegate); }

    // The data source takes a copy of the list; the table is refreshed.
    void setItems(const Items& items);
    // Replaces the item at the index when the index is inside the list and the item is
    // not nil; the table is refreshed either way.
    void updateIconItemWithIndexNewItem(uint32_t index, const std::shared_ptr<NSObject>& item);

    // Shows a panel that no tap asked for (a chat a helper opened) for the icon at the
    // row, as a tap would: the row's cell turns, the column takes no taps until the
    // panel is in place, and the row becomes the selected icon. Nothing without a
    // side panel container around the column.
    void presentPanelForIconAtRow(const std::shared_ptr<UIViewController>& panel, int64_t row);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath& indexPath) override;

    void extraViewContainerControllerWillPresentViewController(
        QDExtraViewContainerController* container, const std::shared_ptr<UIViewController>& viewController) override;
    void extraViewContainerControllerDidPresentViewController(
        QDExtraViewContainerController* container, const std::shared_ptr<UIViewController>& viewController) override;
    void extraViewContainerControllerWillDismissViewController(
        QDExtraViewContainerController* container, const std::shared_ptr<UIViewController>& viewController) override;
    void extraViewContainerControllerDidDismissViewController(
        QDExtraViewContainerController* container, const std::shared_ptr<UIViewController>& viewController) override;

private:
    // The detail of the split view around the column, when it is a side panel container.
    std::shared_ptr<QDExtraViewContainerController> panelContainer() const;
    // A completion that takes taps again (the column held weakly).
    QDExtraViewContainerController::Completion allowSelectionWhenDone();

    std::shared_ptr<QDListDataSource> iconDataSource_;
    std::shared_ptr<QDIconTableViewCell> preSelectedCell_;
    bool canSelectIcon_ = false;
    WeakDelegate<QDIconTableDelegate> iconDelegate_;
};
