/*
 * Turns a subclass's item list into table rows and maps each row kind to its cell. reArrangeData
 * runs after each model load and after a change of items per line. It cuts itemList into rows,
 * appends a loading row while the model reports a next page, and replaces the data source's items.
 * Objects with no mapping fall back to the list data source's cell lookup.
 */
#include "QDXItemListDataSource.h"

#include <algorithm>
#include <array>

#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"
#include "QDItemListTableItem.h"
#include "QDItemTableViewItem.h"
#include "Platform/TableFramework/Items/TableMoreButton.h"
#include "Platform/TableFramework/Model/Model.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"

QD_REGISTER_CLASS(QDXItemListDataSource, b) {
    b.property("numberOfItemsPerLine", &QDXItemListDataSource::numberOfItemsPerLine,
               &QDXItemListDataSource::setNumberOfItemsPerLine);
    b.readonlyProperty("reloadButtonForEmpty", &QDXItemListDataSource::reloadButtonForEmpty);
    b.selector("reArrangeData", &QDXItemListDataSource::reArrangeData);
}

namespace {

// Matched by the object's class name before the base lookup is tried.
constexpr std::array kItemListCellMappings{
    QDListDataSource::CellMapping{"QDItemListTableItem", false, "QDXMultiItemViewCell"},
    QDListDataSource::CellMapping{"TableMoreButton", false, "LoadingPromptTableViewCell"},
    QDListDataSource::CellMapping{"QDItemTableViewItem", false, "QDItemListTableViewCell"},
};
constexpr const char* kItemListHasNextPageSelector = "hasNextPage";

}  // namespace

void QDXItemListDataSource::setNumberOfItemsPerLine(uint32_t number) {
    // 0 becomes 1, so reArrangeData never steps through the list by zero.
    number = std::max<uint32_t>(number, 1);
    if (number == numberOfItemsPerLine_) return;
    numberOfItemsPerLine_ = number;
    reArrangeData();
}

void QDXItemListDataSource::tableViewDidLoadModel(UITableView*) { reArrangeData(); }

void QDXItemListDataSource::reArrangeData() {
    const ItemList list = itemList();
    const size_t n = numberOfItemsPerLine_;
    std::vector<std::shared_ptr<NSObject>> rows;
    for (size_t i = 0; i < list.size(); i += n) {
        // After the clamp, n below 2 can only be 1, so each item gets its own list row.
        if (n < 2) {
            rows.push_back(QDItemTableViewItem::itemWithItem(list[i]));
            continue;
        }
        // Example: 7 items with n 3 give rows of items 0 to 2, 3 to 5 and 6 alone. The last row
        // holds one item, but its numberOfItems is still 3.
        auto row = QDItemListTableItem::itemWithItems(
            ItemList(list.begin() + std::ptrdiff_t(i), list.begin() + std::ptrdiff_t(std::min(i + n, list.size()))));
        row->setNumberOfItems(uint32_t(n));
        rows.push_back(std::move(row));
    }
    if (modelHasNextPage()) rows.push_back(TableMoreButton::itemWithTextSubtitle(kLoadingRowText));
    setItems(std::move(rows));
}

bool QDXItemListDataSource::modelHasNextPage() {
    auto model = this->model();
    if (!model) return false;
    // Service request models answer directly. Other models are asked by selector, and a model
    // without hasNextPage counts as having no next page.
    if (auto requestModel = std::dynamic_pointer_cast<QDSDKRequestModel>(model)) return requestModel->hasNextPage();
    return model->respondsToSelector(kItemListHasNextPageSelector) &&
           model->performSelector(kItemListHasNextPageSelector).boolValue();
}

Class QDXItemListDataSource::tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) {
    if (object)
        if (Class cell = mappedCellClassForObject(*object, kItemListCellMappings)) return cell;
    return QDListDataSource::tableViewCellClassForObject(tableView, object);
}

std::shared_ptr<UIImage> QDXItemListDataSource::imageForEmpty() { return URLImageResponse::cachedImageForURL(kEmptyImageURL); }
