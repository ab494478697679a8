/*
 * Runs the shop information screen for one seller. A QDShopInfoModel and a QDXShopInfoDataSource
 * are created lazily and can be swapped by setShopInfoModel. createModel gives the screen the same
 * model, and viewWillAppear installs the data source. When a model has already been loaded
 * elsewhere, the rows are built by hand, because no load event will arrive.
 */
#include "QDXShopInfoViewController.h"

QD_REGISTER_CLASS(QDXShopInfoViewController, b) {
    b.initializer("initWithSellerId:", &QDXShopInfoViewController::initWithSellerId);
}

QDXShopInfoViewController::QDXShopInfoViewController(std::optional<std::string> sellerId)
    : QDXTitleViewController(UITableViewStylePlain), sellerId_(std::move(sellerId)) {}

const std::shared_ptr<QDShopInfoModel>& QDXShopInfoViewController::shopInfoModel() {
    if (!shopInfoModel_) shopInfoModel_ = std::make_shared<QDShopInfoModel>(sellerId_);
    return shopInfoModel_;
}

// Only an existing data source is repointed; the screen's own model stays what createModel set.
// Passing null makes the next shopInfoModel call create a fresh model for sellerId_.
void QDXShopInfoViewController::setShopInfoModel(std::shared_ptr<QDShopInfoModel> model) {
    shopInfoModel_ = std::move(model);
    if (shopInfoDataSource_) shopInfoDataSource_->setModel(shopInfoModel());
}

const std::shared_ptr<QDXShopInfoDataSource>& QDXShopInfoViewController::shopInfoDataSource() {
    if (!shopInfoDataSource_) {
        shopInfoDataSource_ = std::make_shared<QDXShopInfoDataSource>();
        shopInfoDataSource_->setModel(shopInfoModel());
    }
    return shopInfoDataSource_;
}

// Goes through the getter, so a model handed over with setShopInfoModel before this call becomes
// the screen's model.
void QDXShopInfoViewController::createModel() { setModel(shopInfoModel()); }

void QDXShopInfoViewController::viewDidLoad() {
    QDXTitleViewController::viewDidLoad();
    setTitle(kPanelTitle);
    setVariableHeightRows(true);
}

void QDXShopInfoViewController::viewWillAppear(bool animated) {
    QDXTitleViewController::viewWillAppear(animated);
    auto source = shopInfoDataSource();
    // The shop screen hands over its information already loaded: no load will come to make
    // the rows, so they are made from it now.
    if (source != dataSource() && shopInfoModel()->isLoaded() && !shopInfoModel()->isLoading())
        source->tableViewDidLoadModel(tableView().get());
    setDataSource(source);
}
