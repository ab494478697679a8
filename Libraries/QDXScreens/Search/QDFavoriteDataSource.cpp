/*
 * Feeds a favourites table from a list model that is made on first use: row counts and objects
 * come from the model's list plus a loading row, and showing that row asks the model for more.
 * loadFailed_ hides the loading row after a failed load until tableViewDidLoadModel clears it. A
 * deletion takes the entry out of the model, updates the table, then tells the model.
 */
#include "Libraries/QDXScreens/Search/QDFavoriteDataSource.h"

#include "Libraries/QDXScreens/Search/QDXFavoriteCell.h"
#include "Platform/TableFramework/Items/TableMoreButton.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UITableView.h"

QD_IMPLEMENT_CLASS(QDFavoriteDataSource)

const std::shared_ptr<QDFavoriteItemListModel>& QDFavoriteDataSource::favListModel() {
    if (!favListModel_) favListModel_ = std::make_shared<QDFavoriteItemListModel>(favType_ == 1 ? "1" : "0");
    return favListModel_;
}

int64_t QDFavoriteDataSource::loadingRow() {
    // With 20 entries and the list unfinished this is 20, the row just past the last entry.
    return favListModel()->isFinishLoadFav() || loadFailed_ ? -1 : int64_t(favListModel()->favoriteItemList().size());
}

bool QDFavoriteDataSource::tableViewDidFailLoadKeepingRows(UITableView*) {
    // Returns true only on the first failure while a loading row is shown; a second failure, or a
    // finished list, changes nothing.
    if (loadFailed_ || loadingRow() < 0) return false;
    loadFailed_ = true;
    return true;
}

int64_t QDFavoriteDataSource::tableViewNumberOfRowsInSection(UITableView*, int64_t) {
    return int64_t(favListModel()->favoriteItemList().size()) + (loadingRow() >= 0 ? 1 : 0);
}

std::shared_ptr<NSObject> QDFavoriteDataSource::tableViewObjectForRowAtIndexPath(UITableView*,
                                                                                const NSIndexPath& indexPath) {
    const auto& list = favListModel()->favoriteItemList();
    const int64_t row = indexPath.row();
    if (row >= 0 && row < int64_t(list.size())) return list[size_t(row)];
    // A row past the entries that is not the loading row gives null, for example row 20 of 20
    // entries after a failed load.
    if (row != loadingRow()) return nullptr;
    // A single object is kept so that tableViewCellClassForObject can recognise it by identity.
    if (!loadingObject_) loadingObject_ = TableMoreButton::itemWithTextSubtitle(kLoadingRowObject);
    return loadingObject_;
}

Class QDFavoriteDataSource::tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) {
    if (std::dynamic_pointer_cast<QDFavoriteItem>(object)) return QDXFavoriteCell::staticClass();
    if (object && object == loadingObject_)
        if (Class loading = NSClassFromString("LoadingPromptTableViewCell")) return loading;
    return TableViewDataSource::tableViewCellClassForObject(tableView, object);
}

bool QDFavoriteDataSource::tableViewCanEditRowAtIndexPath(UITableView*, const NSIndexPath& indexPath) {
    return indexPath.row() >= 0 && indexPath.row() < int64_t(favListModel()->favoriteItemList().size());
}

void QDFavoriteDataSource::tableViewCommitEditingStyleForRowAtIndexPath(UITableView* tableView,
                                                                       UITableViewCellEditingStyle style,
                                                                       const NSIndexPath& indexPath) {
    if (style != UITableViewCellEditingStyleDelete || !tableViewCanEditRowAtIndexPath(tableView, indexPath)) return;
    auto model = favListModel();
    // The object is taken before the removal, because afterwards the same row holds the next
    // entry.
    auto object = tableViewObjectForRowAtIndexPath(tableView, indexPath);
    model->removeFavoriteItemAtIndex(size_t(indexPath.row()));
    tableView->deleteRowsAtIndexPathsWithRowAnimation({indexPath}, UITableViewRowAnimationFade);
    tableView->reloadData();
    // Told once the entry has left the list, so that the screen showing it decides on what is
    // left: the last one gone, it shows the empty view.
    model->didDeleteObjectAtIndexPath(object, indexPath);
}

void QDFavoriteDataSource::tableViewCellWillAppearAtIndexPath(UITableView*, UITableViewCell*,
                                                             const NSIndexPath& indexPath) {
    // loadMore drops calls while a request is running or the list is finished, so showing the
    // loading row again is left to it.
    if (indexPath.row() == loadingRow()) favListModel()->loadMore(URLRequestCachePolicyDefault, true);
}

std::shared_ptr<UIImage> QDFavoriteDataSource::imageForEmpty() { return URLImageResponse::cachedImageForURL(kEmptyImageURL); }

std::string QDFavoriteDataSource::titleForEmpty() { return favType_ == 1 ? kEmptyItemsTitle : kEmptyShopsTitle; }
