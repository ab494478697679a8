/*
 * Runs the SMS code panel and the card check one at a time. Each panel's confirm goes to the
 * service through the shared lib. The answer either swaps in the other panel or writes the
 * service's message on the current one. The two factories choose the starting panel and record the
 * business type. okCallBack picks its service call by that type, and the card check's answer
 * passes it on to the new SMS panel. Every service callback holds the controller weakly, so an
 * answer that arrives after the controller is gone does nothing.
 */
#include "SPMsgCodeViewController.h"

#include "Libraries/SPForQuenda/Models/SPConfirmTradeInfo.h"
#include "Libraries/SPForQuenda/Models/SPOldCardPayInfo.h"
#include "Libraries/SPForQuenda/Models/SPSignNewCardInfo.h"
#include "Libraries/SPForQuenda/Service/SPForQuendaLib.h"
#include "Libraries/SPForQuenda/Views/SPCVVTwoView.h"
#include "Libraries/SPForQuenda/Views/SPNoPasswordView.h"
#include "Libraries/SPForQuenda/Views/SPVozPanel.h"
#include "Libraries/SPForQuenda/Widgets/SPUPUIControl.h"

// These selector strings must match the names the panels are given as callbacks ("okCallBack:" in
// makeMsgView, "cvv2CallBack:setCVV2:" in makeCVV2View); renaming one side breaks the link.
QD_REGISTER_CLASS(SPMsgCodeViewController, b) {
    b.selector("okCallBack:", &SPMsgCodeViewController::okCallBack);
    b.selector("cvv2CallBack:setCVV2:", &SPMsgCodeViewController::cvv2CallBackSetCVV2);
    b.selector("createMsgView:setType:", &SPMsgCodeViewController::createMsgViewSetType);
    b.selector("createCVV2View:setCVV2:", &SPMsgCodeViewController::createCVV2ViewSetCVV2);
    b.selector("animationFromView:ToView:", &SPMsgCodeViewController::animationFromViewToView);
    b.selector("removeSubview:", &SPMsgCodeViewController::removeSubview);
}

namespace {

// A nil value, which the card check passes for a field it did not ask for, becomes nullopt;
// anything else is taken as its string.
std::optional<std::string> msgCodeText(const Value& value) {
    if (value.isNil()) return std::nullopt;
    return value.asString();
}

}  // namespace

SPMsgCodeViewController::SPMsgCodeViewController() {
    // Both factories start from this band, with flexible width and bottom margin, and then add
    // their first panel.
    SPVozPanel::setUpBand(*view(), UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleBottomMargin);
}

std::shared_ptr<SPMsgCodeViewController> SPMsgCodeViewController::initSetType(const std::string& tip, int32_t type) {
    auto controller = std::make_shared<SPMsgCodeViewController>();
    controller->msgType_ = type;
    controller->smsTip_ = tip;
    // Only the SMS panel exists now, so a later switch to a card check slides from it.
    controller->msgCodeView_ = controller->makeMsgView(tip);
    controller->view()->addSubview(controller->msgCodeView_);
    return controller;
}

std::shared_ptr<SPMsgCodeViewController> SPMsgCodeViewController::initSetCVV2SetType(bool validate, bool cvv2,
                                                                                     int32_t type) {
    auto controller = std::make_shared<SPMsgCodeViewController>();
    controller->msgType_ = type;
    // These flags record only the starting panel; later swaps never update them, and neither does
    // smsTip_.
    controller->startsWithCardCode_ = true;
    controller->wantsValidate_ = validate;
    controller->wantsCvv2_ = cvv2;
    controller->cvv2View_ = controller->makeCVV2View(validate, cvv2);
    controller->view()->addSubview(controller->cvv2View_);
    return controller;
}

std::shared_ptr<SPNoPasswordView> SPMsgCodeViewController::makeMsgView(const std::string& tip) {
    return SPUPUIControl::createUpViewSetTypeSetcallBackSetTarget(tip, SPNoPasswordView::kTypeSMSCode, "okCallBack:",
                                                                 this);
}

std::shared_ptr<SPCVVTwoView> SPMsgCodeViewController::makeCVV2View(bool validate, bool cvv2) {
    // The card check is sized to the controller view's frame as it is at the moment the check is
    // built.
    auto panel = std::make_shared<SPCVVTwoView>(view()->frame(), validate, cvv2);
    panel->setTarget(this);
    panel->setSelCallBack("cvv2CallBack:setCVV2:");
    return panel;
}

void SPMsgCodeViewController::showOnSMSPanel(const std::string& message) {
    // Nothing is shown while no SMS panel is up, for example when the card check is the only
    // panel.
    if (msgCodeView_) msgCodeView_->setErrorMsg(message);
}

