/*
 * Runs the icon column: taps on icon items turn into presenting, replacing or dismissing a side
 * panel in the split view's detail container, with the tapped cell animated in or out.
 * canSelectIcon_ gates taps while a transition runs; it is cleared when one starts and set again
 * by the completion from allowSelectionWhenDone or by the container's did- messages.
 * preSelectedCell_ holds the icon whose panel is shown and is cleared by the will-dismiss message.
 */
#include "Libraries/QDUI/Controllers/QDIconTableViewController.h"

#include "Libraries/QDUI/Controllers/QDListDataSource.h"
#include "Libraries/QDUI/Controllers/QDSplitViewController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDSplitViewController.h"
#include "Libraries/QDUI/Views/QDIconTableItem.h"
#include "Libraries/QDUI/Views/QDIconTableViewCell.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"

QD_IMPLEMENT_CLASS(QDIconTableViewController)

QDIconTableViewController::QDIconTableViewController() : QDTableViewController(UITableViewStylePlain) {}

QDIconTableViewController::QDIconTableViewController(Items items)
    : QDTableViewController(UITableViewStylePlain),
      iconDataSource_(std::make_shared<QDListDataSource>(std::move(items))),
      canSelectIcon_(true) {}

void QDIconTableViewController::setItems(const Items& items) {
    // Without a data source the list is dropped, but the table is still refreshed.
    if (iconDataSource_) iconDataSource_->setItems(items);
    refresh();
}

void QDIconTableViewController::updateIconItemWithIndexNewItem(uint32_t index, const std::shared_ptr<NSObject>& item) {
    if (iconDataSource_) {
        // A copy is edited and set back even when nothing changed; index 3 on a three-item list
        // leaves the list as it was.
        Items items = iconDataSource_->items();
        if (index < items.size() && item) items[index] = item;
        iconDataSource_->setItems(std::move(items));
    }
    refresh();
}

void QDIconTableViewController::viewDidLoad() {
    QDTableViewController::viewDidLoad();
    setVariableHeightRows(true);
    auto table = tableView();
    const CGRect bounds = view()->bounds();
    // The table starts kTableTop points down and fills the rest: in a 92 by 700 view its frame is
    // (0, 10, 92, 690).
    table->setFrame(CGRectMake(0, kTableTop, bounds.size.width, bounds.size.height - kTableTop));
    table->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleBottomMargin);
    table->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    table->setBackgroundColor(QDXStyleSheet::globalColor("backgroundColor"));
    table->setScrollEnabled(false);
}

void QDIconTableViewController::viewWillAppear(bool animated) {
    QDTableViewController::viewWillAppear(animated);
    // Attached on every appearance; for a plain column this sets a nil data source.
    setDataSource(iconDataSource_);
}

std::shared_ptr<QDExtraViewContainerController> QDIconTableViewController::panelContainer() const {
    auto split = UIViewControllerQDSplitViewController::qdSplitViewController(*this);
    // Nil when there is no split view or its detail is some other kind of controller.
    return split ? std::dynamic_pointer_cast<QDExtraViewContainerController>(split->detailViewController()) : nullptr;
}

void QDIconTableViewController::presentPanelForIconAtRow(const std::shared_ptr<UIViewController>& panel, int64_t row) {
    // A nil panel stops here before the container is looked up, so nothing animates.
    auto container = panel ? panelContainer() : nullptr;
    if (!container) return;
    // Without a loaded view no cell is looked up: the panel is still presented, but no icon moves
    // and preSelectedCell_ becomes nil.
    auto cell = isViewLoaded() ? std::dynamic_pointer_cast<QDIconTableViewCell>(tableView()->cellForRowAtIndexPath(
                                     NSIndexPath::indexPathForRowInSection(row, 0)))
                               : nullptr;
    if (cell) cell->animateForPush();
    canSelectIcon_ = false;
    // The old mark is undone only when it is a different cell from the one just pushed.
    if (preSelectedCell_ && preSelectedCell_ != cell) preSelectedCell_->animateForPop();
    container->presentExtraViewControllerAtPositionWithDistanceModalAnimationStyleCompletion(
        panel, QDExtraViewPositionLeft, kPanelWidth, true, QDExtraViewAnimationStyleUnfold, allowSelectionWhenDone());
    preSelectedCell_ = cell;
}

