// The shop-information demo: loads a nick's shop information and, once it arrives, shows
// the single row "Success.". Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDShell/Demo/DemoShopInfoModel.h"
#include "Libraries/QDUI/Controllers/QDTableViewController.h"

class DemoShopInfoViewController : public QDTableViewController {
    QD_CLASS(DemoShopInfoViewController, QDTableViewController)
public:
    static constexpr const char* kSuccessRow = "Success.";

    DemoShopInfoViewController() = default;
    static std::shared_ptr<DemoShopInfoViewController> initWithNickQuery(const std::string& nick, const Value& query);

    const std::shared_ptr<DemoShopInfoModel>& shopInfoModel() const { return shopInfoModel_; }

private:
    std::shared_ptr<DemoShopInfoModel> shopInfoModel_;
};
