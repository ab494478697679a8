// The confirmation of a QQ voz-up: what is topped up ("充值信息": the QQ number, the voz-up
// type, the face value) and the item bought ("宝贝信息": the bare price, the item's name,
// the seller). "确认充值" creates the order and hands its trade number to the payment
// hand-off; the step navigation then pops to the voz-up form. A failed order shows in
// the prompt banner, and a tap while the order runs sends nothing. The game screen
// (QDXGameEcardInfoViewController) builds on it.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDSDK/Classes/Models/QDChargeItem.h"
#include "Libraries/QDUI/Controllers/QDStylizeMTViewController.h"
#include "Libraries/QDXScreens/Charge/QDEcardInfoSupport.h"

class QDXQQEcardInfoViewController : public QDStylizeMTViewController {
    QD_CLASS(QDXQQEcardInfoViewController, QDStylizeMTViewController)
public:
    QDXQQEcardInfoViewController() = default;
    ~QDXQQEcardInfoViewController() override;
    static std::shared_ptr<QDXQQEcardInfoViewController> initWithTypeGameQQEcardAccountStringAccountCatNameAccountFaceName(
        std::string type, std::shared_ptr<QDGameQQEcard> gameQQEcard, std::string accountString,
        std::string accountCatName, std::string accountFaceName);

    const std::string& type() const { return type_; }
    const std::string& accountString() const { return accountString_; }
    const std::string& accountCatName() const { return accountCatName_; }
    const std::string& accountFaceName() const { return accountFaceName_; }
    const std::shared_ptr<QDGameQQEcard>& gameQQEcard() const { return gameQQEcard_; }
    const std::shared_ptr<QDChargeCreateOrderModel>& createOrderModel() const { return order_.modelIfMade(); }
    // YES while the order's request runs (confirm is ignored then).
    bool isOrderRunning() const { return order_.isRunning(); }

    std::string titleImageName() override { return "charge_title_qq"; }
    std::string confrmButtonTitle() override { return QDEcardInfoSupport::kConfirmTitle; }
    std::string modelLoadingText() override { return "正在为QQ充值下单..."; }
    void confirmAction() override;

    void createModel() override;
    std::shared_ptr<UITableViewDelegate> createDelegate() override;
    void viewDidUnload() override;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) override;

protected:
    // Fills the screen's fields (the game screen's initializer passes on to it).
    void setUp(std::string type, std::shared_ptr<QDGameQQEcard> gameQQEcard, std::string accountString,
               std::string accountCatName, std::string accountFaceName);
    // The rows of "宝贝信息".
    std::vector<std::shared_ptr<NSObject>> itemSectionRows() const;
    // Makes the order on first use, lets prepareOrder set the choices, and sends it.
    void sendOrder();
    virtual void prepareOrder(QDChargeCreateOrderModel&) {}

private:
    std::string type_, accountString_, accountCatName_, accountFaceName_;
    std::shared_ptr<QDGameQQEcard> gameQQEcard_;
    QDEcardOrder order_;
};
