/*
 * Serves as the master list's own table data source and delegate. It has one plain section whose
 * row count is the item list, with each row a reused QDXMyQuendaListCell given its item and a
 * header rebuilt on request with the title. Choosing a row, by tap or by selectItemAtIndexPath,
 * records it in selectedIndexPath_ and passes it to the weak delegate. viewWillAppear replays the
 * recorded row, so the delegate hears the current row on every appearance. Items and title set
 * before the view loads wait for its first load.
 */
#include "Libraries/QDUI/Controllers/QDXNavigationSplitMasterController.h"

#include "Libraries/QDUI/Views/QDXMyQuendaListCell.h"
#include "Libraries/QDUI/Views/QDXMyQuendaListItem.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDXNavigationSplitMasterController)

QDXNavigationSplitMasterController::QDXNavigationSplitMasterController()
    : UITableViewController(UITableViewStylePlain) {}

QDXNavigationSplitMasterController::~QDXNavigationSplitMasterController() = default;

void QDXNavigationSplitMasterController::setCellItems(Items items) {
    cellItems_ = std::move(items);
    // viewIfLoaded does not load the view, so nothing is reloaded before the list is first shown
    // or if the view is not a table.
    if (auto table = std::dynamic_pointer_cast<UITableView>(viewIfLoaded())) table->reloadData();
}

void QDXNavigationSplitMasterController::setTableHeadTitle(std::string title) {
    tableHeadTitle_ = std::move(title);
    if (auto table = std::dynamic_pointer_cast<UITableView>(viewIfLoaded())) table->reloadData();
}

void QDXNavigationSplitMasterController::viewDidLoad() {
    UITableViewController::viewDidLoad();
    auto table = tableView();
    table->setBackgroundColor(QDXStyleSheet::globalColor("light44GrayColor"));
    table->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
}

void QDXNavigationSplitMasterController::viewWillAppear(bool animated) {
    UITableViewController::viewWillAppear(animated);
    // Replays the kept row (row 0 of section 0 at first) through the same path as a tap, restoring
    // the highlight and telling the delegate again.
    selectItemAtIndexPath(selectedIndexPath_);
}

void QDXNavigationSplitMasterController::selectItemAtIndexPath(const NSIndexPath& indexPath) {
    // Keeps the list alive until the delegate has been told.
    auto keep = weakSelf<QDXNavigationSplitMasterController>().lock();
    auto table = tableView();
    // This only marks the row in the table; the next line records it and tells the delegate.
    table->selectRowAtIndexPathAnimatedScrollPosition(indexPath, true, UITableViewScrollPositionNone);
    tableViewDidSelectRowAtIndexPath(table.get(), indexPath);
}

int64_t QDXNavigationSplitMasterController::tableViewNumberOfRowsInSection(UITableView*, int64_t) {
    // Every section gets the full item count; the section argument is ignored.
    return int64_t(cellItems_.size());
}

std::shared_ptr<UITableViewCell> QDXNavigationSplitMasterController::tableViewCellForRowAtIndexPath(
    UITableView* tableView, const NSIndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<QDXMyQuendaListCell>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier));
    // A new cell is made only when none is available for reuse under kCellIdentifier, or the
    // reused one is not a QDXMyQuendaListCell.
    if (!cell) cell = std::make_shared<QDXMyQuendaListCell>(UITableViewCellStyleDefault, kCellIdentifier);
    const auto row = size_t(indexPath.row());
    // A row past the end gets a null item instead of reading out of range. Example: 3 items and
    // row 3 give nullptr; a negative row wraps to a huge size_t and also gets nullptr.
    cell->setObject(row < cellItems_.size() ? cellItems_[row] : nullptr);
    return cell;
}

double QDXNavigationSplitMasterController::tableViewHeightForRowAtIndexPath(UITableView*, const NSIndexPath&) {
    return kRowHeight;
}

double QDXNavigationSplitMasterController::tableViewHeightForHeaderInSection(UITableView*, int64_t section) {
    // Only section 0 has the 60-point header; other sections get height 0 and no header view.
    return section == 0 ? kHeaderHeight : 0;
}

std::shared_ptr<UIView> QDXNavigationSplitMasterController::tableViewViewForHeaderInSection(UITableView* tableView,
                                                                                          int64_t section) {
    if (section != 0) return nullptr;
    const double width = tableView->bounds().size.width;
    // A new header is built on each call at the table's current width; the flexible-width masks
    // let it and the label follow later width changes.
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, width, kHeaderHeight));
    header->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    auto label = std::make_shared<UILabel>(CGRectMake(kHeaderTitleX, kHeaderTitleY, width, kHeaderTitleHeight));
    label->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextAlignment(UITextAlignmentLeft);
    label->setTextColor(QDXStyleSheet::globalColor("light136GrayColor"));
    label->setFont(QDXStyleSheet::globalFont("size24Font"));
    label->setText(tableHeadTitle_);
    header->addSubview(label);
    return header;
}

void QDXNavigationSplitMasterController::tableViewDidSelectRowAtIndexPath(UITableView*, const NSIndexPath& indexPath) {
    // The delegate is told even when the row is already the chosen one, so choosing it again still
    // reaches the delegate.
    if (indexPath != selectedIndexPath_) selectedIndexPath_ = indexPath;
    if (auto* delegate = splitMasterDelegate()) delegate->didSelectMasterAtIndex(indexPath);
}
