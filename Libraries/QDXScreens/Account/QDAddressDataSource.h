// The rows of the address book over the address list model: after each load one
// QDAddressItem per address, in order ("name  province city area" with two blanks, the
// street address under it, the status), leading to the screen that shows the list
// ("toAddressInfoViewController:" on the model's last delegate that is a screen).
// QDAddressItem rows are shown by QDAddressItemCell.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDUI/Controllers/QDListDataSource.h"
#include "Libraries/QDXScreens/Cart/QDAddressModel.h"

class QDAddressItem;

class QDAddressDataSource : public QDListDataSource {
    QD_CLASS(QDAddressDataSource, QDListDataSource)
public:
    QDAddressDataSource() = default;
    explicit QDAddressDataSource(std::shared_ptr<QDAddressModel> addressModel);
    static std::shared_ptr<QDAddressDataSource> initWithAddressModel(std::shared_ptr<QDAddressModel> addressModel);

    const std::shared_ptr<QDAddressModel>& addressModel() const { return addressModel_; }
    std::shared_ptr<Model> model() override { return addressModel_; }

    // A book without addresses says so, as the cart's confirmation does.
    static constexpr const char* kEmptyTitle = "还没有收货地址";
    static constexpr const char* kEmptyImageURL = "bundle://cart_confirm_noAddress.png";

    Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) override;
    void tableViewDidLoadModel(UITableView* tableView) override;
    std::string titleForEmpty() override { return kEmptyTitle; }
    std::shared_ptr<UIImage> imageForEmpty() override;

    // The address shown by a row item (nil when the item is not one of the rows).
    std::shared_ptr<QDShippingAddress> addressForItem(const std::shared_ptr<NSObject>& item) const;

protected:
    // Where a row's tap goes: the target and its registered selector taking the item.
    virtual std::shared_ptr<NSObject> rowTarget();
    virtual std::string rowSelector() { return "toAddressInfoViewController:"; }

private:
    std::shared_ptr<QDAddressModel> addressModel_;
};
