// The shop's category panel ("店铺分类"): "所有分类" and the shop's categories. A
// category with sub-categories unfolds and folds on a tap; any other row (and an
// unfolded category's own row) reports its category under "shopCateogry" to the
// filter delegate. The shop screen checks the list's current category through
// shopDataSource before each display.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "QDShopCateModel.h"
#include "QDXFilterViewController.h"
#include "QDXShopCategoryDataSource.h"

class QDXShopCategoryViewController : public QDXFilterViewController {
    QD_CLASS(QDXShopCategoryViewController, QDXFilterViewController)
public:
    static constexpr const char* kPanelTitle = "店铺分类";
    static constexpr const char* kCategoryKey = "shopCateogry";

    explicit QDXShopCategoryViewController(std::optional<std::string> sellerId = std::nullopt);
    static std::shared_ptr<QDXShopCategoryViewController> initWithSellerId(const std::optional<std::string>& sellerId) {
        return std::make_shared<QDXShopCategoryViewController>(sellerId);
    }

    const std::optional<std::string>& sellerId() const { return sellerId_; }
    const std::shared_ptr<QDShopCateModel>& shopCatModel();
    const std::shared_ptr<QDXShopCategoryDataSource>& shopDataSource();

    void createModel() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath& indexPath) override;

private:
    std::optional<std::string> sellerId_;
    std::shared_ptr<QDShopCateModel> shopCatModel_;
    std::shared_ptr<QDXShopCategoryDataSource> shopDataSource_;
};
