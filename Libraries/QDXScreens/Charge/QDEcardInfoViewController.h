// What the e-card confirmation screens share (QDXMobileEcardInfoViewController,
// QDXQQEcardInfoViewController and its game subclass): two sections of caption rows,
// "充值信息" and "宝贝信息", under QDEcardInfoTableViewDelegate's headers, and the voz-up
// order behind "确认充值".
//
// - "确认充值" never leaves the card: when the rows outgrow the table, it stands under them
//   at the card's bottom (the styled form's keepsConfirmButtonInView).
// - The order model is made on the first confirmation with the kind, the account and the
//   card's item; one request runs at a time (a tap while it runs sends nothing), and
//   prepareOrder sets the subclass's choices before every send.
// - An answer hands the trade number to the payment hand-off (secure pay allowed) and pops
//   the step navigation to its root, the voz-up form, without animation. A failure of any
//   model shows in the prompt banner; the screen stays.
//
// Not a class of the runtime: the screens derive from it in C++ only, so by name each is
// a direct kind of QDStylizeMTViewController.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDUI/Controllers/QDStylizeMTViewController.h"
#include "Libraries/QDXScreens/Order/QDChargeCreateOrderModel.h"

class QDEcardInfoViewController : public QDStylizeMTViewController {
public:
    using Rows = std::vector<std::shared_ptr<NSObject>>;
    static constexpr const char* kRechargeSection = "充值信息";
    static constexpr const char* kItemSection = "宝贝信息";
    static constexpr const char* kConfirmTitle = "确认充值";
    static constexpr const char* kChooseText = "请选择";

    ~QDEcardInfoViewController() override;

    // The kind as decimal text and the account topped up.
    const std::string& type() const { return type_; }
    const std::string& accountString() const { return accountString_; }
    // The order, once made.
    const std::shared_ptr<QDChargeCreateOrderModel>& createOrderModel() const { return createOrderModel_; }
    // YES while the order's request runs.
    bool isOrderRunning() const { return orderRunning_; }

    // A caption row (QDTableCaptionItem).
    static std::shared_ptr<NSObject> captionRow(const std::string& caption, const std::string& text);

    std::string confrmButtonTitle() override { return kConfirmTitle; }
    // "确认充值" stays on the card however many rows the choices bring.
    bool keepsConfirmButtonInView() override { return true; }
    void confirmAction() override { sendOrder(); }
    // The two sections of rechargeRows and itemRows.
    void createModel() override;
    std::shared_ptr<UITableViewDelegate> createDelegate() override;
    void viewDidUnload() override;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) override;

protected:
    QDEcardInfoViewController() = default;
    void setTypeAndAccountString(std::string type, std::string accountString);
    virtual Rows rechargeRows() = 0;
    virtual Rows itemRows() = 0;
    // The card's item the order buys.
    virtual QDText orderItemId() const = 0;
    virtual void prepareOrder(QDChargeCreateOrderModel&) {}
    // Makes the order on first use, lets prepareOrder set the choices, shows the loading
    // view and sends it; nothing while it runs.
    void sendOrder();

private:
    void dropOrder();

    std::string type_, accountString_;
    std::shared_ptr<QDChargeCreateOrderModel> createOrderModel_;
    bool orderRunning_ = false;
};
