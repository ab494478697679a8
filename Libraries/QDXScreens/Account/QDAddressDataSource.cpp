/*
 * Builds the address book's rows from the address model each time the table reports a load, and
 * maps a tapped row item back to its address by position. Row items and the model's list are
 * matched only by index, so addressForItem finds nothing until tableViewDidLoadModel has run.
 * Subclasses change where taps go by overriding rowTarget and rowSelector, which are read once per
 * load and copied into every row.
 */
#include "Libraries/QDXScreens/Account/QDAddressDataSource.h"

#include "Libraries/QDUI/Views/NSString+Additions.h"
#include "Libraries/QDXScreens/Account/QDAddressItem.h"
#include "Libraries/QDXScreens/Account/QDAddressItemCell.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIViewController.h"

QD_REGISTER_CLASS(QDAddressDataSource, b) {
    b.initializer("initWithAddressModel:", &QDAddressDataSource::initWithAddressModel);
}

QDAddressDataSource::QDAddressDataSource(std::shared_ptr<QDAddressModel> addressModel)
    : addressModel_(std::move(addressModel)) {
    // Registers the model with the base data source as well as keeping the typed pointer here.
    setModel(addressModel_);
}

std::shared_ptr<QDAddressDataSource> QDAddressDataSource::initWithAddressModel(
    std::shared_ptr<QDAddressModel> addressModel) {
    return std::make_shared<QDAddressDataSource>(std::move(addressModel));
}

Class QDAddressDataSource::tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) {
    // An exact-class test: only plain QDAddressItem objects get the address cell, and anything
    // else, subclasses included, gets the base's choice.
    if (object && object->isMemberOfClass(QDAddressItem::staticClass())) return QDAddressItemCell::staticClass();
    return QDListDataSource::tableViewCellClassForObject(tableView, object);
}

std::shared_ptr<UIImage> QDAddressDataSource::imageForEmpty() { return URLImageResponse::cachedImageForURL(kEmptyImageURL); }

std::shared_ptr<NSObject> QDAddressDataSource::rowTarget() {
    if (!addressModel_) return nullptr;
    const auto delegates = addressModel_->delegates();
    // Scans from the end of the delegate list, so the last view controller in it wins; delegates
    // that are not view controllers are skipped.
    for (auto it = delegates.rbegin(); it != delegates.rend(); ++it)
        if (auto screen = std::dynamic_pointer_cast<UIViewController>(*it)) return screen;
    return nullptr;
}

void QDAddressDataSource::tableViewDidLoadModel(UITableView*) {
    std::vector<std::shared_ptr<NSObject>> rows;
    // With no model or no list yet, the rows are replaced by an empty list rather than kept from
    // the previous load.
    if (addressModel_ && addressModel_->addressList()) {
        auto target = rowTarget();
        const std::string selector = rowSelector();
        for (const auto& address : *addressModel_->addressList()) {
            const auto& a = *address;
            // Example: fullName "Wang", province "Zhe", city "Hang" gives "Wang  ZheHang" followed
            // by the rectified area; a missing part adds nothing.
            auto item = QDAddressItem::itemWithTextSubtitleStatus(
                a.fullName.value_or("") + "  " + a.province.value_or("") + a.city.value_or("") +
                    NSStringAdditions::rectifyString(a.area),
                a.addressDetail.value_or(""), a.status.value_or(""));
            item->setDelegate(target);
            item->setSelector(selector);
            rows.push_back(item);
        }
    }
    setItems(std::move(rows));
}

std::shared_ptr<QDShippingAddress> QDAddressDataSource::addressForItem(const std::shared_ptr<NSObject>& item) const {
    if (!item || !addressModel_ || !addressModel_->addressList()) return nullptr;
    const auto& list = *addressModel_->addressList();
    const auto& rows = items();
    // Matches by pointer identity; row i pairs with list entry i because each load appends one row
    // per address in order, and if the list has shrunk since that load the bound check returns
    // nullptr instead of reading past it.
    auto found = std::find(rows.begin(), rows.end(), item);
    if (found == rows.end()) return nullptr;
    const size_t index = size_t(found - rows.begin());
    return index < list.size() ? list[index] : nullptr;
}
