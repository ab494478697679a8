/*
 * Runs the identity check as a chain of tagged panels on one view. setSafeParamSetMobileSetTip
 * builds the form, and the form's confirm sends the password in a way that depends on the mode.
 * Each accepted answer adds the next panel and slides it over the previous one, which it finds by
 * its tag. The mode is read from type_, so setSafeParamSetMobileSetTip must run before the form's
 * confirm can work. Service calls hold the controller weakly. A failure marked for display in
 * place is written on the panel found by tag, and every other outcome is left to the session
 * controller.
 */
#include "SPSafecertifyViewController.h"

#include "Libraries/SPForQuenda/Models/SPOTPResponeInfo.h"
#include "Libraries/SPForQuenda/Models/SPPwdAndOTPResponeInfo.h"
#include "Libraries/SPForQuenda/Models/SPPwdResponeInfo.h"
#include "Libraries/SPForQuenda/Models/SPPwdSettingResponeInfo.h"
#include "Libraries/SPForQuenda/Service/SPForQuendaLib.h"
#include "Libraries/SPForQuenda/Views/SPNoPasswordView.h"
#include "Libraries/SPForQuenda/Views/SPSafecertifyView.h"
#include "Libraries/SPForQuenda/Views/SPVozPanel.h"
#include "Libraries/SPForQuenda/Widgets/SPUPUIControl.h"

// These strings must match what the panels are given: "OkCallBack:verify:" and "CancelCallBack"
// for the form, "NoPasswordSettingCallBack:" and "TorkenCallBack:" for the later panels. Their
// spelling differs from the C++ method names.
QD_REGISTER_CLASS(SPSafecertifyViewController, b) {
    b.selector("OkCallBack:verify:", &SPSafecertifyViewController::okCallBackVerify);
    b.selector("CancelCallBack", &SPSafecertifyViewController::cancelCallBack);
    b.selector("NoPasswordSetting:", &SPSafecertifyViewController::noPasswordSetting);
    b.selector("NoPasswordSettingCallBack:", &SPSafecertifyViewController::noPasswordSettingCallBack);
    b.selector("TorkenCallBack:", &SPSafecertifyViewController::torkenCallBack);
    b.selector("animationFromView:ToView:", &SPSafecertifyViewController::animationFromViewToView);
    b.selector("removeSubview:", &SPSafecertifyViewController::removeSubview);
}

SPSafecertifyViewController::SPSafecertifyViewController() {
    // Only the width is flexible at first; setSafeParamSetMobileSetTip adds the flexible bottom
    // margin when it builds the form.
    SPVozPanel::setUpBand(*view(), UIViewAutoresizingFlexibleWidth);
}

void SPSafecertifyViewController::setSafeParamSetMobileSetTip(const std::string& logonId, int32_t mode,
                                                              const std::string& tip) {
    type_ = mode;
    logonId_ = logonId;
    tipInfo_ = tip;
    // The form's confirm and back go to the selectors registered above, with this controller as
    // their target.
    auto form = SPUPUIControl::createSafeviewSetPhonenumberSetOkCallbackSetCancelcallbackSetTargetSetIsMobileSetTip(
        logonId, "", "OkCallBack:verify:", "CancelCallBack", this, mode, tip);
    // Later steps find the form only through this tag (viewWithTag), both to write errors on it
    // and to slide it away.
    form->setTag(kFormTag);
    view()->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleBottomMargin);
    currentStatus_ = kFormTag;
    view()->addSubview(form);
}

void SPSafecertifyViewController::okCallBackVerify(const std::string& password, const std::string& code) {
    auto weak = weakSelf<SPSafecertifyViewController>();
    auto lib = SPForQuendaLib::shareLib();
    // Modes 0 and 2 share this handler, so an accepted password in either mode leads to the
    // no-password step.
    auto toNoPassword = [weak](const std::shared_ptr<SPPwdResponeInfo>& model) {
        if (auto self = weak.lock()) self->noPasswordSetting(model);
    };
    if (type_ == SPSafecertifyView::kModeSMS) {
        lib->sendInitialPwdAndSMSComplation(password, code, toNoPassword);
    } else if (type_ == SPSafecertifyView::kModePasswordOnly) {
        // Mode 2 sends no code at all (nullopt), whatever the form's second field held.
        lib->sendInitialPwdAndSMSComplation(password, std::nullopt, toNoPassword);
    } else if (type_ == SPSafecertifyView::kModeToken) {
        // Mode 1 uses a separate service call, and its answer is only used here to show errors. An
        // unknown mode sends nothing.
        lib->sendInitialPwdAndOTPCOmplation(password, code, [weak](const auto& model) {
            if (auto self = weak.lock()) self->showPasswordAndTokenErrors(model);
        });
    }
}

