// The confirmation of a phone voz-up: "充值信息" the number, where it belongs and the face
// value; "宝贝信息" the price in 元 and the seller. The order is QDEcardInfoViewController's.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDSDK/Classes/Models/QDChargeItem.h"
#include "Libraries/QDXScreens/Charge/QDEcardInfoViewController.h"

class QDXMobileEcardInfoViewController : public QDEcardInfoViewController {
    QD_CLASS(QDXMobileEcardInfoViewController, QDEcardInfoViewController)
public:
    QDXMobileEcardInfoViewController() = default;
    static std::shared_ptr<QDXMobileEcardInfoViewController> initWithTypeMobileEcardAccountStringFaceValue(
        std::string type, std::shared_ptr<QDMobileEcard> mobileEcard, std::string accountString, std::string faceValue);

    const std::string& faceValue() const { return faceValue_; }
    const std::shared_ptr<QDMobileEcard>& mobileEcard() const { return mobileEcard_; }

    std::string titleImageName() override { return "charge_title_mobile"; }
    std::string modelLoadingText() override { return "正在为手机充值下单..."; }

protected:
    Rows rechargeRows() override;
    Rows itemRows() override;
    QDText orderItemId() const override { return mobileEcard_->itemId; }

private:
    std::string faceValue_;
    std::shared_ptr<QDMobileEcard> mobileEcard_ = std::make_shared<QDMobileEcard>();
};
