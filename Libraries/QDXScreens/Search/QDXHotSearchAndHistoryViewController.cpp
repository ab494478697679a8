/*
 * Runs the hot words and history list under the search field and sizes its view to the rows. The
 * constructor ties the data source to a new search model and installs it. Each appearance installs
 * it again, rebuilds the sections, resizes, reloads, and starts one load of the model when none is
 * done or running. Finished loads, rotation and history clearing resize again through
 * adjustViewHeight. A selected row is handed to the search delegate as a keyword and a search
 * type.
 */
#include "QDXHotSearchAndHistoryViewController.h"

#include <algorithm>

#include "QDSearchHistory.h"
#include "QDSearchListSupport.h"
#include "QDVozSearchModel.h"
#include "QDXHotSearchAndHistoryDataSource.h"
#include "QDXHotSearchAndHistoryDelegate.h"
#include "QDXHotSearchItem.h"
#include "QDXSearchHistoryItem.h"

QD_REGISTER_CLASS(QDXHotSearchAndHistoryViewController, b) {
    b.selector("adjustViewHeight", &QDXHotSearchAndHistoryViewController::adjustViewHeight);
}

QDXHotSearchAndHistoryViewController::QDXHotSearchAndHistoryViewController(UITableViewStyle style)
    : QDTableViewController(style),
      vozSearchModel_(std::make_shared<QDVozSearchModel>()),
      dataSource_(std::make_shared<QDXHotSearchAndHistoryDataSource>()) {
    setVariableHeightRows(true);
    // The model is attached before the data source is installed, so the table never sees a data
    // source without one.
    dataSource_->setModel(vozSearchModel_);
    setDataSource(dataSource_);
}

void QDXHotSearchAndHistoryViewController::viewDidLoad() {
    QDTableViewController::viewDidLoad();
    // The shared list setup runs first, then the root view gets its starting height.
    QDSearchListSupport::buildListView(*this);
    auto root = view();
    const CGRect frame = root->frame();
    root->setFrame(CGRectMake(frame.origin.x, frame.origin.y, frame.size.width, kInitialHeight));
}

void QDXHotSearchAndHistoryViewController::viewWillAppear(bool animated) {
    QDTableViewController::viewWillAppear(animated);
    auto table = tableView();
    table->setDataSource(dataSource_);
    // Rebuilt on every appearance, so history stored since the last one shows up.
    dataSource_->reArrangeData();
    adjustViewHeight();
    table->reloadData();
    // Started only when neither loaded nor loading, so repeated appearances start no second load.
    if (!vozSearchModel_->isLoaded() && !vozSearchModel_->isLoading())
        vozSearchModel_->loadMore(URLRequestCachePolicyDefault, false);
}

void QDXHotSearchAndHistoryViewController::adjustViewHeight() {
    const auto& sections = dataSource_->items();
    double height = 0;
    if (!sections.empty()) {
        size_t rows = 0;
        for (const auto& section : sections) rows += section.size();
        // Example: 2 sections with 5 rows in all give 7 row heights plus two insets, capped at the
        // maximum list height; no sections give 0.
        height = QDSearchListSupport::kListRowHeight * double(sections.size()) + 2 * QDSearchListSupport::kListInset +
                 QDSearchListSupport::kListRowHeight * double(rows);
        height = std::min(height, QDSearchListSupport::maximumListHeight());
    }
    // The height is animated even when it is 0.
    QDSearchListSupport::animateListHeight(*this, height);
}

void QDXHotSearchAndHistoryViewController::didLoadModel(bool firstTime) {
    QDTableViewController::didLoadModel(firstTime);
    adjustViewHeight();
}

void QDXHotSearchAndHistoryViewController::didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) {
    QDTableViewController::didRotateFromInterfaceOrientation(fromOrientation);
    adjustViewHeight();
}

void QDXHotSearchAndHistoryViewController::showError(bool show) {
    // showError(true) is ignored, so no error overlay covers the list; hiding is still passed on.
    if (!show) QDTableViewController::showError(false);
}

void QDXHotSearchAndHistoryViewController::modelDidFailLoadWithError(const std::shared_ptr<Model>& model,
                                                                     const std::shared_ptr<NSError>& error) {
    QDTableViewController::modelDidFailLoadWithError(model, error);
    // Failures of other models get only the base handling.
    if (model != vozSearchModel_) return;
    auto table = tableView();
    table->setDataSource(dataSource_);
    if (!table->delegate()) {
        // The screen keeps the delegate it hands the table (the table does not retain it).
        table->setDelegate(tableDelegate());
    }
    table->reloadData();
    // The loading view is removed so the list stays visible after the failure.
    setLoadingView(nullptr);
}

std::shared_ptr<UITableViewDelegate> QDXHotSearchAndHistoryViewController::createDelegate() {
    return std::make_shared<QDXHotSearchAndHistoryDelegate>(this);
}

void QDXHotSearchAndHistoryViewController::didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                                                      const NSIndexPath&) {
    auto delegate = searchDelegate_.get();
    // Without a search delegate or an object, the selection does nothing.
    if (!delegate || !object) return;
    // Exact class match, so subclasses of the item classes open nothing.
    if (object->isMemberOfClass(QDXSearchHistoryItem::staticClass())) {
        const std::string& entry = static_cast<QDXSearchHistoryItem&>(*object).title();
        const size_t colon = entry.find(kHistorySeparator);
        // Entries are always "<type word>:<keyword>"; a text without the colon searches items for all of it.
        if (colon == std::string::npos) {
            delegate->gotoSearchForType(entry, QDSearchHistory::kItemSearchType);
            return;
        }
        const std::string typeWord = entry.substr(0, colon);
        // Split at the first colon: "X:a:b" searches "a:b"; only a type word equal to the shop
        // word gives a shop search, any other word an item search.
        const int type = typeWord == QDSearchHistory::kShopTypeWord ? QDSearchHistory::kShopSearchType
                                                                     : QDSearchHistory::kItemSearchType;
        delegate->gotoSearchForType(entry.substr(colon + 1), type);
    } else if (object->isMemberOfClass(QDXHotSearchItem::staticClass())) {
        // Hot words always start an item search with the word as the keyword.
        delegate->gotoSearchForType(static_cast<QDXHotSearchItem&>(*object).title(), QDSearchHistory::kItemSearchType);
    }
}
