/*
 * Shows one table row of group-buying items in a single-line layout of item views. The layout is
 * made lazily with three empty views. setObject then grows or shrinks the views to match the row's
 * entry count and hands each view its item. Every row has a fixed height.
 */
#include "QDXSwarmCell.h"

#include "Libraries/QDUI/Views/QDViewsLayout.h"
#include "QDXSwarmItemView.h"
#include "QDXSwarmListRow.h"

QD_IMPLEMENT_CLASS(QDXSwarmCell)

QDXSwarmCell::QDXSwarmCell() = default;

std::shared_ptr<QDViewsLayout> QDXSwarmCell::itemViews() {
    if (!itemViews_) {
        itemViews_ = std::make_shared<QDViewsLayout>(kItemViewsFrame);
        itemViews_->setViewSpace(0);
        for (size_t i = 0; i < kItemViewCount; ++i) itemViews_->addSubview(QDXSwarmItemView::initWithSwarmItem(nullptr));
        contentView()->addSubview(itemViews_);
    }
    return itemViews_;
}

void QDXSwarmCell::setObject(std::shared_ptr<NSObject> object) {
    TableViewCell::setObject(object);
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    auto row = std::dynamic_pointer_cast<QDXSwarmListRow>(object);
    if (!row) return;
    auto layout = itemViews();
    const size_t wanted = row->count();
    auto views = layout->subviews();
    // Surplus views are removed. For example, three views and a row of two leave two.
    for (size_t i = wanted; i < views.size(); ++i) views[i]->removeFromSuperview();
    // Missing views are added empty, so a later full row gets back to three.
    for (size_t i = views.size(); i < wanted; ++i) layout->addSubview(QDXSwarmItemView::initWithSwarmItem(nullptr));
    // The subviews are read again because the two loops above changed them.
    views = layout->subviews();
    for (size_t i = 0; i < wanted && i < views.size(); ++i) {
        auto item = row->entries()[i].objectAs<QDSwarmItem>();
        auto view = std::dynamic_pointer_cast<QDXSwarmItemView>(views[i]);
        // An entry that is not a QDSwarmItem leaves its view showing whatever it showed before.
        if (item && view) view->setSwarmItem(item);
    }
    layout->setNeedsLayout();
}

double QDXSwarmCell::tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>&) const { return kRowHeight; }
