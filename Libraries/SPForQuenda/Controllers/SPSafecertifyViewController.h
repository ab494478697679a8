// The identity check: a voz panel in which the payer proves who they are with the
// pay password and, by mode, an SMS code (0), a one-time password (1) or nothing
// more (2). The session controller makes it and hands it to the host as screen
// type 1.
//
// Up to three steps, each a panel that slides in from the right over the last:
// the identity form (tag 220000); after the password is accepted in modes 0 and 2,
// the no-password setting (220001); after that is saved, for payers with one-time
// passwords, the token entry (220002). The session controller closes the check and
// opens the cashier after the last step; the screen never decides that. Failures
// the service marks "not_pop_type" are shown on the panel in place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UIKit/UIViewController.h"

class SPPwdAndOTPResponeInfo;
class SPPwdResponeInfo;

class SPSafecertifyViewController : public UIViewController {
    QD_CLASS(SPSafecertifyViewController, UIViewController)
public:
    static constexpr int64_t kFormTag = 220000;
    static constexpr int64_t kNoPasswordTag = 220001;
    static constexpr int64_t kTokenTag = 220002;

    // initWithNibName:bundle: (both nil): the dark band across the screen, 190 high.
    SPSafecertifyViewController();
    static std::shared_ptr<SPSafecertifyViewController> initWithNibNameBundle() {
        return std::make_shared<SPSafecertifyViewController>();
    }

    // The payer's account, the mode and the service's tip, given right after
    // creation; builds the identity form.
    void setSafeParamSetMobileSetTip(const std::string& logonId, int32_t mode, const std::string& tip);

    // ---- callbacks of the panels (registered selectors)
    // The form's confirm: sends the password with the code or token, by mode.
    void okCallBackVerify(const std::string& password, const std::string& code);
    // The form's back button: asks whether to leave the kit.
    void cancelCallBack();
    // The answer to the password: the no-password step, or the messages on the form.
    void noPasswordSetting(const std::shared_ptr<SPPwdResponeInfo>& model);
    // The no-password panel's confirm with "YES" or "NO".
    void noPasswordSettingCallBack(const std::string& setting);
    // The token panel's confirm.
    void torkenCallBack(const std::string& token);

    // Slides the new panel in from the right over the old one, which goes 0.5 s later.
    void animationFromViewToView(const std::shared_ptr<UIView>& oldView, const std::shared_ptr<UIView>& newView);
    void removeSubview(const std::shared_ptr<UIView>& view);

    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }

    int32_t type() const { return type_; }
    // The tag of the step panel shown last.
    int64_t currentStatus() const { return currentStatus_; }
    const std::string& logonId() const { return logonId_; }
    const std::string& tipInfo() const { return tipInfo_; }

private:
    // The one-time password answer of mode 1: its messages on the form.
    void showPasswordAndTokenErrors(const std::shared_ptr<SPPwdAndOTPResponeInfo>& model);
    void showTokenPanel();

    int32_t type_ = 0;
    int64_t currentStatus_ = 0;
    std::string logonId_;
    std::string tipInfo_;
};
