// What the e-card confirmation screens share: their caption rows, the order they create
// (made on first confirmation, one request at a time) and what follows its answer.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDXScreens/Order/QDChargeCreateOrderModel.h"

class Model;
class NSError;
class NSObject;
class QDStylizeMTViewController;

// One screen's voz-up order: the model and whether its request runs.
class QDEcardOrder {
public:
    // The model, made on first use with the kind, account and item and the screen in its
    // delegate list.
    const std::shared_ptr<QDChargeCreateOrderModel>& model(QDStylizeMTViewController& screen, const std::string& type,
                                                           const std::string& account, const QDText& itemId);
    const std::shared_ptr<QDChargeCreateOrderModel>& modelIfMade() const { return model_; }
    bool isRunning() const { return running_; }
    // Shows the screen's loading view and sends the order; nothing while one runs.
    void send(QDStylizeMTViewController& screen);
    // The order's answer: the trade number goes to the payment hand-off (secure pay
    // allowed) and the step navigation pops to its root without animation. NO for
    // another model.
    bool finished(QDStylizeMTViewController& screen, const std::shared_ptr<Model>& model);
    // The order's failure ends the run (the screen shows the error). NO for another model.
    bool failed(const std::shared_ptr<Model>& model);
    // The screen leaves the model's delegate list and the model goes.
    void drop(QDStylizeMTViewController& screen);

private:
    std::shared_ptr<QDChargeCreateOrderModel> model_;
    bool running_ = false;
};

namespace QDEcardInfoSupport {
inline constexpr const char* kRechargeSection = "充值信息";
inline constexpr const char* kItemSection = "宝贝信息";
inline constexpr const char* kConfirmTitle = "确认充值";
inline constexpr const char* kChooseText = "请选择";
// A caption row (QDTableCaptionItem).
std::shared_ptr<NSObject> captionRow(const std::string& caption, const std::string& text);
}  // namespace QDEcardInfoSupport
