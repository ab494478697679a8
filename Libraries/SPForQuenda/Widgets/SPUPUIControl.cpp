/*
 * Thin factories that create a tip dialog, a no-password panel or an identity form and hand them
 * back. The two views start with a zero frame, so callers must place and size them.
 */
#include "SPUPUIControl.h"

#include "Libraries/SPForQuenda/Controllers/SPTipdialogViewController.h"
#include "Libraries/SPForQuenda/Views/SPNoPasswordView.h"
#include "Libraries/SPForQuenda/Views/SPSafecertifyView.h"

QD_IMPLEMENT_CLASS(SPUPUIControl)

std::shared_ptr<SPTipdialogViewController> SPUPUIControl::createTipDialog(std::shared_ptr<SPTipDialogInfo> info) {
    return SPTipdialogViewController::init(std::move(info));
}

std::shared_ptr<SPNoPasswordView> SPUPUIControl::createUpViewSetTypeSetcallBackSetTarget(
    const std::optional<std::string>& text, int32_t type, const std::string& callBack, NSObject* target) {
    // The panel gets its content from a second call after construction; the text, type, callback
    // and target are passed through unchanged.
    auto panel = std::make_shared<SPNoPasswordView>(CGRectZero);
    panel->createCodecontrollerSetTypeSetcallBackSetTarget(text, type, callBack, target);
    return panel;
}

std::shared_ptr<SPSafecertifyView>
SPUPUIControl::createSafeviewSetPhonenumberSetOkCallbackSetCancelcallbackSetTargetSetIsMobileSetTip(
    const std::string& account, const std::string& phoneNumber, const std::string& okCallBack,
    const std::string& cancelCallBack, NSObject* target, int32_t mode, const std::optional<std::string>& tip) {
    auto form = std::make_shared<SPSafecertifyView>(CGRectZero);
    // As with the panel, the form is set up after construction, and every argument, the mode and
    // optional tip included, is forwarded unchanged.
    form->createSafecertifyViewSetPhonenumberSetOkCallbackSetCancelcallbackSetTargetSetIsMobileSetTip(
        account, phoneNumber, okCallBack, cancelCallBack, target, mode, tip);
    return form;
}
