// The confirmation of a phone voz-up: what is topped up ("充值信息": the number, where it
// belongs, the face value) and the item bought ("宝贝信息": the price in 元, the seller).
// "确认充值" creates the order and hands its trade number to the payment hand-off; the
// step navigation then pops to the voz-up form. A failed order shows in the prompt
// banner, and a tap while the order runs sends nothing.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDSDK/Classes/Models/QDChargeItem.h"
#include "Libraries/QDUI/Controllers/QDStylizeMTViewController.h"
#include "Libraries/QDXScreens/Charge/QDEcardInfoSupport.h"

class QDXMobileEcardInfoViewController : public QDStylizeMTViewController {
    QD_CLASS(QDXMobileEcardInfoViewController, QDStylizeMTViewController)
public:
    QDXMobileEcardInfoViewController() = default;
    ~QDXMobileEcardInfoViewController() override;
    static std::shared_ptr<QDXMobileEcardInfoViewController> initWithTypeMobileEcardAccountStringFaceValue(
        std::string type, std::shared_ptr<QDMobileEcard> mobileEcard, std::string accountString, std::string faceValue);

    const std::string& type() const { return type_; }
    const std::string& accountString() const { return accountString_; }
    const std::string& faceValue() const { return faceValue_; }
    const std::shared_ptr<QDMobileEcard>& mobileEcard() const { return mobileEcard_; }
    const std::shared_ptr<QDChargeCreateOrderModel>& createOrderModel() const { return order_.modelIfMade(); }

    std::string titleImageName() override { return "charge_title_mobile"; }
    std::string confrmButtonTitle() override { return QDEcardInfoSupport::kConfirmTitle; }
    std::string modelLoadingText() override { return "正在为手机充值下单..."; }
    void confirmAction() override;

    void createModel() override;
    std::shared_ptr<UITableViewDelegate> createDelegate() override;
    void viewDidUnload() override;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) override;

private:
    std::string type_, accountString_, faceValue_;
    std::shared_ptr<QDMobileEcard> mobileEcard_;
    QDEcardOrder order_;
};
