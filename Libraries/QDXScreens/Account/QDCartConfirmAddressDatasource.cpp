/*
 * Reuses the address book rows but points each row's tap at itself; selectAddress maps the item
 * back to its address and forwards it to the weakly held delegate.
 */
#include "Libraries/QDXScreens/Account/QDCartConfirmAddressDatasource.h"

QD_REGISTER_CLASS(QDCartConfirmAddressDatasource, b) {
    b.initializer("initWithAddressModel:", &QDCartConfirmAddressDatasource::initWithAddressModel);
    b.property("addressSelectedDelegate", &QDCartConfirmAddressDatasource::addressSelectedDelegate,
               &QDCartConfirmAddressDatasource::setAddressSelectedDelegate);
    b.selector("selectAddress:", &QDCartConfirmAddressDatasource::selectAddress);
}

std::shared_ptr<QDCartConfirmAddressDatasource> QDCartConfirmAddressDatasource::initWithAddressModel(
    std::shared_ptr<QDAddressModel> addressModel) {
    return std::make_shared<QDCartConfirmAddressDatasource>(std::move(addressModel));
}

void QDCartConfirmAddressDatasource::selectAddress(const std::shared_ptr<NSObject>& item) {
    auto address = addressForItem(item);
    auto delegate = addressSelectedDelegate();
    // Drops the tap when the item maps to no address, the delegate is gone, or it lacks the
    // selector.
    if (!address || !delegate || !delegate->respondsToSelector(kSelectedSelector)) return;
    Value args[] = {Value(address)};
    delegate->performSelector(kSelectedSelector, args);
}
