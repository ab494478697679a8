/*
 * Address chooser screen. It builds its QDAddressModel and the data source over it on first use,
 * hands that source to the base select screen as its list, and reloads when the
 * refresh-all-addresses notification arrives.
 */
#include "QDXCreateOrderAddressSelectViewController.h"

#include "Libraries/QDXScreens/Cart/QDAddressModel.h"
#include "Platform/RunLoop/NSNotificationCenter.h"

QD_REGISTER_CLASS(QDXCreateOrderAddressSelectViewController, b) {
    b.initializer("initWithStyle:", &QDXCreateOrderAddressSelectViewController::initWithStyle);
}

std::shared_ptr<QDXCreateOrderAddressSelectViewController> QDXCreateOrderAddressSelectViewController::initWithStyle(
    UITableViewStyle style) {
    return std::make_shared<QDXCreateOrderAddressSelectViewController>(style);
}

QDXCreateOrderAddressSelectViewController::~QDXCreateOrderAddressSelectViewController() {
    // Removes the observer registered in viewDidLoad, so the notification center keeps no entry
    // for a destroyed screen.
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

const std::shared_ptr<QDAddressModel>& QDXCreateOrderAddressSelectViewController::addressModel() {
    if (!addressModel_) addressModel_ = std::make_shared<QDAddressModel>();
    return addressModel_;
}

const std::shared_ptr<QDXCreateOrderAddressSelectDataSource>&
QDXCreateOrderAddressSelectViewController::addressDataSource() {
    if (!addressDataSource_) {
        addressDataSource_ = std::make_shared<QDXCreateOrderAddressSelectDataSource>();
        // The model is attached when the source is made, so the data source and addressModel()
        // always share one model.
        addressDataSource_->setModel(addressModel());
    }
    return addressDataSource_;
}

std::shared_ptr<QDCreateOrderSelectDataSource> QDXCreateOrderAddressSelectViewController::selectDataSource() {
    // The base screen gets the same source on every call, since addressDataSource() keeps the
    // first one it makes.
    return addressDataSource();
}

void QDXCreateOrderAddressSelectViewController::viewDidLoad() {
    QDXCreateOrderSelectViewController::viewDidLoad();
    setVariableHeightRows(true);
    NSNotificationCenter::defaultCenter()->addObserver(
        self(), kRefreshAllAddressNotification, Value(),
        [weak = weakSelf<QDXCreateOrderAddressSelectViewController>()](const std::shared_ptr<NSNotification>&) {
            if (auto screen = weak.lock()) screen->reload();
        });
}
