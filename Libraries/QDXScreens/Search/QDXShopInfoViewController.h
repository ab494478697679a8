// The shop information panel ("店铺信息"): the shop card and the seller's detailed
// ratings. The shop screen hands over its loaded information model, so the panel
// shows it at once; made with a seller id alone (the item page), it loads its own.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "QDShopInfoModel.h"
#include "QDXShopInfoDataSource.h"
#include "QDXTitleViewController.h"

class QDXShopInfoViewController : public QDXTitleViewController {
    QD_CLASS(QDXShopInfoViewController, QDXTitleViewController)
public:
    static constexpr const char* kPanelTitle = "店铺信息";

    explicit QDXShopInfoViewController(std::optional<std::string> sellerId = std::nullopt);
    static std::shared_ptr<QDXShopInfoViewController> initWithSellerId(const std::optional<std::string>& sellerId) {
        return std::make_shared<QDXShopInfoViewController>(sellerId);
    }

    const std::optional<std::string>& sellerId() const { return sellerId_; }
    // Made on first use for the seller id.
    const std::shared_ptr<QDShopInfoModel>& shopInfoModel();
    void setShopInfoModel(std::shared_ptr<QDShopInfoModel> model);
    const std::shared_ptr<QDXShopInfoDataSource>& shopInfoDataSource();

    void createModel() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::optional<std::string> sellerId_;
    std::shared_ptr<QDShopInfoModel> shopInfoModel_;
    std::shared_ptr<QDXShopInfoDataSource> shopInfoDataSource_;
};
