// Factories of the kit's composite views and dialogs (class methods only).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Runtime/NSObject.h"

class SPNoPasswordView;
class SPSafecertifyView;
class SPTipDialogInfo;
class SPTipdialogViewController;

class SPUPUIControl : public NSObject {
    QD_CLASS(SPUPUIControl, NSObject)
public:
    // The tip dialog of the description.
    static std::shared_ptr<SPTipdialogViewController> createTipDialog(std::shared_ptr<SPTipDialogInfo> info);
    // A code entry or no-password panel of that control type (see SPNoPasswordView),
    // calling back the target (not retained) with the selector.
    static std::shared_ptr<SPNoPasswordView> createUpViewSetTypeSetcallBackSetTarget(
        const std::optional<std::string>& text, int32_t type, const std::string& callBack, NSObject* target);
    // The identity form for the account in that mode (see SPSafecertifyView).
    static std::shared_ptr<SPSafecertifyView> createSafeviewSetPhonenumberSetOkCallbackSetCancelcallbackSetTargetSetIsMobileSetTip(
        const std::string& account, const std::string& phoneNumber, const std::string& okCallBack,
        const std::string& cancelCallBack, NSObject* target, int32_t mode, const std::optional<std::string>& tip);
};
