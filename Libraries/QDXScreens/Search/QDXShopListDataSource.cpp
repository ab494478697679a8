/*
 * Turns the shop search model's results into table rows and picks their cell class and empty-state
 * picture. The rows are rebuilt from scratch after each model load, so the table follows the
 * model's current shops and paging state.
 */
#include "QDXShopListDataSource.h"

#include "QDXShopSearchItem.h"
#include "QDXShopSearchModel.h"
#include "Platform/TableFramework/Items/TableMoreButton.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"

QD_IMPLEMENT_CLASS(QDXShopListDataSource)

void QDXShopListDataSource::tableViewDidLoadModel(UITableView*) {
    std::vector<std::shared_ptr<NSObject>> rows;
    auto search = std::dynamic_pointer_cast<QDXShopSearchModel>(model());
    // A model of any other type gives no rows, so the table falls to its empty state.
    if (search) {
        for (const auto& shop : search->shopList())
            if (shop) rows.push_back(QDXShopSearchItem::itemWithShop(shop));
        if (search->hasNextPage()) rows.push_back(TableMoreButton::itemWithTextSubtitle(kLoadingRowText));
    }
    setItems(std::move(rows));
}

Class QDXShopListDataSource::tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) {
    // isMemberOfClass matches only the exact item class, so a subclass falls through to the base
    // class's choice.
    if (object && object->isMemberOfClass(QDXShopSearchItem::staticClass())) return NSClassFromString("QDXShopSearchItemCell");
    return QDListDataSource::tableViewCellClassForObject(tableView, object);
}

std::shared_ptr<UIImage> QDXShopListDataSource::imageForEmpty() {
    return URLImageResponse::cachedImageForURL(kEmptyImageURL);
}
