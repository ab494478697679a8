// The voz panel that asks for an SMS code, or for the card's security code and
// expiry date, when the service wants them after a payment (business type 1), a
// confirmation of receipt (0) or the signing of a new card (2). The session
// controller makes it and hands it to the host as screen type 1.
//
// It shows one panel at a time: the SMS code panel (SPNoPasswordView of type 0)
// or the card check (SPCVVTwoView). When the service asks for the other one next,
// the new panel slides in from the right while the old one leaves to the left and
// goes 0.5 s later. Failures the service marks "not_pop_type" are shown on the
// panel in place; everything else (and closing the panel) is the session
// controller's. Portrait only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIViewController.h"

class SPCVVTwoView;
class SPNoPasswordView;

class SPMsgCodeViewController : public UIViewController {
    QD_CLASS(SPMsgCodeViewController, UIViewController)
public:
    static constexpr int32_t kBizConfirm = 0;
    static constexpr int32_t kBizPayment = 1;
    static constexpr int32_t kBizSignCard = 2;

    // The dark band across the screen, 190 high, without a panel.
    SPMsgCodeViewController();
    // init:setType: starts with the SMS code panel showing the service's tip.
    static std::shared_ptr<SPMsgCodeViewController> initSetType(const std::string& tip, int32_t type);
    // init:setCVV2:setType: starts with the card check asking for the expiry date
    // and/or the security code (the expiry flag first).
    static std::shared_ptr<SPMsgCodeViewController> initSetCVV2SetType(bool validate, bool cvv2, int32_t type);

    // ---- callbacks of the panels (registered selectors)
    // The SMS panel's confirm: sends the code for the business type.
    void okCallBack(const std::string& code);
    // The card check's confirm: the expiry date and the security code, each nil when not asked for.
    void cvv2CallBackSetCVV2(const Value& validate, const Value& cvv2);

    // Replaces the SMS panel by a new one with that tip (sliding in over a card check).
    void createMsgViewSetType(const std::string& tip, int32_t type);
    // Replaces the card check by a new one (sliding in over an SMS panel).
    void createCVV2ViewSetCVV2(bool validate, bool cvv2);
    void animationFromViewToView(const std::shared_ptr<UIView>& oldView, const std::shared_ptr<UIView>& newView);
    // Takes the panel out and forgets it.
    void removeSubview(const std::shared_ptr<UIView>& view);

    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const override {
        return orientation == UIInterfaceOrientationPortrait;
    }

    int32_t msgType() const { return msgType_; }
    const std::shared_ptr<SPNoPasswordView>& msgCodeView() const { return msgCodeView_; }
    const std::shared_ptr<SPCVVTwoView>& cvv2View() const { return cvv2View_; }
    // Which panel it started with, and what that panel asks for.
    bool startsWithCardCode() const { return startsWithCardCode_; }
    const std::string& smsTip() const { return smsTip_; }
    bool wantsValidate() const { return wantsValidate_; }
    bool wantsCvv2() const { return wantsCvv2_; }

private:
    std::shared_ptr<SPNoPasswordView> makeMsgView(const std::string& tip);
    std::shared_ptr<SPCVVTwoView> makeCVV2View(bool validate, bool cvv2);
    void showOnSMSPanel(const std::string& message);

    int32_t msgType_ = 0;
    std::shared_ptr<SPNoPasswordView> msgCodeView_;
    std::shared_ptr<SPCVVTwoView> cvv2View_;
    bool startsWithCardCode_ = false;
    std::string smsTip_;
    bool wantsValidate_ = false;
    bool wantsCvv2_ = false;
};