QDExtraViewContainerController::Completion QDIconTableViewController::allowSelectionWhenDone() {
    // Holds the column weakly, so a pending completion neither keeps it alive nor touches it after
    // it is gone.
    return [weak = weakSelf<QDIconTableViewController>()](bool) {
        if (auto self = weak.lock()) self->canSelectIcon_ = true;
    };
}

void QDIconTableViewController::didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                                           const NSIndexPath& indexPath) {
    auto item = std::dynamic_pointer_cast<QDIconTableItem>(object);
    // Taps are dropped while a transition runs and for objects that are not icon items.
    if (!canSelectIcon_ || !item) return;
    // A strong reference kept for the rest of the call holds the column alive while delegate code
    // runs.
    auto keep = weakSelf<QDIconTableViewController>().lock();
    if (!item->animatable()) {
        if (auto* delegate = iconDelegate()) delegate->performActionForObjectAtIndexPath(object, indexPath);
        return;
    }
    auto cell = std::dynamic_pointer_cast<QDIconTableViewCell>(tableView()->cellForRowAtIndexPath(indexPath));
    // A different icon, or the first one, presents or replaces the panel; a tap on the marked icon
    // falls through to the dismissal below.
    if (cell != preSelectedCell_) {
        if (auto* delegate = iconDelegate()) delegate->performActionForObjectAtIndexPath(object, indexPath);
        auto* delegate = iconDelegate();
        // The delegate is read again after performActionForObjectAtIndexPath, so a delegate gone
        // by then yields no panel.
        auto panel = delegate ? delegate->controllerForObjectAtIndexPath(object, indexPath) : nullptr;
        // Without a container to show it in, the panel is not shown and the icon stays.
        auto container = panel ? panelContainer() : nullptr;
        if (!container) return;
        if (preSelectedCell_) preSelectedCell_->animateForPop();
        if (cell) cell->animateForPush();
        // The container ignores the panel it already shows and would never end that
        // presentation: then only the mark moves.
        if (panel != container->extraViewController()) {
            canSelectIcon_ = false;
            container->presentExtraViewControllerAtPositionWithDistanceModalAnimationStyleCompletion(
                panel, QDExtraViewPositionLeft, kPanelWidth, true, QDExtraViewAnimationStyleUnfold,
                allowSelectionWhenDone());
        }
        // Only now: a dismissal the presentation starts first deselects the old icon.
        preSelectedCell_ = cell;
        return;
    }
    // Tapping the marked icon folds the panel away; the will-dismiss message then un-marks it.
    auto container = panelContainer();
    if (!container) return;
    canSelectIcon_ = false;
    container->dismissExtraViewControllerAnimatedCompletion(true, allowSelectionWhenDone());
}

// The container's will- and did- messages bracket its presentations and dismissals, so taps are
// blocked between them even for ones the column did not start.
void QDIconTableViewController::extraViewContainerControllerWillPresentViewController(
    QDExtraViewContainerController*, const std::shared_ptr<UIViewController>&) {
    canSelectIcon_ = false;
}

void QDIconTableViewController::extraViewContainerControllerDidPresentViewController(
    QDExtraViewContainerController*, const std::shared_ptr<UIViewController>&) {
    canSelectIcon_ = true;
}

void QDIconTableViewController::extraViewContainerControllerWillDismissViewController(
    QDExtraViewContainerController*, const std::shared_ptr<UIViewController>&) {
    // With no marked icon this returns early and leaves canSelectIcon_ untouched.
    if (!preSelectedCell_) return;
    canSelectIcon_ = false;
    preSelectedCell_->animateForPop();
    preSelectedCell_.reset();
}

void QDIconTableViewController::extraViewContainerControllerDidDismissViewController(
    QDExtraViewContainerController*, const std::shared_ptr<UIViewController>&) {
    canSelectIcon_ = true;
}
