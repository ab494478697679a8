/*
 * Runs the shop category filter panel over one seller's QDShopCateModel. The model and the data
 * source are created lazily and share one instance; createModel hands that same model to the
 * screen. Before each appearance the data source is reinstalled and the table reloaded, which
 * picks up a selectedCatId set from outside. A tap either toggles a category's expansion and
 * rebuilds the rows, or reports the chosen category through reportFilter.
 */
#include "QDXShopCategoryViewController.h"

#include <algorithm>

#include "Platform/UIKit/UITableView.h"
#include "QDShopCatTableItem.h"

QD_REGISTER_CLASS(QDXShopCategoryViewController, b) {
    b.initializer("initWithSellerId:", &QDXShopCategoryViewController::initWithSellerId);
}

QDXShopCategoryViewController::QDXShopCategoryViewController(std::optional<std::string> sellerId)
    : QDXFilterViewController(UITableViewStylePlain), sellerId_(std::move(sellerId)) {}

const std::shared_ptr<QDShopCateModel>& QDXShopCategoryViewController::shopCatModel() {
    // sellerId_ is fixed at construction, so the model always serves the seller given then.
    if (!shopCatModel_) shopCatModel_ = std::make_shared<QDShopCateModel>(sellerId_);
    return shopCatModel_;
}

const std::shared_ptr<QDXShopCategoryDataSource>& QDXShopCategoryViewController::shopDataSource() {
    if (!shopDataSource_) {
        shopDataSource_ = std::make_shared<QDXShopCategoryDataSource>();
        shopDataSource_->setModel(shopCatModel());
    }
    return shopDataSource_;
}

void QDXShopCategoryViewController::createModel() { setModel(shopCatModel()); }

void QDXShopCategoryViewController::viewDidLoad() {
    QDXFilterViewController::viewDidLoad();
    setTitle(kPanelTitle);
    setVariableHeightRows(true);
}

void QDXShopCategoryViewController::viewWillAppear(bool animated) {
    QDXFilterViewController::viewWillAppear(animated);
    // Runs on every appearance, so changes made to shopDataSource between displays show up here.
    setDataSource(shopDataSource());
    tableView()->reloadData();
}

void QDXShopCategoryViewController::didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                                               const NSIndexPath&) {
    auto row = std::dynamic_pointer_cast<QDShopCatTableItem>(object);
    if (!row) return;
    const auto& category = row->shopCategory();
    // An unfolded category's own row is a copy without sub-categories: it chooses.
    if (category && !category->subCats.empty()) {
        // The toggle uses the row's own category object. That is the pointer reArrangeData later
        // compares with std::find.
        auto& expanded = shopDataSource()->currentExpandedItems();
        auto unfolded = std::find(expanded.begin(), expanded.end(), category);
        if (unfolded == expanded.end()) expanded.push_back(category);
        else expanded.erase(unfolded);
        // The rows are rebuilt first, then the table is reloaded, so the table reads the new
        // items.
        shopDataSource()->reArrangeData();
        tableView()->reloadData();
        return;
    }
    // The "所有分类" row reaches this line with a category that has no id. A row without a category
    // reports an empty value under the key.
    reportFilter(Value::dictionary({{kCategoryKey, category ? Value(std::static_pointer_cast<NSObject>(category)) : Value()}}));
}
