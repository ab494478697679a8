/*
 * Drives the suggestion list under the search field. The model and the data source are created
 * lazily, and creating the data source also installs it on the screen. setKeyword ensures that
 * installation happens before starting a load, so results reach the table. Each finished load and
 * each rotation recomputes the list height. A tapped row hands its caption to the weak search
 * delegate.
 */
#include "QDXSearchSuggestViewController.h"

#include "QDKeyWordSuggestModel.h"
#include "QDSearchHistory.h"
#include "QDSearchListSupport.h"
#include "QDSearchSuggestItem.h"
#include "QDXSearchSuggestDataSource.h"

// Binds the names "keyword" and "adjustViewHeight" to the accessors and the method below.
QD_REGISTER_CLASS(QDXSearchSuggestViewController, b) {
    b.property("keyword", &QDXSearchSuggestViewController::keyword, &QDXSearchSuggestViewController::setKeyword);
    b.selector("adjustViewHeight", &QDXSearchSuggestViewController::adjustViewHeight);
}

QDXSearchSuggestViewController::QDXSearchSuggestViewController(UITableViewStyle style) : QDTableViewController(style) {
    setVariableHeightRows(true);
}

std::shared_ptr<QDKeyWordSuggestModel> QDXSearchSuggestViewController::searchSuggestModel() {
    if (!searchSuggestModel_) searchSuggestModel_ = std::make_shared<QDKeyWordSuggestModel>();
    return searchSuggestModel_;
}

std::shared_ptr<QDXSearchSuggestDataSource> QDXSearchSuggestViewController::searchSuggestDataSource() {
    if (!searchSuggestDataSource_) {
        searchSuggestDataSource_ = std::make_shared<QDXSearchSuggestDataSource>();
        // The data source and the screen share one model instance, the one returned by
        // searchSuggestModel.
        searchSuggestDataSource_->setModel(searchSuggestModel());
        // The screen's model (and so one of its delegates) is the data source's.
        setDataSource(searchSuggestDataSource_);
    }
    return searchSuggestDataSource_;
}

void QDXSearchSuggestViewController::setKeyword(const std::string& keyword) {
    if (keyword == keyword_) return;
    keyword_ = keyword;
    // Called for its side effect: the data source must be installed before the load so
    // didLoadModel fills this table.
    searchSuggestDataSource();
    auto model = searchSuggestModel();
    model->setKeyword(keyword_);
    model->loadMore(URLRequestCachePolicyDefault, false);
}

void QDXSearchSuggestViewController::viewDidLoad() {
    QDTableViewController::viewDidLoad();
    // Installs the data source before the list view is built, in case no keyword has been set yet.
    searchSuggestDataSource();
    QDSearchListSupport::buildListView(*this);
}

void QDXSearchSuggestViewController::adjustViewHeight() {
    const double maximum = QDSearchListSupport::maximumListHeight();
    const size_t rows = searchSuggestDataSource()->items().size();
    const double rowsHeight = QDSearchListSupport::kListRowHeight * double(rows) + 2 * QDSearchListSupport::kListInset;
    double height = maximum;
    // Example: with 0 rows, rowsHeight is 2·kListInset; if that is below the maximum, the height
    // is 0, not the inset. If rows·kListRowHeight + 2·kListInset reaches the maximum, the list is
    // capped at the maximum.
    if (rowsHeight < maximum) height = rows == 0 ? 0 : rowsHeight;
    QDSearchListSupport::animateListHeight(*this, height);
}

void QDXSearchSuggestViewController::didLoadModel(bool firstTime) {
    QDTableViewController::didLoadModel(firstTime);
    adjustViewHeight();
}

void QDXSearchSuggestViewController::didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) {
    QDTableViewController::didRotateFromInterfaceOrientation(fromOrientation);
    adjustViewHeight();
}

void QDXSearchSuggestViewController::didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                                                const NSIndexPath&) {
    auto delegate = searchDelegate_.get();
    // The caption holds the suggested keyword, as set by QDXSearchSuggestDataSource. A missing
    // delegate or a row of another type does nothing.
    auto item = std::dynamic_pointer_cast<QDSearchSuggestItem>(object);
    if (delegate && item) delegate->gotoSearchForType(item->caption(), QDSearchHistory::kItemSearchType);
}
