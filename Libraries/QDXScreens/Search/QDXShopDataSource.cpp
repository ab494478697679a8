/*
 * Adapts QDXItemListDataSource to a shop's item list. Items come from a QDKapiShopItemListModel.
 * Plain item rows use the shop's own cell. The empty title depends on whether the current search
 * request filters anything.
 */
#include "QDXShopDataSource.h"

#include "QDItemTableViewItem.h"
#include "QDKapiShopItemListModel.h"

QD_IMPLEMENT_CLASS(QDXShopDataSource)

QDXItemListDataSource::ItemList QDXShopDataSource::itemList() {
    auto model = std::dynamic_pointer_cast<QDKapiShopItemListModel>(this->model());
    return model ? model->itemList() : ItemList{};
}

Class QDXShopDataSource::tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) {
    // isMemberOfClass matches the exact class only. Subclasses of QDItemTableViewItem fall through
    // to the base mapping.
    if (object && object->isMemberOfClass(QDItemTableViewItem::staticClass()))
        return NSClassFromString("QDShopItemListTableViewCell");
    return QDXItemListDataSource::tableViewCellClassForObject(tableView, object);
}

std::string QDXShopDataSource::titleForEmpty() {
    auto model = std::dynamic_pointer_cast<QDKapiShopItemListModel>(this->model());
    const auto request = model ? model->searchRequest() : nullptr;
    // All four conditions must hold. Example: with no category and no keyword but startPrice 10,
    // the filtered title is chosen. A missing model or request also selects kEmptyTitle.
    const bool wholeShop = request && QDDataItem::isEmpty(request->categoryId()) &&
                           QDDataItem::isEmpty(request->keyword()) && request->startPrice() == 0 &&
                           request->endPrice() == 0;
    return wholeShop ? kEmptyShopTitle : kEmptyTitle;
}
