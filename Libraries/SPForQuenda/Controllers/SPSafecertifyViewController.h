// The identity check: a voz panel in which the payer proves who they are with the
// pay password and, by mode, an SMS code (0), a one-time password (1) or nothing
// more (2). The session controller makes it and hands it to the host as screen
// type 1.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UIKit/UIViewController.h"

class SPSafecertifyViewController : public UIViewController {
    QD_CLASS(SPSafecertifyViewController, UIViewController)
public:
    SPSafecertifyViewController() = default;
    static std::shared_ptr<SPSafecertifyViewController> initWithNibNameBundle() {
        return std::make_shared<SPSafecertifyViewController>();
    }

    // The payer's account, the mode and the service's tip, given right after creation.
    void setSafeParamSetMobileSetTip(const std::string& logonId, int32_t mode, const std::string& tip);

    int32_t type() const { return type_; }
    const std::string& logonId() const { return logonId_; }
    const std::string& tipInfo() const { return tipInfo_; }

private:
    int32_t type_ = 0;
    std::string logonId_;
    std::string tipInfo_;
};
