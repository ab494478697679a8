/*
 * Runs the deal-records tab. The constructor builds the data source for the item at once, and
 * loadView adds the fixed header over the base table view. viewWillAppear attaches the data source
 * the first time, or refreshes it on later appearances, then lays out. layoutSubviews splits the
 * view into the header strip and the table below; it runs on each appearance and on rotation, and
 * rotation also reloads the table. The delegate and the empty view are made lazily and kept.
 */
#include "Libraries/QDXScreens/ItemDetail/QDXItemSellRecordsViewController.h"

#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemSellRecordHeaderView.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemSellRecordsViewDatasource.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemSellRecordsViewDelegate.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"

// Registers initWithWapItem: by selector name, so the controller can be created through that
// initializer.
QD_REGISTER_CLASS(QDXItemSellRecordsViewController, b) {
    b.initializer("initWithWapItem:", &QDXItemSellRecordsViewController::initWithWapItem);
}

// item_ is declared before the data source, so it copies the pointer before the move hands it to
// the data source; both end up holding the item.
QDXItemSellRecordsViewController::QDXItemSellRecordsViewController(std::shared_ptr<QDWapItem> item)
    : item_(item), sellRecordsViewDatasource_(std::make_shared<QDXItemSellRecordsViewDatasource>(std::move(item))) {}

std::shared_ptr<QDXItemSellRecordsViewController> QDXItemSellRecordsViewController::initWithWapItem(
    const std::shared_ptr<QDWapItem>& item) {
    return std::make_shared<QDXItemSellRecordsViewController>(item);
}

void QDXItemSellRecordsViewController::loadView() {
    QDTableViewController::loadView();
    // Without an item, the header gets nullopt and so has no price text.
    headerView_ = std::make_shared<QDXItemSellRecordHeaderView>(item_ ? item_->price() : std::nullopt);
    // Follows the view's width between two layouts (the view takes its size after appearing).
    headerView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    view()->addSubview(headerView_);
}

void QDXItemSellRecordsViewController::viewDidLoad() {
    QDTableViewController::viewDidLoad();
    tableView()->setSeparatorColor(QDXStyleSheet::globalColor("gray235Color"));
    tableView()->setBackgroundColor(QDXStyleSheet::globalColor("backgroundColor"));
}

void QDXItemSellRecordsViewController::viewDidUnload() {
    QDTableViewController::viewDidUnload();
    // The header goes with the view; loadView makes a new one when the view is loaded again.
    headerView_.reset();
}

void QDXItemSellRecordsViewController::viewWillAppear(bool animated) {
    QDTableViewController::viewWillAppear(animated);
    // The first appearance attaches the data source; later ones call refresh instead of attaching
    // it again.
    if (dataSource() == sellRecordsViewDatasource_) refresh();
    else setDataSource(sellRecordsViewDatasource_);
    layoutSubviews();
}

void QDXItemSellRecordsViewController::layoutSubviews() {
    const CGRect bounds = view()->bounds();
    // After viewDidUnload the header may be absent, but the table still starts below 86; a 768 x
    // 1004 view gives a table at y 86 that is 918 high.
    if (headerView_) headerView_->setFrame(CGRectMake(0, 0, bounds.size.width, kHeaderHeight));
    tableView()->setFrame(CGRectMake(0, kHeaderHeight, bounds.size.width, bounds.size.height - kHeaderHeight));
}

void QDXItemSellRecordsViewController::willAnimateRotationToInterfaceOrientationDuration(
    UIInterfaceOrientation orientation, double duration) {
    QDTableViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    // The reload makes the table ask again for row heights, which the delegate measures from the
    // table's width.
    tableView()->reloadData();
    layoutSubviews();
}

std::shared_ptr<UITableViewDelegate> QDXItemSellRecordsViewController::createDelegate() {
    // Made once and then reused; the delegate receives a raw this, so the controller owns the
    // delegate and not the reverse.
    if (!sellRecordsViewDelegate_) sellRecordsViewDelegate_ = std::make_shared<QDXItemSellRecordsViewDelegate>(this);
    return sellRecordsViewDelegate_;
}

std::shared_ptr<UIView> QDXItemSellRecordsViewController::createEmptyViewForStyle(int) {
    // Cached: the first call's size is kept, and flexible width and height let it follow later
    // sizes.
    if (recordEmptyView_) return recordEmptyView_;
    const CGSize size = view()->bounds().size;
    recordEmptyView_ = std::make_shared<UIView>(CGRectMake(0, 0, size.width, size.height));
    recordEmptyView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    recordEmptyView_->setBackgroundColor(tableView()->backgroundColor());
    auto label = std::make_shared<UILabel>(CGRectMake(0, 0, size.width, kEmptyLabelHeight));
    // The label stays 80 high at the top while its width follows the view.
    label->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleBottomMargin);
    label->setTextAlignment(UITextAlignmentCenter);
    label->setFont(QDXStyleSheet::globalFont("size14Font"));
    label->setTextColor(QDXStyleSheet::globalColor("text136Color"));
    label->setBackgroundColor(UIColor::clearColor());
    label->setText(kEmptyText);
    recordEmptyView_->addSubview(label);
    return recordEmptyView_;
}
