/*
 * Turns a loaded QDAddressModel into address rows with the current one checked. It maps those rows
 * to QDXCreateOrderAddressSelectCell and leaves any other object to the base data source.
 */
#include "QDXCreateOrderAddressSelectDataSource.h"

#include "Libraries/QDXScreens/Cart/QDAddressModel.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderAddressSelectCell.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderAddressSelectItem.h"

QD_REGISTER_CLASS(QDXCreateOrderAddressSelectDataSource, b) {
    b.property("currentSelectAddress", &QDXCreateOrderAddressSelectDataSource::currentSelectAddress,
               &QDXCreateOrderAddressSelectDataSource::setCurrentSelectAddress);
}

Class QDXCreateOrderAddressSelectDataSource::tableViewCellClassForObject(UITableView* tableView,
                                                                        const std::shared_ptr<NSObject>& object) {
    // isMemberOfClass is an exact class test, so a subclass of the item falls through to the base
    // mapping.
    if (object && object->isMemberOfClass(QDXCreateOrderAddressSelectItem::staticClass()))
        return QDXCreateOrderAddressSelectCell::staticClass();
    return QDCreateOrderSelectDataSource::tableViewCellClassForObject(tableView, object);
}

void QDXCreateOrderAddressSelectDataSource::tableViewDidLoadModel(UITableView*) {
    std::vector<std::shared_ptr<NSObject>> rows;
    auto addresses = std::dynamic_pointer_cast<QDAddressModel>(model());
    // Without a current address the id to match stays empty, and no row gets checked.
    const QDText current = currentSelectAddress_ ? currentSelectAddress_->deliverId : std::nullopt;
    // A model of another class, or one without an address list, gives an empty list, which still
    // replaces the old rows.
    if (addresses && addresses->addressList()) {
        for (const auto& address : *addresses->addressList()) {
            auto item = QDXCreateOrderAddressSelectItem::itemWithAddress(address);
            // A row whose own id is missing stays unchecked. If several addresses share the
            // current id, every one of them is checked.
            item->setChecked(current && item->deliverId() == current);
            rows.push_back(std::move(item));
        }
    }
    setItems(std::move(rows));
}
