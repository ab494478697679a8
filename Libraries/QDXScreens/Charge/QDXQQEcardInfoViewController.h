// The confirmation of a QQ voz-up: "充值信息" the QQ number, the voz-up type and the face
// value; "宝贝信息" the bare price, the item's name and the seller. The order is
// QDEcardInfoViewController's. The game screen (QDXGameEcardInfoViewController) builds on it.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDSDK/Classes/Models/QDChargeItem.h"
#include "Libraries/QDXScreens/Charge/QDEcardInfoViewController.h"

class QDXQQEcardInfoViewController : public QDEcardInfoViewController {
    QD_CLASS(QDXQQEcardInfoViewController, QDEcardInfoViewController)
public:
    QDXQQEcardInfoViewController() = default;
    static std::shared_ptr<QDXQQEcardInfoViewController> initWithTypeGameQQEcardAccountStringAccountCatNameAccountFaceName(
        std::string type, std::shared_ptr<QDGameQQEcard> gameQQEcard, std::string accountString,
        std::string accountCatName, std::string accountFaceName);

    const std::string& accountCatName() const { return accountCatName_; }
    const std::string& accountFaceName() const { return accountFaceName_; }
    const std::shared_ptr<QDGameQQEcard>& gameQQEcard() const { return gameQQEcard_; }

    std::string titleImageName() override { return "charge_title_qq"; }
    std::string modelLoadingText() override { return "正在为QQ充值下单..."; }

protected:
    // Fills the screen's fields (the game screen's initializer passes on to it).
    void setUp(std::string type, std::shared_ptr<QDGameQQEcard> gameQQEcard, std::string accountString,
               std::string accountCatName, std::string accountFaceName);
    Rows rechargeRows() override;
    Rows itemRows() override;
    QDText orderItemId() const override { return gameQQEcard_->itemId; }

private:
    std::string accountCatName_, accountFaceName_;
    std::shared_ptr<QDGameQQEcard> gameQQEcard_ = std::make_shared<QDGameQQEcard>();
};