void SPMsgCodeViewController::okCallBack(const std::string& code) {
    auto weak = weakSelf<SPMsgCodeViewController>();
    auto lib = SPForQuendaLib::shareLib();
    // A confirmation of receipt handles only failures shown in place; the session controller
    // handles every other outcome.
    if (msgType_ == kBizConfirm) {
        lib->confirmTradeCheckSMSCodeComplation(code, [weak](const std::shared_ptr<SPConfirmTradeInfo>& model) {
            auto self = weak.lock();
            if (self && SPForQuendaLib::failedInPlace(model)) self->showOnSMSPanel(model->message());
        });
    } else if (msgType_ == kBizPayment) {
        lib->checkSMSCodeComplation(code, [weak](const std::shared_ptr<SPOldCardPayInfo>& model) {
            auto self = weak.lock();
            if (!self || !model) return;
            // A successful payment check that still needs the expiry date or the security code
            // switches to a card check, passing the expiry flag first; any other success is left
            // to the session controller.
            if (model->status() && (model->needCvv2() || model->needValidate()))
                self->createCVV2ViewSetCVV2(model->needValidate(), model->needCvv2());
            else if (SPForQuendaLib::failedInPlace(model))
                self->showOnSMSPanel(model->message());
        });
    } else if (msgType_ == kBizSignCard) {
        lib->signNewCardCheckSMSCodeComplation(code, [weak](const std::shared_ptr<SPSignNewCardInfo>& model) {
            auto self = weak.lock();
            // A failed card signing shows the first entry of its error list; a missing or empty
            // list, or a null first entry, shows nothing.
            if (!self || !SPForQuendaLib::failedInPlace(model)) return;
            if (const auto& list = model->errorlist(); list && !list->empty() && list->front())
                self->showOnSMSPanel(list->front()->errorMsg());
        });
    }
}

void SPMsgCodeViewController::cvv2CallBackSetCVV2(const Value& validate, const Value& cvv2) {
    auto weak = weakSelf<SPMsgCodeViewController>();
    SPForQuendaLib::shareLib()->checkValidateCvv2Complation(
        msgCodeText(validate), msgCodeText(cvv2), [weak](const std::shared_ptr<SPOldCardPayInfo>& model) {
            auto self = weak.lock();
            if (!self || !model) return;
            // When the card check's answer asks for an SMS code, a new SMS panel takes the
            // service's tip and keeps this controller's business type.
            if (model->status() && model->needSmsCode()) {
                self->createMsgViewSetType(model->smsTip(), self->msgType_);
            } else if (SPForQuendaLib::failedInPlace(model) && self->cvv2View_) {
                // Each message at its own field: the expiry's first, the security code's second.
                self->cvv2View_->setErrorMsgSetCVV2(SPPwdErrorInfo::messageOfType(model->errorList(), "validate"),
                                                    SPPwdErrorInfo::messageOfType(model->errorList(), "cvv2"));
            }
        });
}

void SPMsgCodeViewController::createMsgViewSetType(const std::string& tip, int32_t type) {
    // Any old SMS panel goes at once, without a slide; only a card check is animated away.
    if (msgCodeView_) msgCodeView_->removeFromSuperview();
    msgCodeView_.reset();
    msgType_ = type;
    msgCodeView_ = makeMsgView(tip);
    view()->addSubview(msgCodeView_);
    // The new panel slides in only when there is a card check to slide it over; otherwise it just
    // appears.
    if (cvv2View_) animationFromViewToView(cvv2View_, msgCodeView_);
}

void SPMsgCodeViewController::createCVV2ViewSetCVV2(bool validate, bool cvv2) {
    // As in createMsgViewSetType, an old card check is dropped at once, and only an SMS panel is
    // slid away.
    if (cvv2View_) cvv2View_->removeFromSuperview();
    cvv2View_ = makeCVV2View(validate, cvv2);
    view()->addSubview(cvv2View_);
    if (msgCodeView_) animationFromViewToView(msgCodeView_, cvv2View_);
}

void SPMsgCodeViewController::animationFromViewToView(const std::shared_ptr<UIView>& oldView,
                                                     const std::shared_ptr<UIView>& newView) {
    SPVozPanel::slide("changeView", oldView, newView, self());
}

void SPMsgCodeViewController::removeSubview(const std::shared_ptr<UIView>& view) {
    if (!view) return;
    view->removeFromSuperview();
    // A view that is neither panel is only removed. Clearing the matching pointer keeps later
    // swaps and error messages from using a panel that is no longer shown.
    if (view == cvv2View_) cvv2View_.reset();
    if (view == msgCodeView_) msgCodeView_.reset();
}
