// The voz panel that asks for an SMS code, or for the card's security code and
// expiry date, when the service wants them after a payment (business type 1), a
// confirmation of receipt (0) or the signing of a new card (2). The session
// controller makes it and hands it to the host as screen type 1.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UIKit/UIViewController.h"

class SPMsgCodeViewController : public UIViewController {
    QD_CLASS(SPMsgCodeViewController, UIViewController)
public:
    SPMsgCodeViewController() = default;
    // Starts with the SMS code panel showing the service's tip.
    static std::shared_ptr<SPMsgCodeViewController> initSetType(const std::string& tip, int32_t type);
    // Starts with the card-code panel asking for the expiry date and/or the security code.
    static std::shared_ptr<SPMsgCodeViewController> initSetCVV2SetType(bool validate, bool cvv2, int32_t type);

    int32_t msgType() const { return msgType_; }
    // Which panel it started with, and what that panel asks for.
    bool startsWithCardCode() const { return startsWithCardCode_; }
    const std::string& smsTip() const { return smsTip_; }
    bool wantsValidate() const { return wantsValidate_; }
    bool wantsCvv2() const { return wantsCvv2_; }

private:
    int32_t msgType_ = 0;
    bool startsWithCardCode_ = false;
    std::string smsTip_;
    bool wantsValidate_ = false;
    bool wantsCvv2_ = false;
};
