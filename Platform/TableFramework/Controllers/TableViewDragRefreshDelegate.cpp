/*
 * Adds pull-to-refresh to a variable-height table screen. A header sits above the table's content
 * and its status follows the drag; releasing far enough reloads the screen. As a delegate of the
 * screen's model, it keeps the header showing while a load runs and hides it again when the load
 * finishes, fails or is cancelled.
 */
#include "Platform/TableFramework/Controllers/TableViewDragRefreshDelegate.h"

#include "Platform/TableFramework/Controllers/TableViewController.h"
#include "Platform/TableFramework/Views/DragRefreshHeaderView.h"
#include "Platform/UIKit/UIColor.h"

QD_IMPLEMENT_CLASS(TableViewDragRefreshDelegate)

TableViewDragRefreshDelegate::TableViewDragRefreshDelegate(TableViewController* controller)
    : TableViewVarHeightDelegate(controller) {
    header_ = std::make_shared<DragRefreshHeaderView>();
    header_->setBackgroundColor(UIColor::clearColor());
}

TableViewDragRefreshDelegate::~TableViewDragRefreshDelegate() {
    // The model is held weakly; if it still exists, the delegate takes itself off the model's
    // delegate list.
    if (auto m = model_.lock()) m->removeDelegate(this);
    header_->removeFromSuperview();
}

std::shared_ptr<TableViewDragRefreshDelegate> TableViewDragRefreshDelegate::delegateWithController(TableViewController* controller) {
    auto d = std::make_shared<TableViewDragRefreshDelegate>(controller);
    if (controller) {
        auto m = controller->model();
        d->model_ = m;
        // The aliasing constructor shares ownership of d while pointing at its ModelDelegate base.
        m->addDelegate(std::shared_ptr<ModelDelegate>(d, static_cast<ModelDelegate*>(d.get())));
        // The table exists when the delegate is made by the screen's loadView.
        if (controller->isViewLoaded()) d->attachHeader(controller->tableView().get());
    }
    return d;
}

void TableViewDragRefreshDelegate::attachHeader(UITableView* table) {
    // The cast gives nil for a scroll view that is not a table; a header that is already in this
    // table is left where it is.
    if (!table || header_->superviewPointer() == table) return;
    const double h = table->bounds().size.height;
    // The header is one table height tall and sits just above the content, so a 416-high table
    // puts it at y -416 and it shows only when the table is pulled down.
    header_->setFrame(CGRectMake(0, -h, table->bounds().size.width, h));
    header_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    table->addSubview(header_);
}

bool TableViewDragRefreshDelegate::modelIsLoading() const {
    auto m = model_.lock();
    return m && m->isLoading();
}

void TableViewDragRefreshDelegate::scrollViewDidScroll(UIScrollView* scrollView) {
    auto* table = dynamic_cast<UITableView*>(scrollView);
    attachHeader(table);
    const double y = scrollView->contentOffset().y;
    // Status changes only while the user drags and no load runs: an offset between kRefreshDeltaY
    // and zero means pull, and one beyond kRefreshDeltaY means release.
    if (scrollView->isDragging() && !modelIsLoading()) {
        if (y > kRefreshDeltaY && y < 0) header_->setStatus(DragRefreshHeaderStatusPullToReload);
        else if (y < kRefreshDeltaY) header_->setStatus(DragRefreshHeaderStatusReleaseToReload);
    }
    if (modelIsLoading()) {
        UIEdgeInsets insets = scrollView->contentInset();
        // While loading, the top inset keeps kHeaderVisibleHeight of the header in view when the
        // table is pulled down, and drops to zero once the rows are scrolled up under it.
        insets.top = y >= 0 ? 0 : kHeaderVisibleHeight;
        scrollView->setContentInset(insets);
    }
}

void TableViewDragRefreshDelegate::scrollViewDidEndDraggingWillDecelerate(UIScrollView* scrollView, bool) {
    // Releasing at or past kRefreshDeltaY with no load running reloads the screen.
    if (scrollView->contentOffset().y <= kRefreshDeltaY && !modelIsLoading())
        if (auto* c = controller()) c->reload();
}

void TableViewDragRefreshDelegate::modelDidStartLoad(const std::shared_ptr<Model>&) {
    header_->setStatus(DragRefreshHeaderStatusLoading);
    auto* c = controller();
    if (!c || !c->isViewLoaded()) return;
    auto table = c->tableView();
    // Only a table that is still pulled down gets the inset that keeps the header visible.
    if (table->contentOffset().y < 0)
        UIView::animateWithDurationAnimations(0.2, [&] {
            UIEdgeInsets insets = table->contentInset();
            insets.top = kHeaderVisibleHeight;
            table->setContentInset(insets);
        });
}

void TableViewDragRefreshDelegate::endLoading() {
    header_->setStatus(DragRefreshHeaderStatusPullToReload);
    auto* c = controller();
    if (!c || !c->isViewLoaded()) return;
    auto table = c->tableView();
    // Clearing the inset lets the header slide back out of view.
    UIView::animateWithDurationAnimations(0.3, [&] { table->setContentInset(UIEdgeInsetsZero); });
}

void TableViewDragRefreshDelegate::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    endLoading();
    header_->setUpdateDate(model->loadedTime());
}

void TableViewDragRefreshDelegate::modelDidFailLoadWithError(const std::shared_ptr<Model>&, const std::shared_ptr<NSError>&) {
    endLoading();
}

void TableViewDragRefreshDelegate::modelDidCancelLoad(const std::shared_ptr<Model>&) { endLoading(); }