void SPSafecertifyViewController::showPasswordAndTokenErrors(const std::shared_ptr<SPPwdAndOTPResponeInfo>& model) {
    // Success is the session controller's: it closes the check and opens the cashier.
    if (!model || model->status()) return;
    // Only "not_pop_type" failures that come with an error list reach the form; it shows the "pwd"
    // message and the "otp" message.
    if (model->statusCode() != SPForQuendaLib::kStatusNotPopType || !model->errorlist()) return;
    // If the tagged view is not an SPSafecertifyView, the cast fails and no message is shown.
    if (auto form = std::dynamic_pointer_cast<SPSafecertifyView>(view()->viewWithTag(kFormTag)))
        form->setTextErrorPwdSetMsgErr(SPPwdErrorInfo::messageOfType(model->errorlist(), "pwd"),
                                       SPPwdErrorInfo::messageOfType(model->errorlist(), "otp"));
}

void SPSafecertifyViewController::cancelCallBack() { SPForQuendaLib::shareLib()->exitFortivaWithCurrentStatus(0); }

void SPSafecertifyViewController::noPasswordSetting(const std::shared_ptr<SPPwdResponeInfo>& model) {
    if (!model) return;
    auto form = view()->viewWithTag(kFormTag);
    if (model->status()) {
        // The service's current setting is passed as the string "YES" or "NO", the same strings
        // noPasswordSettingCallBack reads back.
        auto panel = SPUPUIControl::createUpViewSetTypeSetcallBackSetTarget(
            std::string(model->pwdSetting() ? "YES" : "NO"), SPNoPasswordView::kTypeNoPassword,
            "NoPasswordSettingCallBack:", this);
        // The switch is wired to the same selector as the panel's confirm.
        panel->setSwitchChangCallBackSetCallBack(this, "NoPasswordSettingCallBack:");
        panel->setTag(kNoPasswordTag);
        view()->addSubview(panel);
        currentStatus_ = kNoPasswordTag;
        // The panel slides in only when the form is still there; otherwise it just appears on top.
        if (form) animationFromViewToView(form, panel);
        return;
    }
    // A failed password in modes 0 and 2 puts the "pwd" and "sms" messages on the form; an
    // accepted one never reaches this point.
    if (SPForQuendaLib::failedInPlace(model) && model->errorlist()) {
        if (auto safeForm = std::dynamic_pointer_cast<SPSafecertifyView>(form))
            safeForm->setTextErrorPwdSetMsgErr(SPPwdErrorInfo::messageOfType(model->errorlist(), "pwd"),
                                               SPPwdErrorInfo::messageOfType(model->errorlist(), "sms"));
    }
}

void SPSafecertifyViewController::noPasswordSettingCallBack(const std::string& setting) {
    auto weak = weakSelf<SPSafecertifyViewController>();
    SPForQuendaLib::shareLib()->sendInitialPwdSettingComplation(
        setting == "YES", [weak](const std::shared_ptr<SPPwdSettingResponeInfo>& model) {
            auto self = weak.lock();
            if (!self || !model) return;
            if (SPForQuendaLib::failedInPlace(model)) {
                if (auto panel = std::dynamic_pointer_cast<SPNoPasswordView>(self->view()->viewWithTag(kNoPasswordTag)))
                    panel->setErrorMsg(model->message());
            } else if (model->status() && model->isOtpUser()) {
                self->showTokenPanel();
            }
        });
}

void SPSafecertifyViewController::showTokenPanel() {
    // The token panel starts without a value.
    auto panel = SPUPUIControl::createUpViewSetTypeSetcallBackSetTarget(std::nullopt, SPNoPasswordView::kTypeToken,
                                                                       "TorkenCallBack:", this);
    panel->setTorkenValueSetCallBack(this, "TorkenCallBack:");
    panel->setTag(kTokenTag);
    currentStatus_ = kTokenTag;
    view()->addSubview(panel);
    // The slide starts from the no-password panel, found by its tag; if that panel is gone, the
    // token panel just appears.
    if (auto previous = view()->viewWithTag(kNoPasswordTag)) animationFromViewToView(previous, panel);
}

void SPSafecertifyViewController::torkenCallBack(const std::string& token) {
    auto weak = weakSelf<SPSafecertifyViewController>();
    SPForQuendaLib::shareLib()->sendInitialOTPComplation(token, [weak](const std::shared_ptr<SPOTPResponeInfo>& model) {
        auto self = weak.lock();
        if (!self || !model) return;
        auto panel = std::dynamic_pointer_cast<SPNoPasswordView>(self->view()->viewWithTag(kTokenTag));
        if (!panel) return;
        // On success the token panel is taken out at once, without a slide. A failure shown in
        // place writes the message, and any other answer leaves the panel as it is.
        if (model->status())
            panel->removeFromSuperview();
        else if (SPForQuendaLib::failedInPlace(model))
            panel->setErrorMsg(model->message());
    });
}

void SPSafecertifyViewController::animationFromViewToView(const std::shared_ptr<UIView>& oldView,
                                                         const std::shared_ptr<UIView>& newView) {
    SPVozPanel::slide("swichView", oldView, newView, self());
}

void SPSafecertifyViewController::removeSubview(const std::shared_ptr<UIView>& view) {
    // Nothing needs to be forgotten here: the panels are found by tag and not held in fields, so
    // taking one out of the view is enough.
    if (view) view->removeFromSuperview();
}
