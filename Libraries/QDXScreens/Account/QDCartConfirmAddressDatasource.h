// The address book as the order confirmation's chooser: the same rows, whose tap sends
// "haveSelectedAddress:" with the tapped QDShippingAddress to addressSelectedDelegate
// (not retained) when its class registers that selector, and opens nothing.
#pragma once

#include <memory>

#include "Libraries/QDXScreens/Account/QDAddressDataSource.h"

class QDCartConfirmAddressDatasource : public QDAddressDataSource {
    QD_CLASS(QDCartConfirmAddressDatasource, QDAddressDataSource)
public:
    static constexpr const char* kSelectedSelector = "haveSelectedAddress:";

    QDCartConfirmAddressDatasource() = default;
    explicit QDCartConfirmAddressDatasource(std::shared_ptr<QDAddressModel> addressModel)
        : QDAddressDataSource(std::move(addressModel)) {}
    static std::shared_ptr<QDCartConfirmAddressDatasource> initWithAddressModel(
        std::shared_ptr<QDAddressModel> addressModel);

    std::shared_ptr<NSObject> addressSelectedDelegate() const { return addressSelectedDelegate_.lock(); }
    void setAddressSelectedDelegate(const std::shared_ptr<NSObject>& delegate) { addressSelectedDelegate_ = delegate; }

    // A row's tap: the item of the row.
    void selectAddress(const std::shared_ptr<NSObject>& item);

protected:
    std::shared_ptr<NSObject> rowTarget() override { return self<NSObject>(); }
    std::string rowSelector() override { return "selectAddress:"; }

private:
    std::weak_ptr<NSObject> addressSelectedDelegate_;
};
