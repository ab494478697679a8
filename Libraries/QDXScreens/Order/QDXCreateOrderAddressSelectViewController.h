// The shipping-address chooser of the order form (the flight order screen uses it too):
// the signed-in user's addresses loaded by a QDAddressModel, one row each, the current
// address (addressDataSource()->setCurrentSelectAddress) checked. A tapped address goes
// to the select delegate as its QDXCreateOrderAddressSelectItem; the screen stays.
// "QDXRefreshAllAddressNotification" (an address saved, made default or deleted
// elsewhere) loads the list again. A failed load shows the compact error view
// ("加载失败点击刷新" beside the refresh picture), whose picture loads again (or logs in
// again when the login is no longer valid).
#pragma once

#include <memory>

#include "Libraries/QDXScreens/Order/QDXCreateOrderAddressSelectDataSource.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderSelectViewController.h"

class QDAddressModel;

class QDXCreateOrderAddressSelectViewController : public QDXCreateOrderSelectViewController {
    QD_CLASS(QDXCreateOrderAddressSelectViewController, QDXCreateOrderSelectViewController)
public:
    static constexpr const char* kRefreshAllAddressNotification = "QDXRefreshAllAddressNotification";

    using QDXCreateOrderSelectViewController::QDXCreateOrderSelectViewController;
    ~QDXCreateOrderAddressSelectViewController() override;
    static std::shared_ptr<QDXCreateOrderAddressSelectViewController> initWithStyle(UITableViewStyle style);

    // Made on first use.
    const std::shared_ptr<QDAddressModel>& addressModel();
    // Made on first use, over addressModel().
    const std::shared_ptr<QDXCreateOrderAddressSelectDataSource>& addressDataSource();
    // The address list is the screen's list.
    std::shared_ptr<QDCreateOrderSelectDataSource> selectDataSource() override;

    void viewDidLoad() override;
    int styleForEmpty() override { return kLeftImageViewStyle; }
    int styleForError(const std::shared_ptr<NSError>& error) override { return kLeftImageViewStyle; }

private:
    std::shared_ptr<QDAddressModel> addressModel_;
    std::shared_ptr<QDXCreateOrderAddressSelectDataSource> addressDataSource_;
};
