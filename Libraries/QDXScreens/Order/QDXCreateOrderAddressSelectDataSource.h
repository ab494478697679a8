// The address chooser's list over a QDAddressModel: after each load one
// QDXCreateOrderAddressSelectItem per address, in the model's order, the one whose
// delivery id is that of currentSelectAddress checked (none without a current address).
#pragma once

#include <memory>

#include "Libraries/QDSDK/Classes/Models/QDShippingAddress.h"
#include "Libraries/QDXScreens/Order/QDCreateOrderSelectDataSource.h"

class QDXCreateOrderAddressSelectDataSource : public QDCreateOrderSelectDataSource {
    QD_CLASS(QDXCreateOrderAddressSelectDataSource, QDCreateOrderSelectDataSource)
public:
    QDXCreateOrderAddressSelectDataSource() = default;

    const std::shared_ptr<QDShippingAddress>& currentSelectAddress() const { return currentSelectAddress_; }
    void setCurrentSelectAddress(std::shared_ptr<QDShippingAddress> address) { currentSelectAddress_ = std::move(address); }

    Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) override;
    void tableViewDidLoadModel(UITableView* tableView) override;

private:
    std::shared_ptr<QDShippingAddress> currentSelectAddress_;
};
